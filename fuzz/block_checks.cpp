#include "fuzz/block_checks.h"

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

template <typename... Parts>
std::string describe(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Byte ranges of the fixed part that nothing is written to.
struct Range {
    std::size_t offset;
    std::size_t length;
};
constexpr std::array<Range, 11> kReservedRecordBytes{{
    {6, 2}, {12, 6}, {23, 5}, {60, 16}, {140, 2}, {170, 42}, {225, 1}, {228, 4}, {234, 2}, {244, 2}, {256, 18},
}};
constexpr std::array<Range, 2> kReservedFrameBytes{{{21, 11}, {48, 32}}};

// A field of the fixed part that carries its import default while its mask
// bit is clear.
struct MaskedField {
    bool inCharMask;
    std::uint32_t bit;
    std::size_t offset;
    std::size_t width;  // 1, 2 or 4; 0 for the face names (all zero)
    std::uint32_t mask; // of the value's bits that belong to this field
    std::uint32_t defaultValue;
};
constexpr std::array<MaskedField, 29> kMaskedFields{{
    {true, 0x1, Rec::kFaceName, 0, 0, 0},
    {true, 0x2, Rec::kFontSize, 2, 0xFFFF, 0},
    {true, 0x4, Rec::kFontWeight, 2, 0xFFFF, 0},
    {true, 0x8, Rec::kItalic, 1, 0xFF, 0},
    {true, 0x10, Rec::kUnderline, 1, 0xFF, 0},
    {true, 0x20, Rec::kStrikeOut, 1, 0xFF, 0},
    {true, 0x80, Rec::kTextColor, 4, 0xFFFFFFFF, Rec::kNoTextColor},
    {true, 0x100, Rec::kBackColor, 4, 0xFFFFFFFF, Rec::kNoBackColor},
    {false, 0x1, Rec::kParaFlags, 2, 0xC000, 0},
    {false, 0x100000, Rec::kParaFlags, 2, 0x3FFF, 0},
    {false, 0x2, Rec::kLeftIndent, 2, 0xFFFF, 0},
    {false, 0x4, Rec::kRightIndent, 2, 0xFFFF, 0},
    {false, 0x8, Rec::kFirstIndent, 2, 0xFFFF, 0},
    {false, 0x10, Rec::kSpaceBefore, 2, 0xFFFF, 0},
    {false, 0x20, Rec::kSpaceAfter, 2, 0xFFFF, 0},
    {false, 0x40, Rec::kLineSpacing, 2, 0xFFFF, 0},
    {false, 0x80, Rec::kBorderFlags, 2, 0xFFFF, 0x200},
    {false, 0x100, Rec::kBorderWidth, 2, 0xFFFF, 0},
    {false, 0x200, Rec::kBorderSpace, 2, 0xFFFF, 0},
    {false, 0x800, Rec::kListType, 2, 0xFFFF, 0},
    {false, 0x1000, Rec::kListStart, 2, 0xFFFF, 0},
    {false, 0x40000, Rec::kListField216, 1, 0xFF, 0},
    {false, 0x2000, Rec::kListField217, 2, 0xFFFF, 0},
    {false, 0x80000, Rec::kListField219, 2, 0xFFFF, 0},
    {false, 0x4000, Rec::kListField221, 2, 0xFFFF, 0},
    {false, 0x8000, Rec::kListField223, 2, 0xFFFF, 0},
    {false, 0x20000, Rec::kListField226, 2, 0xFFFF, 0},
    {false, 0x10000, Rec::kBulletChar, 2, 0xFFFF, 0},
    {false, 0x200000, Rec::kBorderColor, 4, 0xFFFFFFFF, 0},
}};

constexpr std::uint32_t kKnownCharBits = 0x1BF;
constexpr std::uint32_t kKnownParaBits = 0x3FFBFF;
constexpr std::uint32_t kKnownFrameBits = 0x3FFF;

std::uint32_t readWidth(ConstBytes bytes, std::size_t offset, std::size_t width) {
    if (width == 1) return readU8(bytes, offset);
    if (width == 2) return readU16(bytes, offset);
    return readU32(bytes, offset);
}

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
        default: return -1;
    }
}

bool isFrameDisplayCode(std::uint32_t code) { return code == 11 || code == 12 || code == 16 || code == 19; }

