// What the preview says a trip did to each declaration: the declarations
// as written (read by the reader) against the declarations export wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/preview/diff.h"
#include "cli/preview/source_sheet.h"

namespace cssfilter::cli {
namespace {

// "property: value; property: value" as export's declarations.
std::vector<ExportedDeclaration> exportedOf(std::string_view text) {
    // Splits at each semicolon and space, then at the first colon and space, so border-style:
    // solid; padding: 0pt gives two pairs. An empty text gives an empty list, which stands for a
    // style that export wrote nothing for.
    std::vector<ExportedDeclaration> declarations;
    while (!text.empty()) {
        // The last piece has no separator after it: find returns npos, and min turns that into the
        // rest of the text.
        const std::size_t end = std::min(text.find("; "), text.size());
        const std::string_view one = text.substr(0, end);
        const std::size_t colon = one.find(": ");
        // Every piece must hold a colon and a space, since the value is taken from two characters
        // after the colon.
        declarations.push_back({std::string(one.substr(0, colon)), std::string(one.substr(colon + 2))});
        // The 2 skips the separator. After the last piece there is none, and removing more than a
        // string_view holds is undefined, so the step is limited to what is left.
        text.remove_prefix(std::min(end + 2, text.size()));
    }
    return declarations;
}

// What is expected for one declaration. The notes are compared as a whole list, so their order and
// exact wording count.
struct Fate {
    std::string outcome;
    std::vector<std::string> notes;
};

struct DiffCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    const char* block;     // the declarations of one rule s { ... }
    const char* exported;  // what export wrote for s
    // One for each declaration of the block, in the order written. color: red; color: blue against
    // color: #0000FF needs two: overridden for red, changed for blue.
    std::vector<Fate> fates;
    // What export wrote that no declaration accounts for. margin: 0 is rejected as a bare number,
    // so the exported margin: 0pt 0pt 0pt 0pt does not come from it and is listed here.
    std::vector<std::string> added;  // "property: value"
    // Facts about the style as a whole that choose the reason for a loss. Cases fill it by
    // position, so a change in the order of StyleTrip's members changes what they say. The list
    // with width, for example, leads to the note about the attribute record.
    StyleTrip trip = {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stand in the namespace of
// DiffCase; without it a failure prints the bytes of the struct.
void PrintTo(const DiffCase& diffCase, std::ostream* os) { *os << diffCase.block; }

class StyleComparison : public testing::TestWithParam<DiffCase> {};

TEST_P(StyleComparison, TellsEachDeclarationsFate) {
    const DiffCase& c = GetParam();
    const SourceSheet sheet(std::string("s { ") + c.block + " }");
    // Held in a variable for the whole test, because the results refer to their declarations
    // through source and are read further down.
    const std::vector<SourceDeclaration> declarations = sheet.declarationsOf("s");
    const StyleDifferences differences = compareStyle(pointersTo(declarations), exportedOf(c.exported), c.trip);

    // Has to stop the test on a mismatch, as the loop uses one index for both lists.
    ASSERT_EQ(differences.declarations.size(), c.fates.size());
    for (std::size_t i = 0; i < c.fates.size(); ++i) {
        SCOPED_TRACE(differences.declarations[i].source->text);
        EXPECT_EQ(outcomeName(differences.declarations[i].outcome), c.fates[i].outcome);
        EXPECT_EQ(differences.declarations[i].notes, c.fates[i].notes);
    }
    std::vector<std::string> added;
    for (const auto& a : differences.added) added.push_back(declarationText(a.declaration));
    // Compared as a whole list, so an addition the case does not name fails it just as a missing
    // one does.
    EXPECT_EQ(added, c.added);
}

const char* const kFrame = "it goes into the frame of this table-like style, which export does not write";

// Some values can be worked out: 10px is 7.5pt, as 96px make 72pt. margin-top alone comes back
// inside the margin shorthand, so it gets one note for the new property and one for the new unit.
// border: 1px solid red gets four: three arrivals and one new spelling of the colour. Letter case
// in a colour and the kind of quotation marks around a font make no difference, so those cases
// expect kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, StyleComparison,
    testing::Values(
        DiffCase{"same_value_in_other_letter_case_is_kept", "color: #ff0000", "color: #FF0000", {{"kept", {}}}, {}},
        DiffCase{"named_colour_becomes_hex",
                 "color: red",
                 "color: #FF0000",
                 {{"changed", {"\u201Cred\u201D becomes \u201C#FF0000\u201D (colours are written as #RRGGBB)"}}},
                 {}},
        DiffCase{"bare_zero_margin_is_dropped_and_export_adds_its_own",
                 "margin: 0",
                 "margin: 0pt 0pt 0pt 0pt",
                 {{"dropped",
                   {"value rejected: margin-top: \"0\": not a value that margin-top accepts (a bare number is not a "
                    "length)",
                    "value rejected: margin-bottom: \"0\": not a value that margin-bottom accepts (a bare number is "
                    "not a length)",
                    "value rejected: margin-right: \"0\": not a value that margin-right accepts (a bare number is not "
                    "a length)",
                    "value rejected: margin-left: \"0\": not a value that margin-left accepts (a bare number is not a "
                    "length)"}}},
                 {"margin: 0pt 0pt 0pt 0pt"}},
        DiffCase{"shorthand_split_and_joined_again_is_changed_even_with_equal_values",
                 "margin: 12pt",
                 "margin: 12pt 12pt 12pt 12pt",
                 {{"changed", {"arrives as \u201Cmargin: 12pt 12pt 12pt 12pt\u201D"}}},
                 {}},
        DiffCase{"longhand_into_exports_shorthand_with_a_new_unit",
                 "margin-top: 10px",
                 "margin: 7.5pt 0pt 0pt 0pt",
                 {{"changed",
                   {"arrives as \u201Cmargin: 7.5pt 0pt 0pt 0pt\u201D",
                    "\u201C10px\u201D becomes \u201C7.5pt\u201D (lengths are written in points)"}}},
                 {}},
        DiffCase{"earlier_value_of_a_property_is_overridden",
                 "color: red; color: blue",
                 "color: #0000FF",
                 {{"overridden", {"overridden by \u201Ccolor: blue\u201D at line 1"}},
                  {"changed", {"\u201Cblue\u201D becomes \u201C#0000FF\u201D (colours are written as #RRGGBB)"}}},
                 {}},
        DiffCase{"font_list_becomes_one_face",
                 "font-family: Georgia, serif",
                 "font-family: 'Georgia'",
                 {{"changed",
                   {"\u201CGeorgia, serif\u201D becomes \u201C'Georgia'\u201D (the font list becomes the one face "
                    "name the host keeps)"}}},
                 {}},
        DiffCase{"quoted_single_face_is_kept", "font-family: \"Courier New\"", "font-family: 'Courier New'",
                 {{"kept", {}}}, {}},
        DiffCase{"unknown_property_and_unused_property",
                 "colour: grey; letter-spacing: 2px",
                 "text-align: left",
                 {{"dropped", {"unknown property: \"colour\": not a property the filter knows"}},
                  {"dropped", {"lost: the host\u2019s styles have no place for it"}}},
                 {"text-align: left"}},
        DiffCase{"border_shorthand_arrives_as_three_declarations_and_padding_is_added",
                 "border: 1px solid red",
                 "border-color: #FF0000; border-style: solid; border-width: 1px; padding: 0pt",
                 {{"changed",
                   {"arrives as \u201Cborder-color: #FF0000\u201D",
                    "\u201Cred\u201D becomes \u201C#FF0000\u201D (colours are written as #RRGGBB)",
                    "arrives as \u201Cborder-style: solid\u201D", "arrives as \u201Cborder-width: 1px\u201D"}}},
                 {"padding: 0pt"}},
        DiffCase{"three_value_box_gives_the_bottom_its_own_value",
                 "border-bottom-width: 2px",
                 "border-width: 1px 0px 2px",
                 {{"changed", {"arrives as \u201Cborder-width: 1px 0px 2px\u201D"}}},
                 {}},
        DiffCase{"box_of_a_table_like_style_stays_in_its_frame",
                 "padding: 2pt 4pt; text-align: right",
                 "text-align: right",
                 {{"dropped", {std::string("lost: ") + kFrame}}, {"kept", {}}},
                 {},
                 StyleTrip{1, true, false, "table-cell", {}, false, ""}},
        DiffCase{"partly_lost_shorthand_names_what_is_lost",
                 "font: italic 12pt Arial",
                 "font-style: italic",
                 {{"changed",
                   {"arrives as \u201Cfont-style: italic\u201D",
                    "font-size \u201C12pt\u201D, font-family \u201CArial\u201D lost: it does not come back from "
                    "the host\u2019s style"}}},
                 {}},
        DiffCase{"paragraph_formatting_of_a_character_style",
                 "margin-left: 12pt; color: red",
                 "color: #FF0000",
                 {{"dropped", {"lost: a character style is written with its character formatting only"}},
                  {"changed", {"\u201Cred\u201D becomes \u201C#FF0000\u201D (colours are written as #RRGGBB)"}}},
                 {},
                 StyleTrip{2, false, false, "inline", {}, false, ""}},
        DiffCase{"no_css_at_all_loses_everything_with_that_reason",
                 "color: red; display: none",
                 "",
                 {{"dropped", {"lost: export writes nothing"}}, {"dropped", {"lost: export writes nothing"}}},
                 {},
                 StyleTrip{0, false, false, "none", {}, false, "export writes nothing"}},
        DiffCase{"display_only_decides_the_kind",
                 "display: inline; font-weight: bold",
                 "font-weight: bold",
                 {{"dropped",
                   {"lost: display only decides what kind of style this is (character style, display record "
                    "\u201Cinline\u201D); export writes no display"}},
                  {"kept", {}}},
                 {},
                 StyleTrip{2, false, false, "inline", {}, false, ""}},
        DiffCase{"first_line_indent_of_a_style_written_as_a_list",
                 "text-indent: 18pt",
                 "list-style-type: disc",
                 {{"dropped",
                   {"lost: export writes a first-line indent only for a style that is no list, and the record "
                    "gives this one a list type (see list-style-type)"}}},
                 {"list-style-type: disc"},
                 StyleTrip{1, false, false, "", {}, true, ""}},
        DiffCase{"kept_in_an_attribute_record",
                 "width: 30%",
                 "text-align: left",
                 {{"dropped",
                   {"lost: the host keeps it in an attribute record (\u201Cwidth\u201D), which export does not read"}}},
                 {"text-align: left"},
                 StyleTrip{1, false, false, "", {"width"}, false, ""}}),
    [](const testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

// One declaration for each outcome: red is overridden by blue, blue comes back as #0000FF and is
// changed, colour is no known property and is dropped, and italic is kept. A declaration missed or
// counted twice changes one of the four numbers.
TEST(StyleDifferencesCount, CountsEachOutcome) {
    const SourceSheet sheet("s { color: red; color: blue; colour: x; font-style: italic }");
    const std::vector<SourceDeclaration> declarations = sheet.declarationsOf("s");
    const StyleDifferences differences =
        compareStyle(pointersTo(declarations), exportedOf("color: #0000FF; font-style: italic"), StyleTrip{});
    EXPECT_EQ(differences.count(Outcome::Overridden), 1u);
    EXPECT_EQ(differences.count(Outcome::Changed), 1u);
    EXPECT_EQ(differences.count(Outcome::Dropped), 1u);
    EXPECT_EQ(differences.count(Outcome::Kept), 1u);
}

}  // namespace
}  // namespace cssfilter::cli
