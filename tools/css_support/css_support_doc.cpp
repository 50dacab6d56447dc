// Writes docs/css-support.md, the reference of the CSS the filter reads and
// writes, from the tables the filter itself uses and from what the filter
// does with small inputs:
//   - the property and value keyword tables (base/, reader/keywords.h);
//   - the values each property accepts (reader/value_acceptance.h);
//   - what the reader stores of a shorthand, by parsing examples;
//   - lengths, colours and font families through the functions that read
//     them (import/length_values.h, values/colors.h, the colour and font
//     tables of values/);
//   - what import keeps, by importing one declaration at a time and
//     comparing the record with a record that holds nothing of it
//     (fields by hostdata/style_record.h's kStyleRecordLayout);
//   - what export writes, by exporting a record with one field changed.
// The examples are this program's own; every result comes from the filter.
//
//   css_support_doc OUT        writes the reference to OUT
//   css_support_doc --check F  exit status 1 when F differs from it
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/property_ids.h"
#include "import/length_values.h"
#include "model/css_factory.h"
#include "reader/keywords.h"
#include "reader/value_acceptance.h"
#include "reader/value_validation.h"
#include "tools/css_support/filter_probes.h"
#include "tools/hostblock/attribute_names.h"
#include "tools/hostblock/record_units.h"
#include "values/colors.h"
#include "values/font_family_map.h"
#include "values/named_colors.h"

namespace cssfilter::css_support {
namespace {

using test_support::StyleFields;

// ---------------------------------------------------------------- text

std::string code(std::string_view text) {
    if (text.empty()) return "(empty)";
    std::string out = "`";
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else {
            out += c;
        }
    }
    return out + "`";
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) out += separator;
        out += item;
    }
    return out;
}

std::string orNothing(const std::vector<std::string>& items, std::string_view separator = "; ") {
    return items.empty() ? "nothing" : joined(items, separator);
}

std::string hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t unit : text) out += unit < 0x80 ? static_cast<char>(unit) : '?';
    return out;
}

// ---------------------------------------------------------------- examples

// Values to try on the properties whose values the reader rewrites
// (shorthands and the two longhands read through a handler). Every
// property the reader stores something else for must be listed here.
struct ReaderExamples {
    std::string_view property;
    std::vector<std::string_view> values;
};

const std::vector<ReaderExamples>& readerExamples() {
    static const std::vector<ReaderExamples> examples = {
        {"background", {"red", "#fff url(bg.png) no-repeat", "url(bg.png)", "transparent"}},
        {"border", {"1pt solid red", "thin dotted", "2px double #00f", "solid"}},
        {"border-bottom", {"1pt solid red", "thick"}},
        {"border-color", {"red", "red blue", "red blue green", "red blue green black"}},
        {"border-left", {"1pt solid red", "thick"}},
        {"border-right", {"1pt solid red", "thick"}},
        {"border-style", {"solid", "solid double", "dotted dashed solid", "none solid double groove"}},
        {"border-top", {"1pt solid red", "thick"}},
        {"border-width", {"1pt", "thin thick", "1pt 2pt 3pt", "1pt 2pt 3pt 4pt", "0"}},
        {"font",
         {"bold 12pt Arial", "italic small-caps bold 10pt/12pt \"Times New Roman\", serif", "12px sans-serif",
          "caption"}},
        {"font-family", {"Verdana", "\"Courier New\", monospace", "Verdana, sans-serif", "serif"}},
        {"list-style", {"square", "circle inside", "url(dot.png) decimal outside", "none"}},
        {"margin", {"10pt", "10pt 20pt", "10pt 20pt 30pt", "10pt 20pt 30pt 40pt", "auto", "0"}},
        {"padding", {"10pt", "10pt 20pt", "10pt 20pt 30pt", "10pt 20pt 30pt 40pt", "0"}},
        {"text-decoration", {"underline", "underline line-through", "overline blink", "none", "bold"}},
    };
    return examples;
}

const ReaderExamples* readerExamplesOf(std::string_view property) {
    for (const ReaderExamples& examples : readerExamples()) {
        if (examples.property == property) return &examples;
    }
    return nullptr;
}

// Values to import for a property that takes every value, by property.
std::vector<std::string_view> anyValueExamples(std::string_view property) {
    if (property == "font-family") return {"Verdana", "serif", "\"Courier New\", monospace", "sans-serif, Arial"};
    if (property == "font-size") return {"12pt", "10px", "1.5em", "120%", "large", "xx-small", "smaller", "0pt"};
    if (property == "text-decoration") return {"underline", "line-through", "underline line-through", "none"};
    return {"none"};
}

