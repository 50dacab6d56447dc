// Declaration parsing against a literal reading of its character rules: the
// pairs are split one character at a time, as the rules say, and sent
// through the same dispatch; the parser, which reads most names and values
// in place, must give the same declarations, with and without an observer.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <string_view>

#include "reader/declaration_parser.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

constexpr bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isNameChar(char c) { return isAsciiAlnum(c) || c == '-' || c == '*'; }
bool isValueChar(char c) {
    return isAsciiAlnum(c) || static_cast<unsigned char>(c) >= 0x80 ||
           std::string_view("#.-(),%/\"'").find(c) != std::string_view::npos;
}

// Each pair with its priority marker cut out as text: a "!" after the
// pair's first ":", then the word important in any case, and nothing but
// white space up to the pair's end; the white space in front goes with it.
std::string withoutPriorityMarkers(std::string_view block) {
    static const std::regex marker(R"(^([^:]*:.*?)[ \t\n\v\f\r]*![ \t\n\v\f\r]*important([ \t\n\v\f\r]*)$)",
                                   std::regex::icase);
    std::string out;
    std::size_t start = 0;
    while (start <= block.size()) {
        const std::size_t end = std::min(block.find(';', start), block.size());
        const std::string pair(block.substr(start, end - start));
        out += std::regex_replace(pair, marker, "$1$2");
        if (end < block.size()) out += ';';
        start = end + 1;
    }
    return out;
}

DeclarationList referenceDeclarations(std::string_view original) {
    const std::string text = withoutPriorityMarkers(original);
    const std::string_view block = text;
    DeclarationList list;
    std::string name, value;
    bool inValue = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        const bool valuePosition = c == ':' || inValue;
        if (!valuePosition) {
            if (isNameChar(c)) name += c;
        } else if (isValueChar(c)) {
            value += c;
        } else if (isSpace(c) && !value.empty()) {
            value += ' ';
        }
        if (c == ';' || i + 1 == block.size()) {
            if (!name.empty() && !value.empty()) dispatchDeclaration(list, name, value);
            name.clear();
            value.clear();
            inValue = false;
        } else {
            inValue = valuePosition;
        }
    }
    return list;
}

std::string render(const DeclarationList& list) {
    std::string out;
    for (const auto& declaration : list) {
        out += std::to_string(declaration->property) + "=" + std::string(declaration->value) + ";";
    }
    return out;
}

class QuietObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece&) override {}
};

const char* const kPieces[] = {
    "color", "margin-left", "font", "border", "COLOR", "--bs-x", "*zoom", "_height", "foo", ":", ":", ";", ";",
    " ", "  ", "\t", "\n", "red", "10px", "1px solid", "#fff", "!important", "bold", "12pt/14pt", "Arial",
    "'Times New Roman'", "rgb(1, 2, 3)", "url(a:b)", "_", "!", "+", "{", "\xE9", "0", "none", "-", ".5em", ",",
    "! important", "!IMPORTANT", "important", "!ie", "Caf\xE9",
};

TEST(DeclarationPairsAgainstReference, GeneratedBlocks) {
    std::mt19937 random(4242);
    QuietObserver observer;
    for (int i = 0; i < 20000; ++i) {
        std::string block;
        const std::size_t count = 1 + random() % 24;
        for (std::size_t j = 0; j < count; ++j) block += kPieces[random() % std::size(kPieces)];
        const std::string expected = render(referenceDeclarations(block));
        ASSERT_EQ(render(*parseDeclarationBlock(block)), expected) << reader_test::printable(block);
        ASSERT_EQ(render(*parseDeclarationBlock(block, &observer)), expected) << reader_test::printable(block);
    }
}

// Blocks longer than the parser's stack buffer, with pairs that must be
// gathered character by character.
TEST(DeclarationPairsAgainstReference, LongBlocks) {
    std::string block;
    for (int i = 0; i < 300; ++i) block += " co\tlor : r\te d ;margin-left:\n1px\t2px;font-size :12pt ! important;";
    EXPECT_EQ(render(*parseDeclarationBlock(block)), render(referenceDeclarations(block)));
}

// Names that begin with a name character other than a letter are skipped
// to their ";" without being read when there is no observer: with and
// without a ":", at the end of the block, after spaces, next to names that
// begin with a letter, and with characters inside that are dropped.
TEST(DeclarationPairsAgainstReference, NamesThatBeginWithNoLetter) {
    QuietObserver observer;
    for (const char* block :
         {"--x:1;color:red", "-color:red", "*color:red;color:blue", "1color:red;width:1px", "--x;color:red", "--x",
          "--x:", "-- x : y ; color:red", "*zoom:1;width:1px", "  --bs-gutter-x: 1.5rem; margin-top: 1px",
          "-\tx:1;color:red", "-;color:red", "-:red;color:red", "0:1;float:left", "--a:b;--c:d;", "Color:red;-",
          " -color : red ; color : red ", "_color:red;color:red", "-webkit-box-flex:1;display:block;--x:y"}) {
        const std::string expected = render(referenceDeclarations(block));
        EXPECT_EQ(render(*parseDeclarationBlock(block)), expected) << reader_test::printable(block);
        EXPECT_EQ(render(*parseDeclarationBlock(block, &observer)), expected) << reader_test::printable(block);
    }
}

}  // namespace
}  // namespace cssfilter
