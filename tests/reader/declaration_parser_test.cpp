// Block bodies into declarations: which characters a name and a value keep,
// where pairs end, and that every shorthand reaches its handler (the
// handlers' own rules are tested with them; here a wrong wiring shows).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <random>
#include <regex>

#include "reader/declaration_parser.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

using namespace std::string_view_literals;

struct BlockCase {
    const char* name;
    std::string_view block;
    const char* expected;  // "none" when no list is made
};

void PrintTo(const BlockCase& blockCase, std::ostream* os) { *os << reader_test::printable(blockCase.block); }

std::string renderBlock(std::string_view block) {
    auto list = parseDeclarationBlock(block);
    if (!list) return "none";
    std::string out;
    for (const auto& declaration : *list) {
        if (!out.empty()) out += "; ";
        out += std::to_string(declaration->property) + "=" + std::string(declaration->value);
    }
    return out;
}

std::string blockCaseName(const testing::TestParamInfo<BlockCase>& info) { return info.param.name; }

class DeclarationBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(DeclarationBlock, Gives) { EXPECT_EQ(renderBlock(GetParam().block), GetParam().expected); }

const BlockCase kFilteringCases[] = {
    {"TwoDeclarationsTrimmed", "color: red; margin-left: 10px", "32=red; 59=10px"},
    {"FinalSemicolon", "color: red; margin-left: 10px;", "32=red; 59=10px"},
    {"NoSpaces", "color:red;margin-left:10px", "32=red; 59=10px"},
    {"EmptyBodyGivesNone", "", "none"},
    {"OnlyWhiteSpaceGivesAnEmptyList", "   ", ""},
    {"OnlySemicolons", ";;", ""},
    {"UpperCaseName", "COLOR: RED", "32=RED"},
    {"MixedCaseName", "Margin-Left: 1pt", "59=1pt"},
    {"UnknownName", "colour: red; color: blue", "32=blue"},
    {"NameStartingWithAnAsterisk", "*color: red", ""},
    {"SpaceInsideANameJoinsIt", "col or: red", "32=red"},
    {"FontSizeWithASpaceIsUnknown", "font size: 12pt", ""},
    {"OtherCharactersInANameAreDropped", "co_lo+r: red", "32=red"},
    {"UnderscoreDroppedFromAValue", "font-family: my_font", "42=myfont"},
    {"HighBytesKeptInAValue", "font-family: Caf\xE9 Bar\xA0", "42=Caf\xE9 Bar\xA0"},
    {"HighBytesDroppedFromAName", "co\xC3\xA9lor: red", "32=red"},
    {"ValueKeepsItsKeptCharacters", "quotes: #.-(),%/\"'x", "84=#.-(),%/\"'x"},
    {"OtherValueCharactersDropped", "font-size: +1!2@3_4[5]6=7<8>9\\0{1}2*3", "43=1234567890123"},
    {"PriorityMarkerRemoved", "font-size: 12pt !important", "43=12pt"},
    {"PriorityMarkerRemovedFromAColor", "color: red !important", "32=red"},
    {"SecondColonDropped", "quotes: url(http://a.b/c)", "84=url(http//a.b/c)"},
    {"InnerSpaceRunsStay", "font-size: 12pt   x", "43=12pt   x"},
    {"EachWhiteSpaceGivesOneSpace", "font-size: 1\t\n2", "43=1  2"},
    {"LeadingSpacesDropped", "color:    red", "32=red"},
    {"QuotesDoNotProtectASemicolon", "quotes: \"a;b\"", "84=\"a"},
    {"QuotedFamilyLosesItsQuotes", "font-family: \"Times New Roman\"", "42=Times New Roman"},
    {"NoColon", "color red; margin-left: 1pt", "59=1pt"},
    {"EmptyValue", "color:; margin-left: 1pt", "59=1pt"},
    {"EmptyName", ": red; margin-left: 1pt", "59=1pt"},
    {"EndsInTheValue", "color: red", "32=red"},
    {"EndsOnTheColon", "color:", ""},
    {"ValueRejected", "margin-left: 0; margin-left: 0pt", "59=0pt"},
    {"DuplicatesKeptInOrder", "color: red; color: blue", "32=red; 32=blue"},
    {"DisplayKept", "display: block", "38=block"},
    {"BackgroundColorLonghand", "background-color: #fff", "2=#fff"},
};

INSTANTIATE_TEST_SUITE_P(Filtering, DeclarationBlock, testing::ValuesIn(kFilteringCases), blockCaseName);

