/*
 * Walks a block or an exported text from front to back and stops at the first broken rule, which
 * comes back as a description; an empty string means that no rule was broken. checkImporterBlock
 * chains through the records by their sizes and hands each one to checkRecord, which checks the
 * name, the fixed part and the attribute records before it compares the record's kind with them.
 * That order matters, because later steps read at offsets that earlier steps have bounded. The
 * export checks work on the finished text and know nothing of the records behind it.
 */
#include "fuzz/block_checks.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <sstream>

#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/importer_block.h"
#include "hostdata/style_record.h"

namespace cssfilter::fuzzing {
namespace {

namespace Rec = StyleRecord;
namespace Attr = AttributeRecord;

// Joins its arguments as a stream prints them, so numbers appear in decimal, mask values included.
template <typename... Parts>
std::string describe(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Byte ranges of the frame that nothing is written to.
struct Range {
    std::size_t offset;
    std::size_t length;
};
// Offsets count from the start of the frame, not of its attribute record: bytes 21 to 31 and 48 to
// 79.
constexpr std::array<Range, 2> kReservedFrameBytes{{{21, 11}, {48, 32}}};

// Bits 0 to 8 without 0x40; a record that sets 0x40 or a bit above 0x100 is reported.
constexpr std::uint32_t kKnownCharBits = 0x1BF;
// Bits 0 to 21 without 0x400.
constexpr std::uint32_t kKnownParaBits = 0x3FFBFF;
// Four bits each for border widths, padding and border colors, then 0x1000 for the background and
// 0x2000 for the vertical alignment.
constexpr std::uint32_t kKnownFrameBits = 0x3FFF;

// The bytes of the fixed part that no field of the layout covers.
constexpr std::array<bool, Rec::kFixedBytes> reservedBytes() {
    std::array<bool, Rec::kFixedBytes> reserved{};
    // Every byte starts as reserved and the layout table then clears the ones it covers, so a
    // field added to the table leaves the zero check without a change here.
    reserved.fill(true);
    for (const FieldLayout& field : kStyleRecordLayout) {
        for (std::size_t i = 0; i < field.width; ++i) reserved[field.offset + i] = false;
    }
    return reserved;
}

// The fixed part of a record that the importer started and never changed.
const std::array<std::uint8_t, Rec::kFixedBytes>& defaultFixedPart() {
    // Built on the first call and kept, since checkMasks asks for it once for every record.
    static const std::array<std::uint8_t, Rec::kFixedBytes> bytes = [] {
        std::array<std::uint8_t, Rec::kFixedBytes> fixed{};
        writeStyleRecordFields(importDefaults(), fixed);
        return fixed;
    }();
    return bytes;
}

// Does no bounds check of its own: offset + length must lie inside the bytes.
bool allZero(ConstBytes bytes, std::size_t offset, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[offset + i] != 0) return false;
    }
    return true;
}

// The record kind that a display code gives, per the importer's table.
int kindOfDisplayCode(std::uint32_t code) {
    switch (code) {
        case 6: return 2;
        case 7: case 11: case 12: case 16: case 19: case 23: return 1;
        case 8: case 9: case 10: case 13: case 14: case 15: case 17: case 18: case 20: case 21: case 22: return 0;
        // No stored kind can equal -1, so an unknown code never passes for a match in checkKind.
        default: return -1;
    }
}

// These four codes all give kind 1, but not every code of kind 1 may carry a frame: 7 and 23 may
// not.
bool isFrameDisplayCode(std::uint32_t code) { return code == 11 || code == 12 || code == 16 || code == 19; }

// Size, value type and the codes allowed for each attribute type.
std::string checkAttributeHead(const AttributeFields& a, std::uint32_t size) {
    const std::uint32_t type = a.attrType;
    const std::uint32_t code = a.attrCode;
    const std::uint32_t valueType = a.valueType;
    // Compares size first, then value type, then code, so a record with several faults is reported
    // by its size.
    auto expect = [&](std::uint32_t wantSize, std::uint32_t wantValueType, bool codeOk) -> std::string {
        if (size != wantSize) return describe("attribute type ", type, " has size ", size);
        if (valueType != wantValueType) return describe("attribute type ", type, " has value type ", valueType);
        if (!codeOk) return describe("attribute type ", type, " has code ", code);
        return {};
    };
    // The widest set of codes used with value type 3; types 2 and 12 leave out code 4, and types 4
    // to 7 take nothing else.
    const bool length = code == 1 || code == 4 || code == 5;
    switch (type) {
        case 1:
            // A display record has 16 bytes, or 100 with a frame. A frame code may also come in
            // the short form, while code 7 with size 100 is a fault. Any other size, such as 20,
            // is measured against 16 and reported by expect.
            if (size == 100 && !isFrameDisplayCode(code)) return describe("frame with display code ", code);
            return expect(size == 100 ? 100 : 16, 0, kindOfDisplayCode(code) >= 0);
        case 2: case 12: return expect(20, 3, code == 1 || code == 5);
        case 4: case 5: case 6: case 7: return expect(20, 3, code == 4);
        case 8: return expect(16, 0, code >= 25 && code <= 27);
        case 9: case 14: case 15: case 16: case 17: case 18: return expect(20, 3, length);
        case 13: return expect(16, 0, code >= 28 && code <= 31);
        case 19: return expect(16, 0, code == 33 || code == 34);
        case 20: case 21: return expect(16, 0, code >= 33 && code <= 37);
        case 22: return expect(20, 3, code == 0);
        case 23: case 24: return expect(17, 17, code == 0);
        case 25: return expect(16, 0, code == 0 || code == 38 || code == 39);
        // Types 3, 10 and 11 end here as well, although they lie inside the range of the known
        // ones.
        default: return describe("unknown attribute type ", type);
    }
}

std::string checkFrame(ConstBytes bytes) {
    for (const Range& r : kReservedFrameBytes) {
        if (!allZero(bytes, r.offset, r.length)) return describe("frame reserved bytes at ", r.offset);
    }
    const FrameFields frame = readFrameRecord(bytes, 0);
    const FrameFields defaults = frameImportDefaults();
    const std::uint32_t mask = frame.frameMask;
    if ((mask & ~kKnownFrameBits) != 0) return describe("unknown frameMask bits ", mask);
    // Each side has one bit in each of three groups of four. Side 2, for example, has 0x4 for its
    // width, 0x40 for its padding and 0x400 for its color. A set bit allows any value, the default
    // included; a clear bit demands the default.
    for (std::size_t side = 0; side < 4; ++side) {
        if ((mask & (0x1u << side)) == 0 && frame.borderWidths[side] != defaults.borderWidths[side]) {
            return describe("frame border width without its bit, side ", side);
        }
        if ((mask & (0x10u << side)) == 0 && frame.padding[side] != defaults.padding[side]) {
            return describe("frame padding without its bit, side ", side);
        }
        if ((mask & (0x100u << side)) == 0 && frame.borderColors[side] != defaults.borderColors[side]) {
            return describe("frame border color without its bit, side ", side);
        }
    }
    if ((mask & 0x1000) == 0 && frame.frameBackColor != defaults.frameBackColor) {
        return "frame background without its bit";
    }
    if ((mask & 0x2000) == 0 && frame.verticalAlign != 0) return "frame vertical alignment without its bit";
    // Applies with and without the mask bit, so 0, 1 and 2 are the only values that pass.
    if (frame.verticalAlign > 2) return "frame vertical alignment above 2";
    return {};
}

// The attribute records between the name and the record's end.
struct AttributeSummary {
    std::size_t count = 0;
    std::uint32_t firstType = 0;
    std::uint32_t firstCode = 0;
    std::uint32_t firstSize = 0;
};

// Fills the summary for checkKind as it goes. When the name ends exactly at the record's end the
// loop doesn't run, and the summary keeps its zero count.
std::string walkAttributes(ConstBytes record, std::size_t from, AttributeSummary& summary) {
    std::size_t at = from;
    while (at < record.size()) {
        const auto size = tryReadLE<std::uint32_t>(record, at);
        if (!size || !fitsIn(record.size(), at, Attr::kHeadBytes)) return describe("attribute head cut at ", at);
        // The lower bound keeps the walk moving, since a size of 0 would leave it at the same
        // place for ever. The upper bound means that the walk can only end exactly at the record's
        // end.
        if (*size < Attr::kHeadBytes || !fitsIn(record.size(), at, *size)) {
            return describe("attribute size ", *size, " at ", at);
        }
        ConstBytes attribute = record.subspan(at, *size);
        const AttributeFields head = readAttributeRecord(attribute, 0).value();
        if (std::string fault = checkAttributeHead(head, *size); !fault.empty()) return fault;
        const std::uint32_t type = head.attrType;
        // This also rejects a second display record, because the count is no longer zero by then.
        if (type == 1 && summary.count != 0) return "display attribute not first";
        // Size alone is enough to recognise a frame: checkAttributeHead has let 100 through only
        // for type 1 with a frame code.
        if (*size == 100) {
            if (std::string fault = checkFrame(attribute.subspan(Attr::kHeadBytes)); !fault.empty()) return fault;
        }
        if (summary.count++ == 0) {
            summary.firstType = type;
            summary.firstCode = head.attrCode;
            summary.firstSize = *size;
        }
        at += *size;
    }
    return {};
}

// paraFlags has two mask bits, one for each part of its value.
std::string checkParaFlags(const StyleRecordFields& fields) {
    namespace Flags = Rec::ParaFlags;
    // Each part is tested against zero under its own bit, so a record may mark its alignment and
    // leave the keep and break bits unmarked, or the reverse.
    if ((fields.paraMask & Rec::ParaMask::Alignment) == 0 && (fields.paraFlags & Flags::AlignmentBits) != 0) {
        return "alignment set without its mask bit";
    }
    if ((fields.paraMask & Rec::ParaMask::KeepBreakFlags) == 0 && (fields.paraFlags & Flags::KeepBreakBits) != 0) {
        return "keep and break flags set without their mask bit";
    }
    return {};
}

// A field whose mask bit is clear keeps its import default, byte for byte.
std::string checkMasks(ConstBytes record, const StyleRecordFields& fields) {
    if ((fields.charMask & ~kKnownCharBits) != 0) return describe("unknown charMask bits ", fields.charMask);
    if ((fields.paraMask & ~kKnownParaBits) != 0) return describe("unknown paraMask bits ", fields.paraMask);
    const ConstBytes defaults(defaultFixedPart());
    for (const FieldLayout& field : kStyleRecordLayout) {
        // Fields without a mask bit have no rule here, and marked fields may hold any value, even
        // one equal to the default.
        if (field.mask.word == MaskWord::None || isMarked(field, fields.charMask, fields.paraMask)) continue;
        const ConstBytes value = record.subspan(field.offset, field.width);
        if (!std::ranges::equal(value, defaults.subspan(field.offset, field.width))) {
            return describe(field.name, " set without its mask bit ", field.mask.bits);
        }
    }
    return checkParaFlags(fields);
}

std::string checkFixedPart(ConstBytes record, const StyleRecordFields& fields) {
    // Worked out at compile time, so a layout field that reached past the fixed part would stop
    // the build instead of writing outside the array.
    static constexpr std::array<bool, Rec::kFixedBytes> kReserved = reservedBytes();
    for (std::size_t offset = 0; offset < Rec::kFixedBytes; ++offset) {
        if (kReserved[offset] && record[offset] != 0) return describe("reserved byte at ", offset);
    }
    // Imported records never name a parent, which is why checkRoundTrip in the fuzz cases doesn't
    // expect the export of such records to fail over one.
    if (fields.parentIndex != 0) return "parentIndex set";
    if (fields.paraBackColor != Rec::kNoBackColor) return "paraBackColor changed";
    if (fields.kind > 2) return describe("kind ", fields.kind);
    return checkMasks(record, fields);
}

// The kind agrees with the display record, and a record of kind 0 holds
// nothing but the defaults and at most its display record.
std::string checkKind(const StyleRecordFields& fields, const AttributeSummary& attributes) {
    const std::uint16_t kind = fields.kind;
    // walkAttributes lets a display record stand only in first place, so looking at the first type
    // is enough.
    const bool hasDisplay = attributes.count != 0 && attributes.firstType == 1;
    if (hasDisplay && kindOfDisplayCode(attributes.firstCode) != kind) {
        return describe("kind ", kind, " with display code ", attributes.firstCode);
    }
    // Kind 1 may do without a display record; kind 2 comes only from display code 6 and needs it.
    if (!hasDisplay && kind == 2) return "character style without display record";
    if (kind != 0) {
        // Both conditions belong together: the mask bit 0x1000 must be set and listStart must not
        // be zero.
        if ((fields.paraMask & 0x1000) == 0 || fields.listStart == 0) {
            return "converted record without listStart";
        }
        return {};
    }
    // Kind 0 permits no attributes at all, or a single display record of 16 bytes.
    if (attributes.count > 1 || (attributes.count == 1 && (!hasDisplay || attributes.firstSize != 16))) {
        return "record of kind 0 with attributes";
    }
    if (fields.charMask != 0 || fields.paraMask != 0) {
        return "record of kind 0 with mask bits";
    }
    return {};
}

std::string checkName(ConstBytes record, std::uint16_t nameBytes) {
    // nameBytes counts bytes and includes the terminating zero unit, so 2 is an empty name and odd
    // values are faults.
    if (nameBytes < 2 || nameBytes % 2 != 0) return describe("nameBytes ", nameBytes);
    // Leaves out the last unit, which has to be zero. With nameBytes 8, units 0 to 2 must be
    // nonzero and the unit at kName + 6 must be the terminator. With nameBytes 2 the loop doesn't
    // run.
    for (std::size_t unit = 0; unit + 1 < nameBytes / 2u; ++unit) {
        if (readU16(record, Rec::kName + 2 * unit) == 0) return "zero unit inside a name";
    }
    if (readU16(record, Rec::kName + nameBytes - 2u) != 0) return "name without its terminating zero";
    return {};
}

std::string checkRecord(ConstBytes record) {
    // Relies on the caller for at least kName + 2 bytes in the record.
    const StyleRecordFields fields = readStyleRecordFields(record);
    const std::uint16_t nameBytes = fields.nameBytes;
    // Has to come before checkName and walkAttributes, which take nameBytes as a distance inside
    // the record.
    if (!fitsIn(record.size(), Rec::kName, nameBytes)) return describe("name of ", nameBytes, " bytes runs out");
    if (std::string fault = checkName(record, nameBytes); !fault.empty()) return fault;
    if (std::string fault = checkFixedPart(record, fields); !fault.empty()) return fault;
    AttributeSummary attributes;
    if (std::string fault = walkAttributes(record, Rec::kName + nameBytes, attributes); !fault.empty()) return fault;
    return checkKind(fields, attributes);
}

}  // namespace

