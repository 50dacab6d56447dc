// Lengths, numbers, colours and font families, through the functions and
// tables that read them.
#include <optional>
#include <sstream>
#include <stdexcept>

#include "import/length_values.h"
#include "reader/keywords.h"
#include "reader/value_validation.h"
#include "tools/css_support/examples.h"
#include "tools/css_support/filter_probes.h"
#include "tools/css_support/reference_text.h"
#include "tools/css_support/sections.h"
#include "values/colors.h"
#include "values/font_family_map.h"
#include "values/named_colors.h"

namespace cssfilter::css_support {
namespace {

// Finds a sample property for a kind of value, so that the tables can put their examples to the
// reader's own test. The lowest id wins, and the callers print its name beside the results.
// Throwing when there is none stops the reference from being written with a property that does not
// fit.
std::int16_t firstPropertyAccepting(ValueSyntax syntax, bool withKeywords) {
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        // The keyword condition works both ways: with withKeywords true the list must have
        // entries, with false it must be empty. A property that also takes keywords is therefore
        // passed over when a plain one is asked for.
        if (acceptance.syntax == syntax && acceptance.keywords.empty() != withKeywords) return id;
    }
    throw std::runtime_error("no property accepts this syntax");
}

std::string unitName(LengthUnit unit) {
    switch (unit) {
        case LengthUnit::None: return "no unit";
        case LengthUnit::Pt: return "points";
        case LengthUnit::Px: return "pixels, 96 to the inch";
        case LengthUnit::Em: return "em";
        case LengthUnit::Cm: return "centimetres";
        case LengthUnit::Mm: return "millimetres";
        case LengthUnit::Pc: return "picas";
        case LengthUnit::In: return "inches";
        case LengthUnit::Percent: return "percent";
        case LengthUnit::SizeKeyword: return "a size keyword";
    }
    // Reached only by a value that is none of the enumerators. The switch has no default, so a
    // compiler can warn when a new unit lacks a text.
    return "";
}

}  // namespace

void writeLengths(std::ostream& out) {
    // A property without keywords, so that a "yes" in the examples comes from the length syntax
    // and not from a keyword.
    const std::int16_t lengthOnly = firstPropertyAccepting(ValueSyntax::Length, false);
    out << "## Lengths\n\n"
           "A length is a number and a unit, without a space between them; a bare number is no length, `0`\n"
           "included. Only the first two letters of a unit are looked at by the reader, in either letter case.\n"
           "Import then reads the number and the whole unit text, and converts absolute lengths into twips\n"
           "(1/1440 inch, truncated toward zero); em and percent are stored in their own attribute records\n"
           "where a property has them ([import](#what-import-keeps)), and are otherwise not used.\n\n"
           "| unit | import reads it as | 1 of it in twips |\n|---|---|---|\n";
    for (const std::string_view unit : {"pt", "px", "pc", "in", "cm", "mm", "em", "%", "ex", "rem"}) {
        // A number is put before the unit because parseLength reads whole lengths, not units
        // alone.
        const LengthValue length = parseLength(std::string("1") + std::string(unit));
        // Only absolute units have a fixed size in twips; the others get a dash, since they depend
        // on something outside the value.
        const std::string twips = isAbsolute(length.unit) ? std::to_string(toTwips(1, length.unit)) : "—";
        out << "| " << code(unit) << " | " << unitName(length.unit) << " | " << twips << " |\n";
    }
    out << "\nExamples, as a length property (" << code(propertyName(lengthOnly))
        << ") takes them and as import reads them:\n\n"
           "| text | a length to the reader | import reads | twips |\n|---|---|---|---|\n";
    for (const std::string_view text : {"12pt", "12PT", "0", "0pt", ".5in", "-1.5pt", "+3pt", "2.54cm", "10mm", "1.5em",
                                        "50%", "12", "12 pt", "12ex", "1,5pt", "12pxyz"}) {
        // The row shows two separate readings of the same text: isValidValue answers for the
        // reader, parseLength for import. Neither result feeds the other, so the columns may
        // disagree, and showing that is the use of the table.
        const LengthValue length = parseLength(text);
        std::ostringstream read;
        // The unit None is how a text that import does not take as a length shows up here; its
        // number is then left out.
        if (length.unit == LengthUnit::None) {
            read << "nothing";
        } else {
            read << length.number << ' ' << unitName(length.unit);
        }
        const std::string twips = isAbsolute(length.unit) ? std::to_string(toTwips(length)) : "—";
        out << "| " << code(text) << " | " << yesNo(isValidValue(lengthOnly, text)) << " | " << read.str() << " | "
            << twips << " |\n";
    }
    out << "\nThe seven size keywords, which `font-size` takes, as import sizes them:\n\n"
           "| keyword | step | font size in twips |\n|---|---|---|\n";
    // Keyword ids run from 1 up to and including kValueKeywordCount. Each keyword goes through
    // parseLength and only those that come back as size keywords get a row, so the rows follow the
    // keyword table. The word "seven" in the heading is fixed text and does not follow it.
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) {
        const LengthValue length = parseLength(valueKeyword(id));
        if (length.unit != LengthUnit::SizeKeyword) continue;
        // The size takes two steps: the keyword gives a step, and the step gives the twips. Both
        // are printed.
        const std::int16_t step = fontSizeStep(length.keyword);
        out << "| " << code(valueKeyword(id)) << " | " << step << " | " << keywordFontSize(step) << " |\n";
    }
    out << '\n';
}