std::vector<std::string_view> syntaxExamples(ValueSyntax syntax) {
    switch (syntax) {
        case ValueSyntax::Length: return {"12pt", "16px", "1in", "1.5em", "50%", "-6pt"};
        case ValueSyntax::Color: return {"red", "#00f", "rgb(0,128,0)", "rgba(0,0,255,0.5)"};
        case ValueSyntax::Number: return {"0.3", "-1", "2"};
        case ValueSyntax::Integer: return {"3", "-2"};
        case ValueSyntax::Digits: return {"1", "2", "3", "5"};
        case ValueSyntax::Nothing:
        case ValueSyntax::AnyValue: break;
    }
    return {};
}

// Every value keyword in a set, in the order of their ids.
std::vector<std::string> keywordsOf(const KeywordSet& keywords) {
    std::vector<std::string> names;
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) {
        if (keywords.contains(id)) names.emplace_back(valueKeyword(id));
    }
    return names;
}

std::string syntaxText(ValueSyntax syntax) {
    switch (syntax) {
        case ValueSyntax::Length: return "a [length](#lengths)";
        case ValueSyntax::Color: return "a [colour](#colours)";
        case ValueSyntax::Number: return "a [number](#numbers)";
        case ValueSyntax::Integer: return "an [integer](#numbers)";
        case ValueSyntax::Digits: return "[digits](#numbers)";
        case ValueSyntax::AnyValue: return "any value";
        case ValueSyntax::Nothing: break;
    }
    return "";
}

// ---------------------------------------------------------------- reader

enum class Reading { Kept, ThroughHandler, Shorthand, Dropped };

// Every value of the examples, for the properties that have none of their
// own: a shorthand would store something for at least one of them.
std::vector<std::string_view> allReaderExampleValues() {
    std::vector<std::string_view> values;
    for (const ReaderExamples& examples : readerExamples()) {
        values.insert(values.end(), examples.values.begin(), examples.values.end());
    }
    return values;
}

std::vector<std::string> storedFor(std::string_view property, std::string_view value) {
    return storedDeclarations(std::string(property) + ": " + std::string(value));
}

// The properties that a shorthand's examples store, in the order of their
// ids.
std::vector<std::string> longhandsOf(std::string_view shorthand) {
    std::set<std::int16_t> ids;
    for (const std::string_view value : readerExamplesOf(shorthand)->values) {
        for (const std::string& stored : storedFor(shorthand, value)) {
            ids.insert(propertyId(stored.substr(0, stored.find(':'))));
        }
    }
    if (ids.empty()) throw std::runtime_error("no example of " + std::string(shorthand) + " stores anything");
    std::vector<std::string> names;
    for (const std::int16_t id : ids) names.push_back(code(propertyName(id)));
    return names;
}

std::vector<std::string> importExamples(std::int16_t property);

Reading readingOf(std::int16_t property) {
    const std::string_view name = propertyName(property);
    const ValueAcceptance& acceptance = acceptanceOf(property);
    const bool accepts = acceptance.syntax != ValueSyntax::Nothing || !acceptance.keywords.empty();
    const ReaderExamples* examples = readerExamplesOf(name);
    if (!accepts) {
        if (examples != nullptr) return Reading::Shorthand;
        for (const std::string_view value : allReaderExampleValues()) {
            if (!storedFor(name, value).empty()) {
                throw std::runtime_error("the reader stores values of " + std::string(name) +
                                         ": give it reader examples");
            }
        }
        return Reading::Dropped;
    }
    if (examples != nullptr) return Reading::ThroughHandler;
    for (const std::string& value : importExamples(property)) {
        const std::vector<std::string> stored = storedFor(name, value);
        const std::string expected = std::string(name) + ": " + std::string(withoutQuotes(value));
        if (stored.size() != 1 || stored.front() != expected) {
            throw std::runtime_error("the reader rewrites " + expected + ": give " + std::string(name) +
                                     " reader examples");
        }
    }
    return Reading::Kept;
}

std::string acceptedValuesText(const ValueAcceptance& acceptance) {
    std::vector<std::string> parts;
    for (const std::string& keyword : keywordsOf(acceptance.keywords)) parts.push_back(code(keyword));
    std::string text = joined(parts, ", ");
    const std::string syntax = syntaxText(acceptance.syntax);
    if (!syntax.empty()) text += text.empty() ? syntax : ", or " + syntax;
    return text;
}

