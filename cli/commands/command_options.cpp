/*
 * Registers command-line options with CLI11, each bound to a variable that the calling command
 * owns. The library writes to those variables only when it parses, after the define function has
 * returned, so they must live until then; the commands capture them in the callback they hand
 * back. Options that depend on a flag are tied to it last, by name.
 */
#include "cli/commands/command_options.h"

#include <CLI/CLI.hpp>

namespace cssfilter::cli {

const char* const kReadingEncoding =
    "how the CSS text is read: auto (a byte-order mark, else UTF-16 or UTF-8 recognised, else the bytes as they "
    "are), utf-8, utf-16, or ansi (the bytes as they are, as a word processor passes them)";

void addInput(CLI::App& command, std::string& input, const char* what) { command.add_option("IN", input, what); }

void addOutput(CLI::App& command, std::string& output, const char* what) {
    command.add_option("-o,--output", output, what)->type_name("OUT");
}

// The membership check runs before the callback, so value() is reached only with a listed name, in
// the letter case that was typed. default_str only words the help: the caller's variable must
// already hold Auto.
void addEncoding(CLI::App& command, CssEncoding& encoding, const char* what) {
    command
        .add_option_function<std::string>(
            "--encoding", [&encoding](const std::string& name) { encoding = cssEncodingNamed(name).value(); }, what)
        ->check(CLI::IsMember(cssEncodingNames(), CLI::ignore_case))
        ->type_name("ENC")
        ->default_str("auto");
}

void addCount(CLI::App& command, const char* name, std::size_t& count, const char* what) {
    command.add_option(name, count, what)->type_name("N")->check(CLI::NonNegativeNumber);
}

void addFlag(CLI::App& command, const char* name, bool& flag, const char* what) { command.add_flag(name, flag, what); }

void addSkipRefused(CLI::App& command, bool& skipRefused) {
    command.add_flag("--skip-refused", skipRefused,
                     "leave out the styles whose names export refuses (error 11), listing each on standard error");
}

void addCheckedOption(CLI::App& command, const char* name, std::string& value, const char* typeName,
                      std::string (*check)(const std::string&), const char* what) {
    // The default shown is the text `value` holds at this call, so it must be set beforehand. The
    // lambda adapts `check` to the non-const string that a CLI11 validator takes.
    command.add_option(name, value, what)
        ->type_name(typeName)
        ->check(CLI::Validator([check](std::string& text) { return check(text); }, "", ""))
        ->default_str(value);
}

// get_option throws for a name not yet added, so the flag and its dependents must be registered
// first.
void requireFlag(CLI::App& command, const char* flag, std::initializer_list<const char*> options) {
    CLI::Option* required = command.get_option(flag);
    for (const char* name : options) command.get_option(name)->needs(required);
}

}  // namespace cssfilter::cli