void writeNumbers(std::ostream& out) {
    const std::int16_t number = firstPropertyAccepting(ValueSyntax::Number, false);
    // The integer sample is asked for with keywords, unlike the other two, because the sentence
    // below says "besides its keyword".
    const std::int16_t integer = firstPropertyAccepting(ValueSyntax::Integer, true);
    const std::int16_t digits = firstPropertyAccepting(ValueSyntax::Digits, false);
    out << "## Numbers\n\n"
           "A number ("
        << code(propertyName(number)) << "), an integer (" << code(propertyName(integer))
        << ", besides its keyword) and digits (" << code(propertyName(digits))
        << ") are tested as they are written:\n\n| text | a number | an integer | digits |\n|---|---|---|---|\n";
    // Each text is tested against all three samples, so a row shows where the three syntaxes part,
    // for instance on a sign or a decimal point.
    for (const std::string_view text : {"3", "-3", "0.5", ".5", "5.", "- 2", "1.2.3", "1e3", "2.5", "50%"}) {
        out << "| " << code(text) << " | " << yesNo(isValidValue(number, text)) << " | "
            << yesNo(isValidValue(integer, text)) << " | " << yesNo(isValidValue(digits, text)) << " |\n";
    }
    out << '\n';
}

void writeColours(std::ostream& out) {
    const std::int16_t color = firstPropertyAccepting(ValueSyntax::Color, false);
    out << "## Colours\n\n"
           "A colour is written `#rgb`, `#rrggbb`, `rgb()`, `rgba()` or as a colour name. The reader tests the\n"
           "form of a declared value in lower case; import converts it into the host's colour (shown here as\n"
           "#RRGGBB), reading the components too, and of `rgba()` keeps the fourth component as an opacity\n"
           "where the property has one (`background-color`).\n\n"
           "| text | a colour to the reader ("
        << code(propertyName(color)) << ") | import reads | alpha |\n|---|---|---|---|\n";
    for (const std::string_view text :
         {"#abc", "#ABC", "#aabbcc", "#abcd", "red", "RED", "rgb(255,0,0)", "rgb(255, 0, 0)", "rgb(100%,50%,0%)",
          "rgb(300,0,0)", "rgb(10.5,0,0)", "rgba(10,20,30,0.25)", "rgb(1,2)", "transparent", "inherit",
          "hsl(0,100%,50%)"}) {
        // parseColor gives import's reading and isValidValue the reader's, independently of each
        // other. An empty optional is shown as "nothing" with a dash for alpha; a colour that was
        // read but has an empty alpha text shows "(empty)", which comes from code().
        const std::optional<ParsedColor> parsed = parseColor(text);
        out << "| " << code(text) << " | " << yesNo(isValidValue(color, text)) << " | "
            << (parsed ? colorRefText(parsed->colorRef) : "nothing") << " | "
            << (parsed ? code(parsed->alphaText) : "—") << " |\n";
    }
    out << "\n### Colour names\n\n"
           "The "
        << cssColorNames().size()
        << " named colours of CSS, in any letter case:\n\n| name | value | name | value | name | value |\n"
           "|---|---|---|---|---|---|\n";
    const auto names = cssColorNames();
    // Three name and value pairs to a row, with the names running down the columns. Rounding up
    // gives enough rows for a last column that is not full: 7 names make (7 + 2) / 3 = 3 rows.
    for (std::size_t row = 0; row < (names.size() + 2) / 3; ++row) {
        out << '|';
        for (std::size_t column = 0; column < 3; ++column) {
            // Each column starts a full column height after the one before. With 7 names in 3
            // rows, row 0 shows entries 0, 3 and 6, and row 1 shows 1, 4 and then a blank.
            const std::size_t at = column * ((names.size() + 2) / 3) + row;
            if (at < names.size()) {
                out << ' ' << code(names[at].name) << " | " << code(names[at].value) << " |";
            } else {
                // The blank pair keeps the row at six cells, as the table's head has.
                out << "  |  |";
            }
        }
        out << '\n';
    }
    out << "\nThe " << systemColorNames().size()
        << " system colour names, whose values are those of the system's colour scheme when the library\n"
           "is loaded (the `GetSysColor` index each one reads):\n\n";
    // Collected first and joined afterwards, so that the commas stand only between the names and
    // the full stop follows the last one.
    std::vector<std::string> system;
    for (const SystemColor& entry : systemColorNames()) {
        system.push_back(code(entry.name) + " (" + std::to_string(entry.index) + ")");
    }
    out << joined(system, ", ") << ".\n\n";
}

void writeFonts(std::ostream& out) {
    out << "## Font families\n\n"
           "Import takes the first family of `font-family` and replaces a generic family by an installed\n"
           "font; the match is exact (letter case counts). Any other name is kept as written, cut to 32\n"
           "characters. Export writes the host's face name as it is.\n\n| family | font |\n|---|---|\n";
    for (const FontFamilyEntry& entry : genericFontFamilies()) {
        // The font is asked of mapFontFamily instead of being taken from the entry, so the table
        // shows the result of the mapping itself.
        out << "| " << code(entry.family) << " | " << code(mapFontFamily(entry.family)) << " |\n";
    }
    out << '\n';
}

}  // namespace cssfilter::css_support
