/*
 * Supplies sample CSS values and sample record field changes for exercising a CSS import and
 * export in both directions. For import, values come either from a fixed table keyed by property
 * or from what `acceptanceOf` says a property takes, so the second kind follows the reader's own
 * keyword and syntax data. Further helpers give the declarations that have to accompany a value
 * before it has an effect. For export, each example is a set of field changes, and a companion map
 * gives reasons for the fields left alone. The fixed tables are function-local statics, built on
 * first call and handed out by reference, so the functions can be called in any order.
 */
#include "tools/css_support/examples.h"

#include "reader/keywords.h"

namespace cssfilter::css_support {
namespace {

// Values to import for a property that takes every value, by property.
std::vector<std::string_view> anyValueExamples(std::string_view property) {
    // The views returned here point at string literals, so they stay valid after the vector is
    // gone. Names are matched exactly, and a property without its own line gets the single value
    // "none".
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
        // Neither case has samples of its own: Nothing leaves a property with just its keywords,
        // and AnyValue is answered by `importExamples` before it gets here. There is no default
        // label, so a new enumerator without a case would also yield an empty list.
        case ValueSyntax::Nothing:
        case ValueSyntax::AnyValue: break;
    }
    return {};
}

}  // namespace

const std::vector<ReaderExamples>& readerExamples() {
    // Box shorthands such as margin appear with one to four values because CSS deals them out
    // differently for each count: "10pt 20pt 30pt" means top 10pt, right and left 20pt, bottom
    // 30pt.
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
        // The loop variable has to remain a reference: the address returned is that of the element
        // in the static table, which lives until the program ends. A copy would leave the caller
        // with a dangling pointer.
        if (examples.property == property) return &examples;
    }
    // Null means the table has no entry for the property, as with "color", so callers must test
    // for it.
    return nullptr;
}

std::vector<std::string> keywordsOf(const KeywordSet& keywords) {
    std::vector<std::string> names;
    // Ids run from 1 up to and including the count, so 0 is never looked up, and names come out in
    // id order. The count must stay below 32767, or a 16-bit id could never exceed it and the loop
    // would not end.
    for (std::int16_t id = 1; id <= kValueKeywordCount; ++id) {
        if (keywords.contains(id)) names.emplace_back(valueKeyword(id));
    }
    return names;
}

std::vector<std::string> importExamples(std::int16_t property) {
    const ValueAcceptance& acceptance = acceptanceOf(property);
    // A property that takes every value has no keyword set worth listing, so this branch returns
    // early with hand-picked samples and ignores `acceptance.keywords`.
    if (acceptance.syntax == ValueSyntax::AnyValue) {
        const std::vector<std::string_view> examples = anyValueExamples(propertyName(property));
        return std::vector<std::string>(examples.begin(), examples.end());
    }
    // Keywords come first, then the syntax samples. A property with the lone keyword "auto" and
    // Length syntax gives "auto", "12pt", "16px" and so on; one with no keywords and syntax
    // Nothing gives an empty list.
    std::vector<std::string> values = keywordsOf(acceptance.keywords);
    for (const std::string_view value : syntaxExamples(acceptance.syntax)) values.emplace_back(value);
    return values;
}

// What must stand beside a border side's longhand for it to count: a
// side needs a width and a style.
std::string importContextOf(std::string_view property) {
    // The prefix ends in a hyphen, so "border-top" and "border-color" match no side and get an
    // empty context. For "border-top-color" the prefix is "border-top-", the part is "color", and
    // the result is "border-top-width: 1pt; border-top-style: solid".
    for (const std::string_view side : {"top", "right", "bottom", "left"}) {
        const std::string prefix = "border-" + std::string(side) + "-";
        if (!property.starts_with(prefix)) continue;
        const std::string_view part = property.substr(prefix.size());
        // Each branch names just the other longhands, never the one under test, so the context
        // can't override the sample value. The text has no trailing semicolon; a caller that
        // appends a declaration must add one.
        if (part == "width") return prefix + "style: solid";
        if (part == "style") return prefix + "width: 1pt";
        if (part == "color") return prefix + "width: 1pt; " + prefix + "style: solid";
    }
    return "";
}

// The records that a display keyword makes differ in kind and frame, and
// some properties count only in a frame, or only without one: each
// property is also imported beside these, and shown so where that differs.
const std::vector<std::string>& displayVariants() {
    static const std::vector<std::string> variants = {"display: block", "display: table-cell"};
    return variants;
}

const std::vector<ExportExample>& exportExamples() {
    // Each inner list is one example whose changes belong together. Some fields are tried alone
    // and combined, such as underline with strikeOut, or firstIndent -360 with and without a
    // listType. Flag values may join bits shown separately: 0xC000 is 0x4000 and 0x8000 together.
    // Text fields carry their string as a third member, with the number left at 0.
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
    // Keys are field names and values are the reasons. The keys must stay disjoint from the fields
    // used in `exportExamples`, so a field that gains an example there has to leave this map.
    static const std::map<std::string_view, std::string_view> fields = {
        {"recordSize", "the record's size"},
        {"nameBytes", "the name's length"},
        {"kind", "the two columns"},
        {"parentIndex", "the style it is based on; export leaves out what a style shares with it"},
        {"charMask", "set in the character style for each field changed"},
    };
    return fields;
}

}  // namespace cssfilter::css_support
