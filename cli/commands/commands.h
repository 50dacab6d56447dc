// The commands of the cssfilter program and the one table that lists them.
//
// A command adds its options to its own CLI11 subcommand and hands back the
// call that runs it with the values parsed into them. That call returns the
// process exit status on success and raises CommandFailure
// (cli/host/command_failure.h) when it gives up; main() prints the
// failure's one line and exits with its status.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace cssfilter::cli {

using CommandRun = std::function<int()>;

struct Command {
    const char* name;
    const char* summary;  // its line in `cssfilter --help`
    CommandRun (*define)(CLI::App& command);
    // The end of its own help (commandFooter): what it reads, where it
    // writes, and the exit statuses of its own failures.
    const char* reads;  // null when it reads nothing
    bool readsHostData;  // the footer then says how the two containers are told apart
    const char* writes;
    const char* fails;  // null when it fails only on usage and files
};

// The footer of a command's help: the texts of its entry, then the exit
// statuses that every command shares, wrapped for a terminal.
std::string commandFooter(const Command& command);

// The footer of `cssfilter --help`.
std::string programFooter();

// "Run 'cssfilter --help' for ..." or, when a command was named, its help.
std::string helpHint(const Command* command);

// Every command, in the order `cssfilter --help` lists them.
std::span<const Command> commandTable();

// The command of that name; null when there is none.
const Command* commandNamed(std::string_view name);

// Each command's definition (commands/<name>_command.cpp).
CommandRun defineImport(CLI::App& command);
CommandRun defineExport(CLI::App& command);
CommandRun defineConvert(CLI::App& command);
CommandRun defineDump(CLI::App& command);
CommandRun defineCheck(CLI::App& command);
CommandRun defineInfo(CLI::App& command);
CommandRun defineDemo(CLI::App& command);
CommandRun definePreview(CLI::App& command);

}  // namespace cssfilter::cli