void writeProperties(std::ostream& out) {
    out << "## Properties\n\n"
           "Every property name the filter knows, with its id (a name is found in any letter case). The reader\n"
           "stores only longhand declarations whose value the property accepts; a keyword is accepted in any\n"
           "letter case. A shorthand is expanded into longhands, which are tested one by one\n"
           "([shorthands](#shorthands)); a property that accepts nothing is dropped whatever its value, and\n"
           "so is every name that is not in this table.\n\n"
           "| id | property | the reader keeps |\n|---|---|---|\n";
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        std::string kept;
        switch (readingOf(id)) {
            case Reading::Kept: kept = acceptedValuesText(acceptance); break;
            case Reading::ThroughHandler:
                kept = acceptedValuesText(acceptance) + ", as its handler leaves it ([shorthands](#shorthands))";
                break;
            case Reading::Shorthand:
                kept = "shorthand, stored as " + joined(longhandsOf(propertyName(id)), ", ");
                break;
            case Reading::Dropped: kept = "nothing: always dropped"; break;
        }
        out << "| " << id << " | " << code(propertyName(id)) << " | " << kept << " |\n";
    }
    out << '\n';
}

void writeShorthands(std::ostream& out) {
    out << "## Shorthands\n\n"
           "What the reader stores for a shorthand, and for the two longhands that it reads through a\n"
           "handler of their own, in examples. Each stored longhand has passed its own test of the table\n"
           "above; words that fit no longhand are dropped.\n\n";
    for (const ReaderExamples& examples : readerExamples()) {
        out << "### " << code(examples.property) << "\n\n| written | stored |\n|---|---|\n";
        for (const std::string_view value : examples.values) {
            std::vector<std::string> stored;
            for (const std::string& declaration : storedFor(examples.property, value)) {
                stored.push_back(code(declaration));
            }
            out << "| " << code(value) << " | " << orNothing(stored, "<br>") << " |\n";
        }
        out << '\n';
    }
}

// ---------------------------------------------------------------- values

std::int16_t firstPropertyAccepting(ValueSyntax syntax, bool withKeywords) {
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        if (acceptance.syntax == syntax && acceptance.keywords.empty() != withKeywords) return id;
    }
    throw std::runtime_error("no property accepts this syntax");
}

std::string yesNo(bool value) { return value ? "yes" : "no"; }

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
    return "";
}

void writeLengths(std::ostream& out) {
    const std::int16_t lengthOnly = firstPropertyAccepting(ValueSyntax::Length, false);
    out << "## Lengths\n\n"
           "A length is a number and a unit, without a space between them; a bare number is no length, `0`\n"
           "included. Only the first two letters of a unit are looked at by the reader, in either letter case.\n"
           "Import then reads the number and the whole unit text, and converts absolute lengths into twips\n"
           "(1/1440 inch, truncated toward zero); em and percent are stored in their own attribute records\n"
           "where a property has them ([import](#what-import-keeps)), and are otherwise not used.\n\n"
           "| unit | import reads it as | 1 of it in twips |\n|---|---|---|\n";
    for (const std::string_view unit : {"pt", "px", "pc", "in", "cm", "mm", "em", "%", "ex", "rem"}) {
        const LengthValue length = parseLength(std::string("1") + std::string(unit));
        const std::string twips = isAbsolute(length.unit) ? std::to_string(toTwips(1, length.unit)) : "—";
        out << "| " << code(unit) << " | " << unitName(length.unit) << " | " << twips << " |\n";
    }
    out << "\nExamples, as a length property (" << code(propertyName(lengthOnly))
        << ") takes them and as import reads them:\n\n"
           "| text | a length to the reader | import reads | twips |\n|---|---|---|---|\n";
    for (const std::string_view text : {"12pt", "12PT", "0", "0pt", ".5in", "-1.5pt", "+3pt", "2.54cm", "10mm", "1.5em",
                                        "50%", "12", "12 pt", "12ex", "1,5pt", "12pxyz"}) {
        const LengthValue length = parseLength(text);
        std::ostringstream read;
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
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) {
        const LengthValue length = parseLength(valueKeyword(id));
        if (length.unit != LengthUnit::SizeKeyword) continue;
        const std::int16_t step = fontSizeStep(length.keyword);
        out << "| " << code(valueKeyword(id)) << " | " << step << " | " << keywordFontSize(step) << " |\n";
    }
    out << '\n';
}

