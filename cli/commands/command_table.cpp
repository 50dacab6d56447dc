#include "cli/commands/commands.h"

#include <algorithm>
#include <array>

namespace cssfilter::cli {
namespace {

constexpr std::array kCommands = {
    Command{"import", "CSS text -> host style records (WF_Import); writes the block's used bytes", defineImport},
    Command{"export", "host style data -> CSS text (WF_Export)", defineExport},
    Command{"convert", "CSS text -> host style records -> CSS text: import, wrap, export", defineConvert},
    Command{"dump", "decode an importer block or an export container for a person", defineDump},
    Command{"check", "list what the reader drops from a style sheet, with line:column and reason", defineCheck},
    Command{"info", "the GetFilterInfo record, decoded", defineInfo},
    Command{"demo", "the bundled example through check, import, dump and export", defineDemo},
    Command{"preview", "an HTML page showing each style before and after the trip through the host", definePreview},
    Command{"lower", "modern CSS -> the CSS the filter reads: @media, nesting, var(), rem, calc() and more lowered",
            defineLower},
};

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

const Command* commandNamed(std::string_view name) {
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [name](const Command& c) { return c.name == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

}  // namespace cssfilter::cli
