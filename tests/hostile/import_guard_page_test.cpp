// CSS texts that end at a page boundary with an inaccessible page after
// them. A terminated text imports exactly as it does anywhere else; a text
// whose terminating zero would lie on the inaccessible page is bad input
// (code 1), never a fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "hostile/page_end_buffer.h"

namespace cssfilter {
namespace {

using hostile::PageEndBuffer;

std::string utf16(std::string_view narrow, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : narrow) bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return bytes;
}

const std::vector<std::string>& sheets() {
    static const std::vector<std::string> texts = {
        "p{color:red}",
        "p { color: red }\r\nh1, h2.note { font-size: 12pt; margin: 1pt 2pt }\r\n",
        "td { border-left-width: 1pt; border-left-style: solid; padding: 5pt",  // block still open
        "/* only a comment",
        std::string(5000, ' ') + "q { text-align: center }",
    };
    return texts;
}

TEST(ImportGuardPage, TerminatedNarrowTextsEndingAtThePageEnd) {
    for (const std::string& text : sheets()) {
        const fuzzing::ImportOutcome expected = fuzzing::importText(text.c_str());
        const PageEndBuffer placed(text + '\0');
        const fuzzing::ImportOutcome outcome = fuzzing::importText(placed.data());
        EXPECT_EQ(outcome.code, expected.code) << text.substr(0, 40);
        EXPECT_EQ(outcome.block, expected.block) << text.substr(0, 40);
    }
}

TEST(ImportGuardPage, TerminatedUtf16TextsEndingAtThePageEnd) {
    for (const std::string& text : sheets()) {
        const fuzzing::ImportOutcome expected = fuzzing::importText(text.c_str());
        for (bool bigEndian : {false, true}) {
            const PageEndBuffer placed(utf16(text, bigEndian) + std::string(2, '\0'));
            const fuzzing::ImportOutcome outcome = fuzzing::importText(placed.data());
            EXPECT_EQ(outcome.code, expected.code) << text.substr(0, 40);
            EXPECT_EQ(outcome.block, expected.block) << text.substr(0, 40);
        }
    }
}

TEST(ImportGuardPage, UnterminatedTextsAreBadInput) {
    for (const std::string& text : sheets()) {
        const PageEndBuffer narrow(text);
        EXPECT_EQ(fuzzing::importText(narrow.data()).code, 1);
        for (bool bigEndian : {false, true}) {
            // No zero unit at all, and a zero unit cut in half by the page end.
            const PageEndBuffer wide(utf16(text, bigEndian));
            EXPECT_EQ(fuzzing::importText(wide.data()).code, 1);
            const PageEndBuffer half(utf16(text, bigEndian) + '\0');
            EXPECT_EQ(fuzzing::importText(half.data()).code, 1);
        }
    }
    // The byte-order mark alone, and only its first byte.
    const PageEndBuffer mark("\xFF\xFE");
    EXPECT_EQ(fuzzing::importText(mark.data()).code, 1);
    const PageEndBuffer firstByte("\xFF");
    EXPECT_EQ(fuzzing::importText(firstByte.data()).code, 1);
}

}  // namespace
}  // namespace cssfilter