void writeNumbers(std::ostream& out) {
    const std::int16_t number = firstPropertyAccepting(ValueSyntax::Number, false);
    const std::int16_t integer = firstPropertyAccepting(ValueSyntax::Integer, true);
    const std::int16_t digits = firstPropertyAccepting(ValueSyntax::Digits, false);
    out << "## Numbers\n\n"
           "A number ("
        << code(propertyName(number)) << "), an integer (" << code(propertyName(integer))
        << ", besides its keyword) and digits (" << code(propertyName(digits))
        << ") are tested as they are written:\n\n| text | a number | an integer | digits |\n|---|---|---|---|\n";
    for (const std::string_view text : {"3", "-3", "0.5", ".5", "5.", "- 2", "1.2.3", "1e3", "2.5", "50%"}) {
        out << "| " << code(text) << " | " << yesNo(isValidValue(number, text)) << " | "
            << yesNo(isValidValue(integer, text)) << " | " << yesNo(isValidValue(digits, text)) << " |\n";
    }
    out << '\n';
}

std::string colorRefText(std::uint32_t colorRef) { return hostblock::colorText(colorRef); }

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
    for (std::size_t row = 0; row < (names.size() + 2) / 3; ++row) {
        out << '|';
        for (std::size_t column = 0; column < 3; ++column) {
            const std::size_t at = column * ((names.size() + 2) / 3) + row;
            if (at < names.size()) {
                out << ' ' << code(names[at].name) << " | " << code(names[at].value) << " |";
            } else {
                out << "  |  |";
            }
        }
        out << '\n';
    }
    out << "\nThe " << systemColorNames().size()
        << " system colour names, whose values are those of the system's colour scheme when the library\n"
           "is loaded (the `GetSysColor` index each one reads):\n\n";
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
        out << "| " << code(entry.family) << " | " << code(mapFontFamily(entry.family)) << " |\n";
    }
    out << '\n';
}

// ---------------------------------------------------------------- import

std::vector<std::string> importExamples(std::int16_t property) {
    const ValueAcceptance& acceptance = acceptanceOf(property);
    if (acceptance.syntax == ValueSyntax::AnyValue) {
        const std::vector<std::string_view> examples = anyValueExamples(propertyName(property));
        return std::vector<std::string>(examples.begin(), examples.end());
    }
    std::vector<std::string> values = keywordsOf(acceptance.keywords);
    for (const std::string_view value : syntaxExamples(acceptance.syntax)) values.emplace_back(value);
    return values;
}

// What must stand beside a border side's longhand for it to count: a
// side needs a width and a style.
std::string importContextOf(std::string_view property) {
    for (const std::string_view side : {"top", "right", "bottom", "left"}) {
        const std::string prefix = "border-" + std::string(side) + "-";
        if (!property.starts_with(prefix)) continue;
        const std::string_view part = property.substr(prefix.size());
        if (part == "width") return prefix + "style: solid";
        if (part == "style") return prefix + "width: 1pt";
        if (part == "color") return prefix + "width: 1pt; " + prefix + "style: solid";
    }
    return "";
}

std::string fieldValueText(const FieldLayout& field, const StyleRecordFields& fields) {
    return std::visit(
        [&field, &fields](auto member) -> std::string {
            const auto& value = fields.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                return "\"" + value + "\"";
            } else if constexpr (std::is_same_v<Value, std::u16string>) {
                return "\"" + narrow(value) + "\"";
            } else {
                const std::string_view name = field.name;
                if (name.ends_with("Color")) return colorRefText(static_cast<std::uint32_t>(value));
                if (name.ends_with("Flags")) return hex(static_cast<std::uint32_t>(value), 4);
                if (name.ends_with("Mask")) return hex(static_cast<std::uint32_t>(value), 8);
                if (name == "bulletChar") return "U+" + hex(static_cast<std::uint32_t>(value), 4).substr(2);
                if (name == "lineSpacing" && (value & 0x8000) != 0) {
                    return hex(static_cast<std::uint32_t>(value), 4) + " (exactly " + std::to_string(value & 0x7FFF) +
                           ")";
                }
                return std::to_string(value);
            }
        },
        field.member);
}

bool isMaskField(const FieldLayout& field) { return field.name == "charMask" || field.name == "paraMask"; }

