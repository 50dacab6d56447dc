// The table of commands and every help text beyond the options' own: the
// one place a manual page can be made from.
#include <algorithm>
#include <array>

#include "cli/commands/commands.h"

namespace cssfilter::cli {
namespace {

constexpr const char* kCssInput = "IN is CSS text: a file, or standard input when IN is absent or \"-\".";
constexpr const char* kHostDataInput = "IN is host data: a file, or standard input when IN is absent or \"-\".";
// The code lists begin in lower case and end without a full stop because exitStatuses sets them in
// the middle of its sentence, followed by "; ".
constexpr const char* kImportCodes =
    "a failed import returns its code (1 bad input data, 3 out of memory, 9 general failure)";
constexpr const char* kConversionCodes =
    "a failed conversion returns its code (1 bad input data, 3 out of memory, 5 output failure, 9 general "
    "failure, 10 host data too new, 11 a style name that cannot be a selector)";

// Entries are filled by position, so a new field in Command shifts what follows it in each entry.
// `reads` and `fails` may be null and then drop out of the footer; `writes` may not, since
// commandFooter turns it into a std::string untested. The flag after `reads` adds the paragraph on
// telling the two containers apart. The table has static storage, so the spans and pointers handed
// out below stay valid for the whole run.
constexpr std::array kCommands = {
    Command{"import", "CSS text -> host style records (WF_Import); writes the block's used bytes", defineImport,
            kCssInput, false,
            "OUT (-o) is a file, replaced only when the import succeeds; without -o the block goes to standard "
            "output, unless that is a terminal.",
            kImportCodes},
    Command{"export", "host style data -> CSS text (WF_Export)", defineExport, kHostDataInput, true,
            "OUT (-o) is a file that the filter writes through a file handle, replaced only when the export "
            "succeeds; without -o the CSS goes to standard output through memory output.",
            kConversionCodes},
    Command{"convert", "CSS text -> host style records -> CSS text: import, wrap, export", defineConvert, kCssInput,
            false,
            "OUT (-o) is a file that the filter writes through a file handle, replaced only when the conversion "
            "succeeds; without -o the CSS goes to standard output.",
            kConversionCodes},
    Command{"dump", "decode an importer block or an export container for a person", defineDump, kHostDataInput, true,
            "The decoded data goes to standard output.",
            "1 host data that stops making sense (decoded up to that point)"},
    Command{"check", "list what the reader drops from a style sheet, with line:column and reason", defineCheck,
            kCssInput, false, "The report goes to standard output.",
            "1 or 9 for a text that import refuses: the code the import would return"},
    Command{"info", "the GetFilterInfo record, decoded", defineInfo, nullptr, false,
            "The record goes to standard output.", nullptr},
    Command{"demo", "the bundled example through check, import, dump and export", defineDemo,
            "IN is a style sheet to run instead of the bundled example, examples/report.css. Without IN the "
            "example runs, unless standard input is a pipe or a file that holds text; \"-\" reads standard "
            "input in any case.",
            false, "Each step goes to standard output as it completes.",
            kConversionCodes},
    Command{"preview", "an HTML page showing each style before and after the trip through the host", definePreview,
            kCssInput, false,
            "OUT (-o) is the page's file, replaced only when the preview succeeds; without -o the page goes to "
            "standard output. A run longer than a second shows how many styles are done on standard error, when "
            "that is a terminal.",
            kImportCodes},
    Command{"lower", "modern CSS -> the CSS the filter reads: @media, nesting, var(), rem, calc() and more lowered",
            defineLower, kCssInput, false,
            "OUT (-o) is the lowered sheet's file (UTF-8), replaced only when the lowering succeeds; without -o "
            "the CSS goes to standard output.",
            nullptr},
};

constexpr const char* kHostDataKinds =
    "Host data is an importer block when its 32-bit value at byte 4 is 12 (the block's headerBytes), and an "
    "export container otherwise (there byte 4 holds the offset of the first section, which is 14 or more).";
// This closes the exit status sentence, hence the full stop here and not in the entries' own
// texts.
constexpr const char* kSharedExitStatuses = "2 a usage error; 74 a file that cannot be read or written.";
constexpr std::size_t kFooterWidth = 96;

// The text broken at blanks into lines of at most kFooterWidth characters.
std::string wrapped(const std::string& text) {
    // `out` grows by exactly the characters read from `text`, and a line break replaces a blank
    // one for one. At the top of the loop out.size() therefore equals `at`, which lets lineStart
    // serve as an offset into both strings. Empty text gives an empty result. A newline within
    // `text` would count as an ordinary character, so the footers wrap each paragraph separately
    // and join them afterwards.
    std::string out;
    std::size_t lineStart = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        // The width counts the line with the next word but without the blank after it, so 96
        // characters still fit. With lineStart 0, a word from offset 90 to 97 gives 97 > 96: the
        // blank at 89 becomes the line break and lineStart becomes 90. The second condition leaves
        // a word longer than a whole line unbroken on its own line, and also ensures that `out`
        // ends in a blank that can be overwritten.
        if (end - lineStart > kFooterWidth && at > lineStart) {
            out.back() = '\n';
            lineStart = out.size();
        }
        out.append(text, at, end - at);
        if (end < text.size()) out += ' ';
        // This steps over the blank. After the last word it gives text.size() + 1, which ends the
        // loop.
        at = end + 1;
    }
    return out;
}

// With null the line goes straight from "0 success; " to the shared statuses, as for info and
// lower.
std::string exitStatuses(const char* fails) {
    std::string line = "Exit status: 0 success; ";
    if (fails != nullptr) line += std::string(fails) + "; ";
    return line + kSharedExitStatuses;
}

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

// The match is exact, including letter case: "Dump" finds nothing. Comparing with a string_view
// compares the characters, not the pointers. The result points into the static table, so the
// caller must not free it.
const Command* commandNamed(std::string_view name) {
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(), [name](const Command& c) { return c.name == name; });
    return found == kCommands.end() ? nullptr : &*found;
}

// Builds two to four paragraphs, each wrapped by itself so that its first word starts a new line.
// For dump these are the input, the two kinds of host data, the output and the exit statuses;
// info, which reads nothing, starts with the output. The last paragraph has no newline after it.
std::string commandFooter(const Command& command) {
    std::string footer;
    if (command.reads != nullptr) footer += wrapped(command.reads) + "\n";
    if (command.readsHostData) footer += wrapped(kHostDataKinds) + "\n";
    footer += wrapped(command.writes) + "\n";
    return footer + wrapped(exitStatuses(command.fails));
}

// The conversion codes stand for the whole program here: 1, 3, 5, 9, 10 and 11 include the codes
// that the other entries name. An entry that gains a code outside this list needs it added there
// too.
std::string programFooter() {
    return wrapped(
               "Every command that reads CSS or host data reads standard input when IN is absent or \"-\" "
               "(demo: see its help). import, export, convert and preview take -o OUT, a file replaced only "
               "when the command succeeds; every command writes to standard output otherwise.") +
           "\n" + wrapped(exitStatuses(kConversionCodes)) +
           "\nRun 'cssfilter COMMAND --help' for the options of one command.";
}

std::string helpHint(const Command* command) {
    if (command == nullptr) return "Run 'cssfilter --help' for the commands and their options.";
    return std::string("Run 'cssfilter ") + command->name + " --help' for its options.";
}

}  // namespace cssfilter::cli
