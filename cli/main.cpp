// The cssfilter command: a host of the filter for a machine without a word
// processor. Each command calls the filter's three exports as a host would
// and makes the result visible.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <new>

#include "cli/commands/commands.h"
#include "cli/commands/preview_command.h"
#include "cli/host/command_failure.h"

namespace {

using namespace cssfilter::cli;

constexpr const char* kFooter =
    "IN is a file, or standard input when it is absent or \"-\"; OUT is standard output without -o.\n"
    "Host data (export, dump) is an importer block when its 32-bit value at byte 4 is 12 (the\n"
    "block's headerBytes), and an export container otherwise (there byte 4 holds the offset of\n"
    "the first section, which is 14 or more).\n"
    "Exit status: 0 success; a failed conversion returns its error code (1 bad input data,\n"
    "3 out of memory, 5 output failure, 9 general failure, 10 host data too new, 11 a style\n"
    "name that cannot be a selector); 2 a usage error; 1 an input or output error.";

void addInput(CLI::App& command, std::string& input, const char* what) {
    command.add_option("IN", input, what);
}

void addOutput(CLI::App& command, std::string& output, const char* what) {
    command.add_option("-o,--output", output, what)->type_name("OUT");
}

constexpr const char* kReadingEncoding =
    "how the CSS text is read: auto (a byte-order mark, else UTF-16 or UTF-8 recognised, else the bytes as they "
    "are), utf-8, utf-16, or ansi (the bytes as they are, as a word processor passes them)";

void addEncoding(CLI::App& command, CssEncoding& encoding, const char* what) {
    command
        .add_option_function<std::string>(
            "--encoding", [&encoding](const std::string& name) { encoding = cssEncodingNamed(name).value(); }, what)
        ->check(CLI::IsMember(cssEncodingNames(), CLI::ignore_case))
        ->type_name("ENC")
        ->default_str("auto");
}

void addSkipRefused(CLI::App& command, bool& skipRefused) {
    command.add_flag("--skip-refused", skipRefused,
                     "leave out the styles whose names export refuses (error 11), listing each on standard error");
}

struct Options {
    InOut import;
    InOut exportOptions;
    InOut convert;
    DumpOptions dump;
    CheckOptions check;
    InfoOptions info;
    DemoOptions demo;
    PreviewOptions preview;
};

int runChosen(const std::string& command, const Options& o) {
    if (command == "import") return runImport(o.import);
    if (command == "export") return runExport(o.exportOptions);
    if (command == "convert") return runConvert(o.convert);
    if (command == "dump") return runDump(o.dump);
    if (command == "check") return runCheck(o.check);
    if (command == "info") return runInfo(o.info);
    if (command == "demo") return runDemo(o.demo);
    if (command == "preview") return runPreview(o.preview);
    return kExitUsage;
}

constexpr std::array<std::string_view, 8> kCommands = {"import", "export", "convert", "dump",
                                                       "check",  "info",   "demo",    "preview"};

bool isCommandName(std::string_view word) {
    return std::find(kCommands.begin(), kCommands.end(), word) != kCommands.end();
}

// Defines the command named `only`, or every command when it is null.
// Defining all of them is a fifth of the start-up of a small conversion,
// and a command line that names its command needs only that one: its help,
// its options and its errors do not depend on the others.
void defineCommands(CLI::App& app, Options& o, const char* only) {
    const auto wanted = [only](std::string_view name) { return only == nullptr || name == only; };
    if (wanted("import")) {
        CLI::App* c = app.add_subcommand("import", "CSS text -> host style records (WF_Import); writes the block's used bytes");
        addInput(*c, o.import.input, "CSS text: narrow, UTF-8 or UTF-16");
        addOutput(*c, o.import.output, "the importer block (binary; not written to a terminal)");
        addEncoding(*c, o.import.encoding, kReadingEncoding);
    }
    if (wanted("export")) {
        CLI::App* c = app.add_subcommand("export", "host style data -> CSS text (WF_Export)");
        addInput(*c, o.exportOptions.input,
                 "an export container, or an importer block (wrapped into a container first)");
        addOutput(*c, o.exportOptions.output, "the CSS text, written through a file handle");
        addEncoding(*c, o.exportOptions.encoding,
                    "how the CSS text is written: auto or utf-8 (UTF-8), utf-16 (UTF-16LE with a byte-order mark), "
                    "or ansi (the filter's bytes in the ANSI code page)");
        addSkipRefused(*c, o.exportOptions.skipRefused);
    }
    if (wanted("convert")) {
        CLI::App* c = app.add_subcommand("convert", "CSS text -> host style records -> CSS text: import, wrap, export");
        addInput(*c, o.convert.input, "CSS text");
        addOutput(*c, o.convert.output, "the CSS text that the host's styles give back (UTF-8)");
        addEncoding(*c, o.convert.encoding,
                    "how the CSS text is read (as for import); ansi also writes the filter's bytes instead of UTF-8");
        addSkipRefused(*c, o.convert.skipRefused);
    }
    if (wanted("dump")) {
        CLI::App* c = app.add_subcommand("dump", "decode an importer block or an export container for a person");
        addInput(*c, o.dump.input, "host data");
        c->add_flag("--json", o.dump.json, "the same as JSON, with the record layout's field names");
    }
    if (wanted("check")) {
        CLI::App* c = app.add_subcommand("check", "list what the reader drops from a style sheet, with line:column and reason");
        addInput(*c, o.check.input, "CSS text");
        addEncoding(*c, o.check.encoding, kReadingEncoding);
    }
    if (wanted("info")) {
        CLI::App* c = app.add_subcommand("info", "the GetFilterInfo record, decoded");
        c->add_flag("--json", o.info.json, "as JSON");
    }
    if (wanted("demo")) {
        CLI::App* c = app.add_subcommand("demo", "the bundled example through check, import, dump and export");
        c->add_option("IN", o.demo.input, "another style sheet instead of the bundled example");
        addEncoding(*c, o.demo.encoding, kReadingEncoding);
    }
    if (wanted("preview")) {
        CLI::App* c = app.add_subcommand("preview", "an HTML page showing each style before and after the trip through the host");
        addInput(*c, o.preview.input, "CSS text");
        addOutput(*c, o.preview.output, "the HTML page");
        addEncoding(*c, o.preview.encoding, kReadingEncoding);
    }

    for (CLI::App* command : app.get_subcommands({})) command->footer(kFooter);
}

bool isCommand(CLI::App& app, const std::string& name) {
    for (const CLI::App* command : app.get_subcommands({})) {
        if (command->get_name() == name) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("cssfilter: runs the style-sheet filter's conversions as a host would and shows the results.",
                 "cssfilter");
    app.set_version_flag("--version", std::string("cssfilter ") + CSSFILTER_VERSION_TEXT);
    app.require_subcommand(1);
    app.footer(kFooter);
    Options options;
    defineCommands(app, options, argc > 1 && isCommandName(argv[1]) ? argv[1] : nullptr);

    // CLI11 would call an unknown command a missing one.
    if (argc > 1 && argv[1][0] != '-' && !isCommand(app, argv[1])) {
        std::fprintf(stderr, "cssfilter: unknown command '%s'\nRun 'cssfilter --help' for the commands.\n", argv[1]);
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "cssfilter: %s\nRun 'cssfilter --help' for the commands and their options.\n", e.what());
        return kExitUsage;
    }

    try {
        const std::vector<CLI::App*> chosen = app.get_subcommands();
        return chosen.empty() ? kExitUsage : runChosen(chosen.front()->get_name(), options);
    } catch (const CommandFailure& e) {
        std::fprintf(stderr, "cssfilter: %s\n", e.what());
        return e.exitStatus();
    } catch (const std::bad_alloc&) {
        std::fputs("cssfilter: out of memory\n", stderr);
        return kExitInputOutput;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cssfilter: %s\n", e.what());
        return kExitInputOutput;
    }
}