bool isSizeField(const FieldLayout& field) { return field.name == "recordSize" || field.name == "nameBytes"; }

std::string attributeText(const AttributeFields& attribute) {
    std::string text = hostblock::attrTypeName(attribute.attrType) + " record (" + std::to_string(attribute.attrType);
    const std::string codeName = hostblock::attrCodeName(attribute.attrType, attribute.attrCode);
    if (!codeName.empty()) text += ", " + codeName + " " + std::to_string(attribute.attrCode);
    text += ")";
    if (attribute.valueType != AttributeRecord::ValueNone) {
        text += " " + hostblock::attrValueText(attribute.attrType, attribute.attrCode, attribute.attrValue);
    }
    if (attribute.attrSize == AttributeRecord::kSizeDisplayWithFrame) text += " with a frame";
    return text;
}

std::vector<std::string> frameItems(const FrameFields& frame) {
    static const char* const sides[] = {"left", "top", "right", "bottom"};
    std::vector<std::string> items;
    for (std::size_t side = 0; side < 4; ++side) {
        items.push_back(std::string("frame border ") + sides[side] + " " + std::to_string(frame.borderWidths[side]));
        items.push_back(std::string("frame padding ") + sides[side] + " " + std::to_string(frame.padding[side]));
        items.push_back(std::string("frame border colour ") + sides[side] + " " +
                        colorRefText(frame.borderColors[side]));
    }
    items.push_back("frame background " + colorRefText(frame.frameBackColor));
    items.push_back("frame verticalAlign " + std::to_string(frame.verticalAlign));
    return items;
}

// What `probe` has that `base` has not: fields that differ, mask bits
// added, attribute records and frame values that are new.
std::vector<std::string> recordDifference(const ImportedRecord& probe, const ImportedRecord& base) {
    std::vector<std::string> items;
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (isSizeField(field) || isMaskField(field)) continue;
        const std::string value = fieldValueText(field, probe.fields);
        if (value != fieldValueText(field, base.fields)) items.push_back(std::string(field.name) + " " + value);
    }
    for (const auto& [name, now, before] : {std::tuple{"charMask", probe.fields.charMask, base.fields.charMask},
                                            std::tuple{"paraMask", probe.fields.paraMask, base.fields.paraMask}}) {
        if ((now & ~before) != 0) items.push_back(std::string(name) + " +" + hex(now & ~before, 0));
        if ((before & ~now) != 0) items.push_back(std::string(name) + " without " + hex(before & ~now, 0));
    }
    std::multiset<std::string> baseAttributes;
    for (const AttributeFields& attribute : base.attributes) baseAttributes.insert(attributeText(attribute));
    for (const AttributeFields& attribute : probe.attributes) {
        const std::string text = attributeText(attribute);
        const auto found = baseAttributes.find(text);
        if (found != baseAttributes.end()) {
            baseAttributes.erase(found);
        } else {
            items.push_back(text);
        }
    }
    if (probe.frame) {
        const std::vector<std::string> before = frameItems(base.frame ? *base.frame : frameImportDefaults());
        for (const std::string& item : frameItems(*probe.frame)) {
            if (std::find(before.begin(), before.end(), item) == before.end()) items.push_back(item);
        }
        const std::uint32_t added = probe.frame->frameMask & ~(base.frame ? base.frame->frameMask : 0);
        if (added != 0) items.push_back("frameMask +" + hex(added, 0));
    }
    for (std::string& item : items) item = code(item);
    return items;
}

ImportedRecord imported(const std::string& block) {
    const std::optional<ImportedRecord> record = importFirstRecord("p { " + block + " }");
    if (!record) throw std::runtime_error("no record for: " + block);
    return *record;
}

// A declaration that import does not use, so that the record of a style
// declaring only it holds what every converted record holds.
constexpr std::string_view kNeutralDeclaration = "quotes: none";

void writeImportBaseline(std::ostream& out, const ImportedRecord& base) {
    out << "## What import keeps\n\n"
           "Each distinct selector becomes one style record. What a declaration puts into the record is\n"
           "shown as the difference from the record of a style that declares nothing import uses (" +
               code(kNeutralDeclaration) + "), which holds:\n\n";
    std::vector<std::string> items;
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (isSizeField(field)) continue;
        const StyleRecordFields zero{};
        const std::string value = fieldValueText(field, base.fields);
        if (value != fieldValueText(field, zero)) items.push_back(code(std::string(field.name) + " " + value));
    }
    for (const AttributeFields& attribute : base.attributes) items.push_back(code(attributeText(attribute)));
    out << orNothing(items, ", ")
        << ".\n\n"
           "Field names are those of the style record (docs/host-data.md); lengths are in twips, colours\n"
           "#RRGGBB. Declarations of the same property in one style: the last one wins. A border side\n"
           "needs a width and a style, so its longhands are shown beside the other two.\n\n";
}