// Every shorthand of the dispatch table, through its handler.
const BlockCase kShorthandCases[] = {
    {"MarginTwoValues", "margin: 1pt 2pt", "61=1pt; 58=1pt; 60=2pt; 59=2pt"},
    {"PaddingThreeValues", "padding: 1pt 2pt 3pt", "78=1pt; 77=2pt; 76=2pt; 75=3pt"},
    {"BorderColorTwoValues", "border-color: red blue", "24=red; 8=red; 18=blue; 14=blue"},
    {"BorderStyleTwoValues", "border-style: solid dotted", "25=solid; 9=solid; 19=dotted; 15=dotted"},
    {"BorderWidthKeyword", "border-width: thick", "26=thick; 10=thick; 20=thick; 16=thick"},
    {"BorderAllSides", "border: 1px solid red",
     "26=1px; 10=1px; 20=1px; 16=1px; 25=solid; 9=solid; 19=solid; 15=solid; 24=red; 8=red; 18=red; 14=red"},
    {"BorderTop", "border-top: 2px dotted red", "26=2px; 25=dotted; 24=red"},
    {"BorderRight", "border-right: thin", "20=2px"},
    {"BorderBottom", "border-bottom: 2px dashed blue", "10=2px; 9=dashed; 8=blue"},
    {"BorderLeft", "border-left: red 2px dashed", "14=red; 16=2px; 15=dashed"},
    {"Font", "font: bold italic 12pt/14pt Arial, sans-serif", "48=bold; 46=italic; 43=12pt; 52=14pt; 42=Arial"},
    {"FontFamily", "font-family: 'Times New Roman', serif", "42=Times New Roman"},
    {"ListStyle", "list-style: square inside", "56=square; 55=inside"},
    {"TextDecoration", "text-decoration: underline overline line-through", "89=underline line-through"},
    {"Background", "background: url(a.png) no-repeat #fff", "2=#fff"},
    {"ShorthandNameInUpperCase", "MARGIN: 1pt", "61=1pt; 58=1pt; 60=1pt; 59=1pt"},
    {"ShorthandBesideLonghands", "color: red; margin: 1pt; display: none", "32=red; 61=1pt; 58=1pt; 60=1pt; 59=1pt; 38=none"},
};

INSTANTIATE_TEST_SUITE_P(Shorthands, DeclarationBlock, testing::ValuesIn(kShorthandCases), blockCaseName);

// A priority marker goes with the white space in front of it, and the value
// is read as if it had never been there; any other "!" is dropped alone.
const BlockCase kPriorityCases[] = {
    {"SpacesBetweenTheMarkAndTheWord", "color: red !  important", "32=red"},
    {"UpperCase", "color: red !IMPORTANT; margin-left: 1pt ! Important", "32=red; 59=1pt"},
    {"GluedToTheValue", "color:red!important", "32=red"},
    {"InAShorthand", "margin: 1pt 2pt !important", "61=1pt; 58=1pt; 60=2pt; 59=2pt"},
    {"FaceNameWithoutTheWord", "font-family: Arial !important", "42=Arial"},
    {"SpacesAfterTheWord", "font-size: 12pt !important  ; color: red", "43=12pt; 32=red"},
    {"OtherWordStaysRejected", "color: red !ie", ""},
    {"OtherWordStaysInTheValue", "font-size: 12pt !ie", "43=12pt ie"},
    {"WordFollowedByMore", "font-size: 12pt !important x", "43=12pt important x"},
    {"WordCutShort", "font-size: 12pt !importan", "43=12pt importan"},
    {"OnlyTheMarker", "color: !important; margin-left: 1pt", "59=1pt"},
    {"MarkerInANameIsNoMarker", "color!important: red", ""},
    {"TwoMarks", "color: red !important !important", ""},
};

INSTANTIATE_TEST_SUITE_P(Priority, DeclarationBlock, testing::ValuesIn(kPriorityCases), blockCaseName);

// The same shorthands through the whole reader, as the importer drives it.
TEST(DeclarationBlock, ShorthandsThroughTheWholeReader) {
    EXPECT_EQ(reader_test::readCss("h1, h2.note { margin: 1pt 2pt; background: url(a.png) no-repeat #fff }"),
              "h1(1),h2.note(3) { 61=1pt; 58=1pt; 60=2pt; 59=2pt; 2=#fff }");
    EXPECT_EQ(reader_test::readCss("p { font: bold italic 12pt/14pt Arial, sans-serif }"),
              "p(1) { 48=bold; 46=italic; 43=12pt; 52=14pt; 42=Arial }");
}

TEST(DispatchDeclaration, AppendsToTheGivenList) {
    DeclarationList list;
    dispatchDeclaration(list, "color", "red  ");
    dispatchDeclaration(list, "colour", "red");
    dispatchDeclaration(list, "border-top", "1px");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->property, 32);
    EXPECT_EQ(list[0]->value, "red");
    EXPECT_EQ(list[1]->property, 26);
}

// Declaration parsing against a literal reading of its character rules: the
// pairs are split one character at a time, as the rules say, and sent
// through the same dispatch; the parser, which gathers a pair's kept
// characters in one pass, must give the same declarations, with and
// without an observer.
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

// Names that begin with a name character other than a letter (custom
// properties, hacks), with and without an observer: with and without a
// ":", at the end of the block, after spaces, next to names that begin
// with a letter, and with characters inside that are dropped.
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