std::string checkImporterBlock(ConstBytes block) {
    if (block.size() < ImporterBlock::kHeaderBytes) return describe("block of ", block.size(), " bytes");
    const std::uint32_t total = readU32(block, ImporterBlock::kTotalBytes);
    const std::uint32_t count = readU32(block, ImporterBlock::kRecordCount);
    // Once total equals the real size, the walk below can measure every record against the block
    // itself.
    if (total != block.size()) return describe("totalBytes ", total, " in a block of ", block.size());
    if (readU32(block, ImporterBlock::kHeaderSize) != 12) return "headerBytes is not 12";
    std::set<std::basic_string<std::uint8_t>> names;
    std::size_t at = ImporterBlock::kHeaderBytes;
    // The count is only a claim. One that is too high fails at the first record that isn't there,
    // however large it is.
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto size = tryReadLE<std::uint32_t>(block, at);
        if (!size || *size < Rec::kName + 2 || !fitsIn(block.size(), at, *size)) {
            return describe("record ", i + 1, " of ", count, " at ", at, ": bad recordSize");
        }
        ConstBytes record = block.subspan(at, *size);
        if (std::string fault = checkRecord(record); !fault.empty()) {
            return describe("record ", i + 1, ": ", fault);
        }
        const std::uint16_t nameBytes = readU16(record, Rec::kNameBytes);
        // Names are compared as raw bytes with their terminator, so two names that differ only in
        // case count as different.
        if (!names.emplace(record.data() + Rec::kName, nameBytes).second) {
            return describe("record ", i + 1, ": name given twice");
        }
        at += *size;
    }
    // Catches a count that is too low: bytes left after the last counted record are a fault. With
    // no records, the header must be the whole block.
    if (at != total) return describe("records end at ", at, ", totalBytes ", total);
    return {};
}

