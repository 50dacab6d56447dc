/*
 * Renders a decoded block as indented plain text: a headline, the header fields, the container's
 * own entries, then the styles and the notes. The helpers append to one shared stream, so the
 * order of calls is the order of the output, and the indent is handed down as a string. Nothing is
 * decoded here; field texts arrive finished in `readable`, and fieldLine alone decides how they
 * line up.
 */
#include "tools/hostblock/dump_text.h"

#include <sstream>
#include <string>
#include <string_view>

#include "tools/hostblock/record_units.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

constexpr std::size_t kNameColumn = 16;

void fieldLine(std::ostringstream& out, const std::string& indent, const DecodedField& field) {
    out << indent << field.name;
    // A name that fills the column still gets one blank, so that it does not run into its value: a
    // 4-character name gets 12 blanks, one of 16 or more gets 1.
    const std::size_t pad = field.name.size() < kNameColumn ? kNameColumn - field.name.size() : 1;
    out << std::string(pad, ' ') << field.readable << '\n';
}

void fieldLines(std::ostringstream& out, const std::string& indent, const std::vector<DecodedField>& fields) {
    for (const DecodedField& field : fields) fieldLine(out, indent, field);
}

std::string attributeSummary(const DecodedAttribute& a) {
    std::ostringstream details;
    details << "type " << a.attrType << ", code " << a.attrCode;
    // The code name explains the value, so it is left out when the attribute has none.
    if (!a.codeName.empty() && a.attrValue) details << ' ' << a.codeName;
    if (a.attrValue) details << ", value " << *a.attrValue;
    details << "; " << a.attrSize << " bytes at byte " << a.offset;
    if (a.extraBytes != 0) details << ", " << a.extraBytes << " of them unused";
    return details.str();
}

void attributeLines(std::ostringstream& out, const DecodedAttribute& a) {
    std::ostringstream readable;
    readable << (a.readable.empty() ? std::string_view("-") : std::string_view(a.readable)) << "  ("
             << attributeSummary(a) << ')';
    // Packed as a temporary field so that fieldLine aligns it like the others; the zero value is
    // not printed, since fieldLine reads only the name and the text.
    const DecodedField line{a.typeName, a.offset, std::int64_t{0}, readable.str()};
    fieldLine(out, "    ", line);
    if (a.frame) {
        out << "      frame at byte " << a.frame->offset << '\n';
        fieldLines(out, "        ", a.frame->fields);
    }
}

void styleLines(std::ostringstream& out, const DecodedStyle& style) {
    out << "\nstyle " << style.index << " " << quoted(style.name) << ": " << kindText(style.kind) << ", "
        << style.recordSize << " bytes at byte " << style.offset << '\n';
    fieldLines(out, "  ", style.fields);
    if (style.attributes.empty()) return;
    out << "  attributes\n";
    for (const DecodedAttribute& a : style.attributes) attributeLines(out, a);
}

void containerLines(std::ostringstream& out, const DecodedBlock& block) {
    // Spaced by hand to match fieldLine's column.
    out << "  layout          " << block.layout << (block.layout == 'A' ? " (leading entries)" : " (sections)") << '\n';
    for (const DecodedItem& item : block.items) {
        out << "  " << item.what << " at byte " << item.offset << '\n';
        fieldLines(out, "    ", item.fields);
    }
    if (block.styleTableOffset) {
        out << "  style table at byte " << *block.styleTableOffset << '\n';
        fieldLines(out, "    ", block.styleTable);
    }
}

}  // namespace

std::string dumpText(const DecodedBlock& block) {
    std::ostringstream out;
    out << hostDataKindName(block.kind) << ", " << block.dataBytes << " bytes\n";
    fieldLines(out, "  ", block.header);
    // containerLines prints the layout without a test of its own, so it runs only once the header
    // has yielded fields.
    if (block.kind == HostDataKind::ExportContainer && !block.header.empty()) containerLines(out, block);
    for (const DecodedStyle& style : block.styles) styleLines(out, style);
    if (!block.notes.empty()) out << '\n';
    for (const std::string& note : block.notes) out << "note: " << note << '\n';
    return out.str();
}

std::string errorText(const DecodedBlock& block) { return block.error ? block.error->what() : std::string(); }

}  // namespace cssfilter::hostblock