// Size, value type and the codes allowed for each attribute type.
std::string checkAttributeHead(ConstBytes a, std::uint32_t size) {
    const std::uint32_t type = readU32(a, Attr::kAttrType);
    const std::uint32_t code = readU32(a, Attr::kAttrCode);
    const std::uint32_t valueType = readU32(a, Attr::kValueType);
    auto expect = [&](std::uint32_t wantSize, std::uint32_t wantValueType, bool codeOk) -> std::string {
        if (size != wantSize) return describe("attribute type ", type, " has size ", size);
        if (valueType != wantValueType) return describe("attribute type ", type, " has value type ", valueType);
        if (!codeOk) return describe("attribute type ", type, " has code ", code);
        return {};
    };
    const bool length = code == 1 || code == 4 || code == 5;
    switch (type) {
        case 1:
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
        default: return describe("unknown attribute type ", type);
    }
}

std::string checkFrame(ConstBytes frame) {
    for (const Range& r : kReservedFrameBytes) {
        if (!allZero(frame, r.offset, r.length)) return describe("frame reserved bytes at ", r.offset);
    }
    const std::uint32_t mask = readU32(frame, 80);
    if ((mask & ~kKnownFrameBits) != 0) return describe("unknown frameMask bits ", mask);
    static constexpr std::uint16_t paddingDefaults[4] = {30, 0, 30, 0};
    for (std::size_t side = 0; side < 4; ++side) {
        if ((mask & (0x1u << side)) == 0 && readU16(frame, 2 * side) != 0) {
            return describe("frame border width without its bit, side ", side);
        }
        if ((mask & (0x10u << side)) == 0 && readU16(frame, 8 + 2 * side) != paddingDefaults[side]) {
            return describe("frame padding without its bit, side ", side);
        }
        if ((mask & (0x100u << side)) == 0 && readU32(frame, 32 + 4 * side) != 0) {
            return describe("frame border color without its bit, side ", side);
        }
    }
    if ((mask & 0x1000) == 0 && readU32(frame, 16) != Rec::kNoBackColor) return "frame background without its bit";
    if ((mask & 0x2000) == 0 && readU8(frame, 20) != 0) return "frame vertical alignment without its bit";
    if (readU8(frame, 20) > 2) return "frame vertical alignment above 2";
    return {};
}

// The attribute records between the name and the record's end.
struct AttributeSummary {
    std::size_t count = 0;
    std::uint32_t firstType = 0;
    std::uint32_t firstCode = 0;
    std::uint32_t firstSize = 0;
};

std::string walkAttributes(ConstBytes record, std::size_t from, AttributeSummary& summary) {
    std::size_t at = from;
    while (at < record.size()) {
        const auto size = tryReadLE<std::uint32_t>(record, at);
        if (!size || !fitsIn(record.size(), at, Attr::kHeadBytes)) return describe("attribute head cut at ", at);
        if (*size < Attr::kHeadBytes || !fitsIn(record.size(), at, *size)) {
            return describe("attribute size ", *size, " at ", at);
        }
        ConstBytes attribute = record.subspan(at, *size);
        if (std::string fault = checkAttributeHead(attribute, *size); !fault.empty()) return fault;
        const std::uint32_t type = readU32(attribute, Attr::kAttrType);
        if (type == 1 && summary.count != 0) return "display attribute not first";
        if (*size == 100) {
            if (std::string fault = checkFrame(attribute.subspan(Attr::kHeadBytes)); !fault.empty()) return fault;
        }
        if (summary.count++ == 0) {
            summary.firstType = type;
            summary.firstCode = readU32(attribute, Attr::kAttrCode);
            summary.firstSize = *size;
        }
        at += *size;
    }
    return {};
}

std::string checkMasks(ConstBytes record) {
    const std::uint32_t charMask = readU32(record, Rec::kCharMask);
    const std::uint32_t paraMask = readU32(record, Rec::kParaMask);
    if ((charMask & ~kKnownCharBits) != 0) return describe("unknown charMask bits ", charMask);
    if ((paraMask & ~kKnownParaBits) != 0) return describe("unknown paraMask bits ", paraMask);
    for (const MaskedField& f : kMaskedFields) {
        const std::uint32_t mask = f.inCharMask ? charMask : paraMask;
        if ((mask & f.bit) != 0) continue;
        const bool atDefault = f.width == 0
                                   ? allZero(record, Rec::kFaceName, Rec::kFaceNameBytes) &&
                                         allZero(record, Rec::kFaceNameW, 2 * Rec::kFaceNameUnits)
                                   : (readWidth(record, f.offset, f.width) & f.mask) == f.defaultValue;
        if (!atDefault) return describe("field at ", f.offset, " set without its mask bit ", f.bit);
    }
    return {};
}

