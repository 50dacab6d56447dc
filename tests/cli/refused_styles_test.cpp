// Styles whose names export refuses (error 11): the failure names the
// first one and the character, and --skip-refused leaves every one out of
// the host data, so that the others still convert.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_runner.h"
#include "host_data_fixtures.h"

namespace cssfilter_cli_test {
namespace {

StyleFields paragraphNamed(const std::u16string& name, std::int16_t parentIndex) {
    StyleFields style;
    style.name = name;
    style.kind = 1;
    style.parentIndex = parentIndex;
    style.faceName = "Arial";
    style.fontSize = -240;
    return style;
}

StyleFields characterNamed(const std::u16string& name, std::uint16_t kind) {
    StyleFields style = strongStyle();
    style.name = name;
    style.kind = kind;
    return style;
}

// Record 2 is refused; 3 is based on it and 4 on 3, all with the same face
// and size. Record 5 has a refused name but is of neither kind, so export
// skips it and does not refuse it; record 6 is refused.
std::vector<StyleFields> stylesWithRefusedNames() {
    return {paragraphNamed(u"Normal", 0),         paragraphNamed(u"Bad#1", 0),
            paragraphNamed(u"Child", 2),          paragraphNamed(u"Grandchild", 3),
            characterNamed(u"Skipped#", 0),       characterNamed(u"a@b", 2)};
}

using RefusedStyleName = CommandTest;

TEST_F(RefusedStyleName, ExportNamesTheFirstRefusedStyleAndItsCharacter) {
    const CommandResult r = runCommand({"export"}, asText(exportContainerOf(stylesWithRefusedNames())));
    EXPECT_EQ(r.status, 11);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "cssfilter: export failed: error 11: a style name cannot be written as a CSS selector: the name of style "
              "2, \"Bad#1\", holds \"#\" (--skip-refused leaves such styles out)\n");
}

// Without its refused parent, Child keeps its face and size; Grandchild is
// still reduced against Child, by its old number. The result is what the
// host data gives with the refused styles removed and the numbers fixed.
TEST_F(RefusedStyleName, SkipRefusedLeavesThemOutAndTheirChildrenLoseThatParent) {
    const std::string container = asText(exportContainerOf(stylesWithRefusedNames()));
    const std::string expected = runCommand({"export"}, asText(exportContainerOf({
                                                            paragraphNamed(u"Normal", 0),
                                                            paragraphNamed(u"Child", 0),
                                                            paragraphNamed(u"Grandchild", 2),
                                                            characterNamed(u"Skipped#", 0),
                                                        })))
                                     .out;
    ASSERT_NE(expected.find("Child {"), std::string::npos);
    ASSERT_NE(expected.find("font-family: 'Arial'"), expected.rfind("font-family: 'Arial'"))
        << "Normal and Child write the face, Grandchild does not";
    const std::string skipped =
        "cssfilter: left out style 2, \"Bad#1\": its name holds \"#\", which export refuses\n"
        "cssfilter: left out style 6, \"a@b\": its name holds \"@\", which export refuses\n";

    const CommandResult piped = runCommand({"export", "--skip-refused"}, container);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, expected);
    EXPECT_EQ(piped.err, skipped);

    TempDir dir;
    const CommandResult filed = runCommand({"export", "--skip-refused", "-o", (dir / "out.css").string()}, container);
    EXPECT_EQ(filed.status, 0);
    EXPECT_EQ(readFile(dir / "out.css"), expected);
    EXPECT_EQ(filed.err, skipped);
}

TEST_F(RefusedStyleName, ConvertWithSkipRefusedConvertsASheetWithIdSelectors) {
    const std::string css = "p { color: red }\n#nav { color: blue }\na#top, h1 { font-weight: bold }\n";
    const CommandResult failed = runCommand({"convert"}, css);
    EXPECT_EQ(failed.status, 11);
    EXPECT_EQ(failed.err,
              "cssfilter: export failed: error 11: a style name cannot be written as a CSS selector: the name of style "
              "2, \"#nav\", holds \"#\" (--skip-refused leaves such styles out)\n");

    const CommandResult r = runCommand({"convert", "--skip-refused"}, css);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, runCommand({"convert"}, "p { color: red }\nh1 { font-weight: bold }\n").out);
    EXPECT_EQ(r.err,
              "cssfilter: left out style 2, \"#nav\": its name holds \"#\", which export refuses\n"
              "cssfilter: left out style 3, \"a#top\": its name holds \"#\", which export refuses\n");
}

TEST_F(RefusedStyleName, SkipRefusedChangesNothingWhenNoNameIsRefused) {
    const std::string container = asText(exportContainerOf({strongStyle(), framedCellStyle()}));
    const CommandResult r = runCommand({"export", "--skip-refused"}, container);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, runCommand({"export"}, container).out);
}

}  // namespace
}  // namespace cssfilter_cli_test