std::string checkExportBlock(ConstBytes block, std::uint32_t bytesWritten) {
    // The sum is formed in size_t, so that where this is wider than 32 bits a count of 0xFFFFFFFF
    // doesn't wrap to 0. Equality here also makes the index in the next check valid.
    if (block.size() != std::size_t{bytesWritten} + 1) {
        return describe("output block of ", block.size(), " bytes for ", bytesWritten, " bytes written");
    }
    if (block[bytesWritten] != 0) return "output block without its final zero";
    if (std::memchr(block.data(), 0, bytesWritten) != nullptr) return "zero byte inside the exported text";
    return {};
}

// The first bytes of a text, control bytes and bytes above 0x7E escaped,
// so that a fault report shows what was written.
std::string excerpt(std::string_view text) {
    std::string out;
    for (const char byte : text.substr(0, 120)) {
        // Plain char may be signed; without the cast a byte such as 0xE9 would be negative and
        // give a wrong digit index below.
        const auto c = static_cast<unsigned char>(byte);
        // The backslash is escaped too, as \x5C, so that an escape in the report can't be confused
        // with text that looked like one. The limit of 120 counts input bytes; each may take four
        // characters.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 0xF]);
        }
    }
    return text.size() > 120 ? out + "..." : out;
}

std::string checkExportedText(std::string_view text) {
    // An export with no style to write gives no text, and that is valid.
    if (text.empty()) return {};
    constexpr std::string_view closing = "\r\n}\r\n";
    if (text.size() < closing.size() || text.substr(text.size() - closing.size()) != closing) {
        return "exported text does not end with the closing of a rule: " + excerpt(text);
    }
    // Takes the first opening of a rule. In a text that starts with P and this opening, open is 1
    // and the selector is P. An open of 0 is the empty selector and passes.
    const std::size_t open = text.find(" {\r\n\t");
    // A name whose first unit is zero gives an empty selector.
    if (open == std::string_view::npos) return "exported text does not begin with a rule: " + excerpt(text);
    // Only the first selector is tested. Later ones can't be found reliably by a plain search,
    // since names and face names may contain almost anything.
    if (text.substr(0, open).find_first_of("#{}/@\\ ") != std::string_view::npos) {
        return "first selector holds a character that a style name can't give: " + excerpt(text);
    }
    return {};
}

}  // namespace cssfilter::fuzzing