std::string joinedDeclarations(const std::vector<std::string>& declarations) { return joined(declarations, "; "); }

struct ImportTable {
    std::string context;                                    // the declarations beside the property's own
    std::vector<std::pair<std::string, std::string>> rows;  // value, what the record gets
    bool anything = false;
};

// What each example value of `property` adds to a record that holds the
// `context` (also without it, when the context is empty).
ImportTable importTable(std::int16_t property, const std::vector<std::string>& context, const ImportedRecord& neutral) {
    const std::string name = propertyName(property);
    ImportTable table;
    table.context = joinedDeclarations(context);
    const ImportedRecord base = context.empty() ? neutral : imported(table.context);
    for (const std::string& value : importExamples(property)) {
        std::vector<std::string> declarations = context;
        declarations.push_back(name + ": " + std::string(value));
        const std::vector<std::string> difference = recordDifference(imported(joinedDeclarations(declarations)), base);
        table.anything = table.anything || !difference.empty();
        table.rows.emplace_back(code(value), orNothing(difference));
    }
    return table;
}

// The records that a display keyword makes differ in kind and frame, and
// some properties count only in a frame, or only without one: each
// property is also imported beside these, and shown so where that differs.
const std::vector<std::string>& displayVariants() {
    static const std::vector<std::string> variants = {"display: block", "display: table-cell"};
    return variants;
}

void writeImport(std::ostream& out) {
    const ImportedRecord neutral = imported(std::string(kNeutralDeclaration));
    writeImportBaseline(out, neutral);
    std::vector<std::string> unused;
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        if (acceptance.syntax == ValueSyntax::Nothing && acceptance.keywords.empty()) continue;
        const std::string name = propertyName(id);
        std::vector<std::string> context;
        if (const std::string companion = importContextOf(name); !companion.empty()) context.push_back(companion);
        std::vector<ImportTable> tables = {importTable(id, context, neutral)};
        if (id != Property::Display) {
            for (const std::string& variant : displayVariants()) {
                std::vector<std::string> withVariant = {variant};
                withVariant.insert(withVariant.end(), context.begin(), context.end());
                ImportTable table = importTable(id, withVariant, neutral);
                if (table.rows != tables.front().rows) tables.push_back(std::move(table));
            }
        }
        const bool anything =
            std::any_of(tables.begin(), tables.end(), [](const ImportTable& t) { return t.anything; });
        if (!anything) {
            unused.push_back(code(name));
            continue;
        }
        out << "### " << code(name) << "\n\n";
        for (const ImportTable& table : tables) {
            if (!table.context.empty()) out << "Beside " << code(table.context) << ":\n\n";
            out << "| value | the record gets |\n|---|---|\n";
            for (const auto& [value, record] : table.rows) out << "| " << value << " | " << record << " |\n";
            out << '\n';
        }
    }
    out << "### Kept by the reader, not used by import\n\n" << joined(unused, ", ") << ".\n\n";
}

// ---------------------------------------------------------------- export

// Fields changed for one example; a text for the face names.
struct FieldValue {
    std::string_view field;
    std::int64_t number = 0;
    std::u16string_view text = {};
};

using ExportExample = std::vector<FieldValue>;