std::string checkFixedPart(ConstBytes record) {
    for (const Range& r : kReservedRecordBytes) {
        if (!allZero(record, r.offset, r.length)) return describe("reserved bytes at ", r.offset);
    }
    if (readU16(record, Rec::kParentIndex) != 0) return "parentIndex set";
    if (readU32(record, Rec::kParaBackColor) != Rec::kNoBackColor) return "paraBackColor changed";
    if (readU16(record, Rec::kKind) > 2) return describe("kind ", readU16(record, Rec::kKind));
    return checkMasks(record);
}

// The kind agrees with the display record, and a record of kind 0 holds
// nothing but the defaults and at most its display record.
std::string checkKind(ConstBytes record, const AttributeSummary& attributes) {
    const std::uint16_t kind = readU16(record, Rec::kKind);
    const bool hasDisplay = attributes.count != 0 && attributes.firstType == 1;
    if (hasDisplay && kindOfDisplayCode(attributes.firstCode) != kind) {
        return describe("kind ", kind, " with display code ", attributes.firstCode);
    }
    if (!hasDisplay && kind == 2) return "character style without display record";
    if (kind != 0) {
        if ((readU32(record, Rec::kParaMask) & 0x1000) == 0 || readU16(record, Rec::kListStart) == 0) {
            return "converted record without listStart";
        }
        return {};
    }
    if (attributes.count > 1 || (attributes.count == 1 && (!hasDisplay || attributes.firstSize != 16))) {
        return "record of kind 0 with attributes";
    }
    if (readU32(record, Rec::kCharMask) != 0 || readU32(record, Rec::kParaMask) != 0) {
        return "record of kind 0 with mask bits";
    }
    return {};
}

std::string checkName(ConstBytes record, std::uint16_t nameBytes) {
    if (nameBytes < 2 || nameBytes % 2 != 0) return describe("nameBytes ", nameBytes);
    for (std::size_t unit = 0; unit + 1 < nameBytes / 2u; ++unit) {
        if (readU16(record, Rec::kName + 2 * unit) == 0) return "zero unit inside a name";
    }
    if (readU16(record, Rec::kName + nameBytes - 2u) != 0) return "name without its terminating zero";
    return {};
}

std::string checkRecord(ConstBytes record) {
    const std::uint16_t nameBytes = readU16(record, Rec::kNameBytes);
    if (!fitsIn(record.size(), Rec::kName, nameBytes)) return describe("name of ", nameBytes, " bytes runs out");
    if (std::string fault = checkName(record, nameBytes); !fault.empty()) return fault;
    if (std::string fault = checkFixedPart(record); !fault.empty()) return fault;
    AttributeSummary attributes;
    if (std::string fault = walkAttributes(record, Rec::kName + nameBytes, attributes); !fault.empty()) return fault;
    return checkKind(record, attributes);
}

}  // namespace

std::string checkImporterBlock(ConstBytes block) {
    if (block.size() < ImporterBlock::kHeaderBytes) return describe("block of ", block.size(), " bytes");
    const std::uint32_t total = readU32(block, ImporterBlock::kTotalBytes);
    const std::uint32_t count = readU32(block, ImporterBlock::kRecordCount);
    if (total != block.size()) return describe("totalBytes ", total, " in a block of ", block.size());
    if (readU32(block, ImporterBlock::kHeaderSize) != 12) return "headerBytes is not 12";
    std::set<std::basic_string<std::uint8_t>> names;
    std::size_t at = ImporterBlock::kHeaderBytes;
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
        if (!names.emplace(record.data() + Rec::kName, nameBytes).second) {
            return describe("record ", i + 1, ": name given twice");
        }
        at += *size;
    }
    if (at != total) return describe("records end at ", at, ", totalBytes ", total);
    return {};
}

std::string checkExportBlock(ConstBytes block, std::uint32_t bytesWritten) {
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
        const auto c = static_cast<unsigned char>(byte);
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
    if (text.empty()) return {};
    constexpr std::string_view closing = "\r\n}\r\n";
    if (text.size() < closing.size() || text.substr(text.size() - closing.size()) != closing) {
        return "exported text does not end with the closing of a rule: " + excerpt(text);
    }
    const std::size_t open = text.find(" {\r\n\t");
    // A name whose first unit is zero gives an empty selector.
    if (open == std::string_view::npos) return "exported text does not begin with a rule: " + excerpt(text);
    if (text.substr(0, open).find_first_of("#{}/@\\ ") != std::string_view::npos) {
        return "first selector holds a character that a style name can't give: " + excerpt(text);
    }
    return {};
}

}  // namespace cssfilter::fuzzing
