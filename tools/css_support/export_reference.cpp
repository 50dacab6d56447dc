// What export writes back: records with a few fields changed, exported
// and their rules compared with that of a record of the import's defaults.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "reader/keywords.h"
#include "support/host_block_builder.h"
#include "tools/css_support/examples.h"
#include "tools/css_support/filter_probes.h"
#include "tools/css_support/reference_text.h"
#include "tools/css_support/sections.h"

namespace cssfilter::css_support {
namespace {

using test_support::StyleFields;

// Looks a field up by its exact name, one layout entry after another. An unknown name throws, so a
// misspelt field in an example stops the run and is not silently skipped.
const FieldLayout& layoutOf(std::string_view name) {
    for (const FieldLayout& field : kStyleRecordLayout) {
        if (field.name == name) return field;
    }
    throw std::runtime_error("no field " + std::string(name));
}

// Writes one example value into a record. The layout entry holds a pointer to member in a variant,
// and the visit picks the branch that fits that member's type, so examples can name fields of
// different types by text alone.
void setField(StyleFields& style, const FieldValue& value) {
    std::visit(
        [&](auto member) {
            // decltype(target) is a reference type, so it is stripped first. With the reference
            // left on, neither string test below would match and a string member would end up in
            // the numeric cast.
            auto& target = style.*member;
            using Value = std::remove_cvref_t<decltype(target)>;
            if constexpr (std::is_same_v<Value, std::string>) {
                target = narrow(value.text);
            } else if constexpr (std::is_same_v<Value, std::u16string>) {
                target = std::u16string(value.text);
            } else {
                // The number is cast to the member's own type, so a value too large for a narrow
                // integer member is cut to that member's width.
                target = static_cast<Value>(value.number);
            }
        },
        layoutOf(value.field).member);
}

std::string exampleText(const ExportExample& example) {
    std::vector<std::string> parts;
    for (const FieldValue& value : example) {
        // A fresh record for each value, read back through the layout: the text shows what the
        // field holds after the conversion in setField, not the number as the example wrote it.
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
        // Whole declarations are compared, so a changed value counts as new. With "color: red" in
        // the base and "color: blue" in the probe, the result lists "color: blue" and, as the
        // property is still there, no loss.
        if (std::find(base.begin(), base.end(), declaration) == base.end()) items.push_back(code(declaration));
    }
    for (const std::string& declaration : base) {
        const std::string property = declaration.substr(0, declaration.find(':'));
        const bool kept = std::any_of(probe.begin(), probe.end(), [&property](const std::string& d) {
            return d.substr(0, d.find(':')) == property;
        });
        // A loss is reported by property name alone: a base "margin: 0" with no margin declaration
        // in the probe gives "no margin".
        if (!kept) items.push_back("no " + code(property));
    }
    return orNothing(items);
}

// The starting point for the paragraph column. Kind and the remaining fields stay as StyleFields
// initialises them, and the name is one that does not trigger the different treatment of body.
StyleFields paragraphStyle() {
    StyleFields style;
    style.name = u"p";
    return style;
}

// The same for the character column. No mask bits are set here; exported() adds them for the
// fields an example changes.
StyleFields characterStyle() {
    StyleFields style;
    style.name = u"em";
    style.kind = StyleRecord::KindCharacter;
    return style;
}

// Ties the examples to the record layout: a field must be named in at least one example or be
// listed with a reason in fieldsNotChanged(). A field added to the layout without either makes the
// generator throw.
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

// What one example's record exports as, as a paragraph style and as a
// character style with the changed fields' charMask bits.
struct ExportedExample {
    std::vector<std::string> paragraph;
    std::vector<std::string> character;
};

ExportedExample exported(const ExportExample& example) {
    StyleFields paragraph = paragraphStyle();
    StyleFields character = characterStyle();
    // Both records get the same values in the order of the example. A value for charMask itself
    // replaces the bits collected before it, so it has to stand ahead of the fields whose bits
    // should survive.
    for (const FieldValue& value : example) {
        setField(paragraph, value);
        setField(character, value);
        const MaskBits mask = layoutOf(value.field).mask;
        // Fields whose mask lies in another word leave charMask as it is.
        if (mask.word == MaskWord::CharMask) character.charMask |= mask.bits;
    }
    return {exportDeclarations(paragraph), exportDeclarations(character)};
}

// The properties of these declarations, in the order of their ids.
std::vector<std::string> propertiesOf(const std::vector<std::vector<std::string>>& rules) {
    // The set drops repeats and sorts by number, which gives the order of ids whatever order the
    // rules were exported in.
    std::set<std::int16_t> ids;
    for (const std::vector<std::string>& rule : rules) {
        for (const std::string& declaration : rule)
            ids.insert(propertyId(declaration.substr(0, declaration.find(':'))));
    }
    std::vector<std::string> names;
    for (const std::int16_t id : ids) names.push_back(code(propertyName(id)));
    return names;
}

void writeExportBaseline(std::ostream& out, const std::vector<std::string>& paragraphBase,
                         const std::vector<std::vector<std::string>>& allRules) {
    std::vector<std::string> baseItems;
    for (const std::string& declaration : paragraphBase) baseItems.push_back(code(declaration));
    // Exported afresh and not assumed, so the sentence below about a mask of 0 follows what the
    // filter really writes.
    const std::vector<std::string> characterBase = exportDeclarations(characterStyle());
    StyleFields body = paragraphStyle();
    // Upper case on purpose of the text below, which says that any letter case of the name works.
    body.name = u"BODY";

    out << "## What export writes back\n\n"
           "Export writes one rule for each paragraph and character style, named by the style (a blank\n"
           "becomes `_`). Across the examples below it writes these properties: "
        << joined(propertiesOf(allRules), ", ")
        << ".\n\nA paragraph style whose fields hold what import starts a record with (the record of "
        << code(kNeutralDeclaration) << " above) is written as:\n\n"
        << joined(baseItems, ", ")
        << ".\n\n"
           "A character style writes only the character fields that its `charMask` marks, so with a mask\n"
           "of 0 it writes "
        << (characterBase.empty() ? "no rule at all" : orNothing(characterBase))
        << ". A paragraph style named `body` (any letter case) differs from that: "
        << declarationDifference(exportDeclarations(body), paragraphBase) << ".\n\n";
}

}  // namespace

void writeExport(std::ostream& out) {
    // The check runs before any output. The examples are then all exported before the first
    // heading is written, because the opening section lists the properties found across them.
    checkExamplesCoverTheLayout();
    const std::vector<std::string> paragraphBase = exportDeclarations(paragraphStyle());
    std::vector<ExportedExample> rows;
    // Starts with the default rule, so properties that no example touches are still counted among
    // those written.
    std::vector<std::vector<std::string>> allRules = {paragraphBase};
    for (const ExportExample& example : exportExamples()) {
        rows.push_back(exported(example));
        allRules.push_back(rows.back().paragraph);
        allRules.push_back(rows.back().character);
    }
    writeExportBaseline(out, paragraphBase, allRules);

    out << "Each row changes these fields of the record and shows what changes in the rule: for the\n"
           "paragraph style, the declarations it gains or changes and the ones it loses; for the character\n"
           "style (with the fields' `charMask` bits set), its whole rule.\n\n"
           "| fields | paragraph style | character style |\n|---|---|---|\n";
    // rows and exportExamples() are parallel: the loop above pushed one row per example in the
    // same order, and the index is what pairs a row with its fields.
    for (std::size_t at = 0; at < rows.size(); ++at) {
        std::vector<std::string> character;
        for (const std::string& declaration : rows[at].character) character.push_back(code(declaration));
        out << "| " << exampleText(exportExamples()[at]) << " | "
            << declarationDifference(rows[at].paragraph, paragraphBase) << " | " << orNothing(character) << " |\n";
    }
    // The fields come from a map keyed by name, so this list is in alphabetical order.
    std::vector<std::string> notChanged;
    for (const auto& [field, why] : fieldsNotChanged())
        notChanged.push_back(code(field) + " (" + std::string(why) + ")");
    out << "\nFields not changed above: " << joined(notChanged, "; ") << ".\n";
}

}  // namespace cssfilter::css_support
