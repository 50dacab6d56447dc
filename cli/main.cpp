// The cssfilter command: a host of the filter for a machine without a word
// processor. Each command calls the filter's three exports as a host would
// and makes the result visible. The commands, their summaries and their
// definitions come from one table (cli/commands/commands.h).
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "cli/commands/commands.h"
#include "cli/host/command_failure.h"

namespace {

using namespace cssfilter::cli;

// A defined command and the call that runs it with its parsed options.
struct DefinedCommand {
    const CLI::App* subcommand;
    CommandRun run;
};

// Defines `only`, or every command when it is null (the plain form, which
// `cssfilter --help` takes).
// OPTIMIZATION: a command line that names its command defines only that
// one: its help, its options and its errors do not depend on the others,
// and defining all of them with their help texts is 0.7 M instructions, 4 %
// of a whole `cssfilter import` of bootstrap.css (17.4 M against 18.1 M)
// and more than half of `cssfilter info` (0.54 M against 1.34 M).
std::vector<DefinedCommand> defineCommands(CLI::App& app, const Command* only) {
    std::vector<DefinedCommand> defined;
    for (const Command& command : commandTable()) {
        if (only != nullptr && only != &command) continue;
        CLI::App* subcommand = app.add_subcommand(command.name, command.summary);
        defined.push_back({subcommand, command.define(*subcommand)});
        subcommand->footer(commandFooter(command));
    }
    return defined;
}

// The command the line chose; none when it chose none.
const DefinedCommand* chosenCommand(const CLI::App& app, const std::vector<DefinedCommand>& defined) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (chosen.empty()) return nullptr;
    for (const DefinedCommand& command : defined) {
        if (command.subcommand == chosen.front()) return &command;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit (ulimit -f) then fails with EFBIG, which
    // the command reports with the path, instead of ending it by SIGXFSZ
    // with its temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    CLI::App app("cssfilter: runs the style-sheet filter's conversions as a host would and shows the results.",
                 "cssfilter");
    app.set_version_flag("--version", std::string("cssfilter ") + CSSFILTER_VERSION_TEXT);
    app.require_subcommand(1);
    app.footer(programFooter());
    const Command* named = argc > 1 ? commandNamed(argv[1]) : nullptr;
    const std::vector<DefinedCommand> defined = defineCommands(app, named);

    // CLI11 would call an unknown command a missing one.
    if (argc > 1 && argv[1][0] != '-' && named == nullptr) {
        std::fprintf(stderr, "cssfilter: unknown command '%s'\nRun 'cssfilter --help' for the commands.\n", argv[1]);
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        std::fprintf(stderr, "cssfilter: %s\n%s\n", e.what(), helpHint(named).c_str());
        return kExitUsage;
    }

    try {
        const DefinedCommand* command = chosenCommand(app, defined);
        return command == nullptr ? kExitUsage : command->run();
    } catch (const CommandFailure& e) {
        std::fprintf(stderr, "cssfilter: %s\n", e.what());
        return e.exitStatus();
    } catch (const std::bad_alloc&) {
        std::fputs("cssfilter: out of memory\n", stderr);
        return kExitOutOfMemory;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cssfilter: %s\n", e.what());
        return kExitSoftware;
    }
}