const std::vector<ExportExample>& exportExamples() {
    static const std::vector<ExportExample> examples = {
        {{"fontSize", -240}},
        {{"fontSize", -300}},
        {{"fontWeight", 700}},
        {{"fontWeight", 400}},
        {{"fontWeight", 600}},
        {{"italic", 1}},
        {{"underline", 1}},
        {{"strikeOut", 1}},
        {{"underline", 1}, {"strikeOut", 1}},
        {{"faceName", 0, u"Arial"}},
        {{"faceNameW", 0, u"Arial"}},
        {{"textColor", 0x0000FF}},
        {{"backColor", 0x00FF00}},
        {{"paraFlags", 0x4000}},
        {{"paraFlags", 0x8000}},
        {{"paraFlags", 0xC000}},
        {{"paraFlags", 0x1}},
        {{"paraFlags", 0x8}},
        {{"paraFlags", 0x10}},
        {{"paraFlags", 0x20}},
        {{"paraFlags", 0x40}},
        {{"paraFlags", 0x80}},
        {{"leftIndent", 360}},
        {{"rightIndent", 360}},
        {{"firstIndent", 360}},
        {{"firstIndent", -360}},
        {{"firstIndent", -360}, {"listType", 3}},
        {{"spaceBefore", 120}},
        {{"spaceAfter", 120}},
        {{"lineSpacing", 150}},
        {{"lineSpacing", 100}},
        {{"lineSpacing", 0x8000 | 240}},
        {{"borderFlags", 0x020F}, {"borderWidth", 20}, {"borderSpace", 30}, {"borderColor", 0x0000FF}},
        {{"borderFlags", 0x004C}, {"borderWidth", 60}},
        {{"borderFlags", 0x0005}, {"borderWidth", 15}, {"borderSpace", 30}},
        {{"borderFlags", 0x0200}, {"paraBackColor", 0xEEEEEE}},
        {{"listType", 1}},
        {{"listType", 2}, {"bulletChar", 0x25E6}},
        {{"listType", 2}, {"bulletChar", 0x25AA}},
        {{"listType", 3}},
        {{"listType", 4}},
        {{"listType", 5}},
        {{"listType", 6}},
        {{"listType", 7}},
        {{"listStart", 5}},
        {{"listField216", 32}},
        {{"listField217", 1}},
        {{"listField219", 1}},
        {{"listField221", 1}},
        {{"listField223", 32}},
        {{"listField226", 0xFFFF}},
        {{"paraMask", 0xFFFFFFFF}},
    };
    return examples;
}

// Fields that no example changes, and why.
const std::map<std::string_view, std::string_view>& fieldsNotChanged() {
    static const std::map<std::string_view, std::string_view> fields = {
        {"recordSize", "the record's size"},
        {"nameBytes", "the name's length"},
        {"kind", "the two columns"},
        {"parentIndex", "the style it is based on; export leaves out what a style shares with it"},
        {"charMask", "set in the character style for each field changed"},
    };
    return fields;
}

const FieldLayout& layoutOf(std::string_view name) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (field.name == name) return field;
    }
    throw std::runtime_error("no field " + std::string(name));
}

void setField(StyleFields& style, const FieldValue& value) {
    std::visit(
        [&](auto member) {
            auto& target = style.*member;
            using Value = std::remove_cvref_t<decltype(target)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                target = narrow(value.text);
            } else if constexpr (std::is_same_v<Value, std::u16string>) {
                target = std::u16string(value.text);
            } else {
                target = static_cast<Value>(value.number);
            }
        },
        layoutOf(value.field).member);
}

std::string exampleText(const ExportExample& example) {
    std::vector<std::string> parts;
    for (const FieldValue& value : example) {
        StyleFields style;
        setField(style, value);
        parts.push_back(code(std::string(value.field) + " " + fieldValueText(layoutOf(value.field), style)));
    }
    return joined(parts, ", ");
}

// Declarations of `probe` that `base` lacks, then the properties of `base`
// that `probe` has no declaration of.
std::string declarationDifference(const std::vector<std::string>& probe, const std::vector<std::string>& base) {
    std::vector<std::string> items;
    for (const std::string& declaration : probe) {
        if (std::find(base.begin(), base.end(), declaration) == base.end()) items.push_back(code(declaration));
    }
    for (const std::string& declaration : base) {
        const std::string property = declaration.substr(0, declaration.find(':'));
        const bool kept = std::any_of(probe.begin(), probe.end(), [&property](const std::string& d) {
            return d.substr(0, d.find(':')) == property;
        });
        if (!kept) items.push_back("no " + code(property));
    }
    return orNothing(items);
}

StyleFields paragraphStyle() {
    StyleFields style;
    style.name = u"p";
    return style;
}

StyleFields characterStyle() {
    StyleFields style;
    style.name = u"em";
    style.kind = StyleRecord::KindCharacter;
    return style;
}

void checkExamplesCoverTheLayout() {
    for (const FieldLayout& field : kStyleRecordLayout) {
        const bool changed = std::any_of(exportExamples().begin(), exportExamples().end(), [&](const auto& e) {
            return std::any_of(e.begin(), e.end(), [&](const FieldValue& v) { return v.field == field.name; });
        });
        if (!changed && !fieldsNotChanged().contains(field.name)) {
            throw std::runtime_error("give the field " + std::string(field.name) + " an export example");
        }
    }
}

