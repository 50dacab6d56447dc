// What import keeps: each example imported as one rule and its record
// compared, field by field of kStyleRecordLayout, with a record that holds
// nothing of it.
#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

#include "reader/keywords.h"
#include "tools/css_support/examples.h"
#include "tools/css_support/filter_probes.h"
#include "tools/css_support/reference_text.h"
#include "tools/css_support/sections.h"
#include "tools/hostblock/attribute_names.h"

namespace cssfilter::css_support {
namespace {

// The mask words are compared bit by bit in recordDifference, so they are kept out of its plain
// comparison of field values.
bool isMaskField(const FieldLayout& field) { return field.name == "charMask" || field.name == "paraMask"; }

// These two follow from the length of the name and of the attribute records, so they would repeat
// a difference that is already shown by its cause.
bool isSizeField(const FieldLayout& field) { return field.name == "recordSize" || field.name == "nameBytes"; }

// The text serves both as output and as the key by which recordDifference matches attribute
// records. Two records with equal text count as the same, so anything that should show up as a
// difference has to appear in it.
std::string attributeText(const AttributeFields& attribute) {
    std::string text = hostblock::attrTypeName(attribute.attrType) + " record (" + std::to_string(attribute.attrType);
    const std::string codeName = hostblock::attrCodeName(attribute.attrType, attribute.attrCode);
    if (!codeName.empty()) text += ", " + codeName + " " + std::to_string(attribute.attrCode);
    text += ")";
    if (attribute.valueType != AttributeRecord::ValueNone) {
        text += " " + hostblock::attrValueText(attribute.attrType, attribute.attrCode, attribute.attrValue);
    }
    // Keeps a display record with a frame distinct from one of the same display value without it.
    if (attribute.attrSize == AttributeRecord::kSizeDisplayWithFrame) text += " with a frame";
    return text;
}

// The side names follow the index order of the frame's arrays. Each item carries its side and
// kind, because the items are later looked up by whole text: a bare "20" on the left would
// otherwise match a "20" on the right.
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
        // Left out here, since sizes are not reported and masks come below.
        if (isSizeField(field) || isMaskField(field)) continue;
        const std::string value = fieldValueText(field, probe.fields);
        if (value != fieldValueText(field, base.fields)) items.push_back(std::string(field.name) + " " + value);
    }
    for (const auto& [name, now, before] : {std::tuple{"charMask", probe.fields.charMask, base.fields.charMask},
                                            std::tuple{"paraMask", probe.fields.paraMask, base.fields.paraMask}}) {
        // Gained and lost bits are listed apart. With 0x3 before and 0x6 now, bit 0x4 is reported
        // as added and bit 0x1 as missing, while the shared 0x2 is not mentioned.
        if ((now & ~before) != 0) items.push_back(std::string(name) + " +" + hex(now & ~before, 0));
        if ((before & ~now) != 0) items.push_back(std::string(name) + " without " + hex(before & ~now, 0));
    }
    // A multiset, so that equal records are matched one for one. If the base has one and the probe
    // two of the same text, the first uses up the entry and the second is listed as new. Records
    // that only the base has are not reported.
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
        // A base without a frame is measured against the frame defaults of import. A frame that
        // exists merely because the probe set one padding then shows that padding, not all of its
        // default values.
        const std::vector<std::string> before = frameItems(base.frame ? *base.frame : frameImportDefaults());
        for (const std::string& item : frameItems(*probe.frame)) {
            if (std::find(before.begin(), before.end(), item) == before.end()) items.push_back(item);
        }
        // Without a base frame the mask is compared with 0, so all its set bits count as added.
        // Bits that the probe lost are not listed.
        const std::uint32_t added = probe.frame->frameMask & ~(base.frame ? base.frame->frameMask : 0);
        if (added != 0) items.push_back("frameMask +" + hex(added, 0));
    }
    for (std::string& item : items) item = code(item);
    return items;
}

// The selector is the same for probes and bases, so the style's name never makes a difference
// between them. An example that yields no record throws, as an empty row would wrongly say that
// the value has no effect.
ImportedRecord imported(const std::string& block) {
    const std::optional<ImportedRecord> record = importFirstRecord("p { " + block + " }");
    if (!record) throw std::runtime_error("no record for: " + block);
    return *record;
}

void writeImportBaseline(std::ostream& out, const ImportedRecord& base) {
    out << "## What import keeps\n\n"
           "Each distinct selector becomes one style record. What a declaration puts into the record is\n"
           "shown as the difference from the record of a style that declares nothing import uses (" +
               code(kNeutralDeclaration) + "), which holds:\n\n";
    std::vector<std::string> items;
    for (const FieldLayout& field : kStyleRecordLayout) {
        // The masks are kept in this list, unlike in recordDifference: here their whole value is
        // part of what the record starts with.
        if (isSizeField(field)) continue;
        const StyleRecordFields zero{};
        const std::string value = fieldValueText(field, base.fields);
        // Fields that read the same as in a value-initialised record are left out, which keeps the
        // list to what import sets by itself.
        if (value != fieldValueText(field, zero)) items.push_back(code(std::string(field.name) + " " + value));
    }
    for (const AttributeFields& attribute : base.attributes) items.push_back(code(attributeText(attribute)));
    out << orNothing(items, ", ")
        << ".\n\n"
           "Field names are those of the style record ([host-data.md](host-data.md)); lengths are in\n"
           "twips, colours #RRGGBB; `frame` values are those of the frame record that a table-like display\n"
           "or a box property (borders, padding, vertical alignment) gives the style. Of several\n"
           "declarations of one property in a style, the last one counts. A border side needs a width and a\n"
           "style, so its longhands are shown beside the other two; where a property gives something else\n"
           "beside `display: block` (no frame) or `display: table-cell` (a frame), a further table shows it.\n\n";
}

std::string joinedDeclarations(const std::vector<std::string>& declarations) { return joined(declarations, "; "); }

struct ImportTable {
    std::string context;                                    // the declarations beside the property's own
    // Finished table cells, not raw values: writeImport compares these rows to decide whether a
    // display variant deserves a table of its own.
    std::vector<std::pair<std::string, std::string>> rows;  // value, what the record gets
    // True once a value has changed the record, which decides between a section and the list of
    // unused properties.
    bool anything = false;
};

// What each example value of `property` adds to a record that holds the
// `context` (also without it, when the context is empty).
ImportTable importTable(std::int16_t property, const std::vector<std::string>& context, const ImportedRecord& neutral) {
    const std::string name = propertyName(property);
    ImportTable table;
    table.context = joinedDeclarations(context);
    // The context is imported alone as the base, so its own effects cancel out. For "color: red"
    // beside "display: block", the base is the record of "display: block" and the row shows just
    // what the colour adds.
    const ImportedRecord base = context.empty() ? neutral : imported(table.context);
    for (const std::string& value : importExamples(property)) {
        std::vector<std::string> declarations = context;
        // The tried declaration goes last, because the last of several declarations of one
        // property counts.
        declarations.push_back(name + ": " + std::string(value));
        const std::vector<std::string> difference = recordDifference(imported(joinedDeclarations(declarations)), base);
        table.anything = table.anything || !difference.empty();
        table.rows.emplace_back(code(value), orNothing(difference));
    }
    return table;
}

}  // namespace

void writeImport(std::ostream& out) {
    // Imported once and shared as the base of the tables that have no context.
    const ImportedRecord neutral = imported(std::string(kNeutralDeclaration));
    writeImportBaseline(out, neutral);
    std::vector<std::string> unused;
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        // Shorthands and dropped properties accept no value of their own, so there is nothing to
        // import for them here.
        if (acceptance.syntax == ValueSyntax::Nothing && acceptance.keywords.empty()) continue;
        const std::string name = propertyName(id);
        std::vector<std::string> context;
        if (const std::string companion = importContextOf(name); !companion.empty()) context.push_back(companion);
        std::vector<ImportTable> tables = {importTable(id, context, neutral)};
        // For display itself a variant would be a second declaration of the same property, and the
        // tried value would simply override it.
        if (id != Property::Display) {
            for (const std::string& variant : displayVariants()) {
                std::vector<std::string> withVariant = {variant};
                withVariant.insert(withVariant.end(), context.begin(), context.end());
                ImportTable table = importTable(id, withVariant, neutral);
                // Compared with the first table alone: a variant with the same rows is left out,
                // but two variants that differ from the first in the same way both get a table.
                if (table.rows != tables.front().rows) tables.push_back(std::move(table));
            }
        }
        // All the tables count, not just the first, so a property that has an effect only beside a
        // certain display still gets its section.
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
    // Comes last because the list is complete only after the loop has been through all the ids.
    out << "### Kept by the reader, not used by import\n\n" << joined(unused, ", ") << ".\n\n";
}

}  // namespace cssfilter::css_support