void writeExport(std::ostream& out) {
    checkExamplesCoverTheLayout();
    const std::vector<std::string> paragraphBase = exportDeclarations(paragraphStyle());
    std::vector<std::string> baseItems;
    for (const std::string& declaration : paragraphBase) baseItems.push_back(code(declaration));
    const std::vector<std::string> characterBase = exportDeclarations(characterStyle());

    StyleFields body = paragraphStyle();
    body.name = u"BODY";

    out << "## What export writes back\n\n"
           "Export writes one rule for each paragraph and character style, named by the style (a blank\n"
           "becomes `_`). A paragraph style whose fields hold what import starts a record with (the record\n"
           "of "
        << code(kNeutralDeclaration) << " above) is written as:\n\n"
        << joined(baseItems, ", ")
        << ".\n\n"
           "A character style writes only the character fields that its `charMask` marks, so with a mask\n"
           "of 0 it writes "
        << (characterBase.empty() ? "no rule at all" : orNothing(characterBase))
        << ". "
           "A paragraph style named `body` (any letter case) differs from that: "
        << declarationDifference(exportDeclarations(body), paragraphBase)
        << ".\n\n"
           "Each row changes these fields of the record and shows what changes in the rule: for the\n"
           "paragraph style, the declarations it gains or changes and the ones it loses; for the character\n"
           "style (with the fields' `charMask` bits set), its whole rule.\n\n"
           "| fields | paragraph style | character style |\n|---|---|---|\n";
    for (const ExportExample& example : exportExamples()) {
        StyleFields paragraph = paragraphStyle();
        StyleFields character = characterStyle();
        for (const FieldValue& value : example) {
            setField(paragraph, value);
            setField(character, value);
            const MaskBits mask = layoutOf(value.field).mask;
            if (mask.word == MaskWord::CharMask) character.charMask |= mask.bits;
        }
        std::vector<std::string> characterDeclarations;
        for (const std::string& d : exportDeclarations(character)) characterDeclarations.push_back(code(d));
        out << "| " << exampleText(example) << " | "
            << declarationDifference(exportDeclarations(paragraph), paragraphBase) << " | "
            << orNothing(characterDeclarations) << " |\n";
    }
    out << "\nFields not changed above: ";
    std::vector<std::string> notChanged;
    for (const auto& [field, why] : fieldsNotChanged())
        notChanged.push_back(code(field) + " (" + std::string(why) + ")");
    out << joined(notChanged, "; ") << ".\n";
}

// ---------------------------------------------------------------- document

std::string reference() {
    std::ostringstream out;
    out << "# The CSS the filter reads and writes\n\n"
           "<!-- Generated by css_support_doc (tools/css_support) from the filter's own tables and from what\n"
           "     the filter does with the examples there. Do not edit: change the code or the examples and run\n"
           "     `cmake --build build --target css_support_doc_update`. The test docs.CssSupportIsCurrent\n"
           "     fails while this file differs from what the filter gives. -->\n\n"
           "Every property the filter knows, the values each accepts, what import keeps of a declaration in\n"
           "the host's style records and what export writes back, and the lengths, numbers, colours and font\n"
           "families it reads. How a style sheet is read (rules, selectors, at-rules) is in\n"
           "[reading-css.md](reading-css.md); the records themselves in [host-data.md](host-data.md).\n\n";
    writeProperties(out);
    writeShorthands(out);
    writeLengths(out);
    writeNumbers(out);
    writeColours(out);
    writeFonts(out);
    writeImport(out);
    writeExport(out);
    return out.str();
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace
}  // namespace cssfilter::css_support

int main(int argc, char** argv) {
    using namespace cssfilter::css_support;
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 2 && args[0] == "--check") {
            if (fileText(args[1]) == reference()) return 0;
            std::cerr << args[1] << " is not what the filter gives: regenerate it with the target "
                      << "css_support_doc_update\n";
            return 1;
        }
        if (args.size() != 1) {
            std::cerr << "usage: css_support_doc OUT | css_support_doc --check FILE\n";
            return 2;
        }
        std::ofstream out(args[0], std::ios::binary);
        out << reference();
        return out ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "css_support_doc: " << e.what() << '\n';
        return 1;
    }
}
