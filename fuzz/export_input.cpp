/*
 * Turns arbitrary bytes into the arguments of one export call. decodeExportInput reads the control
 * head into the container's shape and the request, copies the rest as style records and, unless
 * raw records are asked for, lets repairRecords make their sizes chain. No input is rejected:
 * short ones are filled with zeros.
 */
#include "fuzz/export_input.h"

#include <algorithm>
#include <array>

#include "hostdata/style_record.h"

namespace cssfilter::fuzzing {
namespace {

namespace Rec = StyleRecord;

// The part before the name and one zero unit, the same lower limit that predictNames uses.
constexpr std::size_t kSmallestRecord = Rec::kName + 2;
constexpr const FieldLayout& kRecordSize = fieldLayout("recordSize");
constexpr const FieldLayout& kNameBytes = fieldLayout("nameBytes");
// The count is returned in 16 bits, so one more record would wrap it to 0.
constexpr std::size_t kMostRecords = 0xFFFF;

// Cuts the data into records whose recordSize leads exactly to the next
// one: a size below the smallest record is raised to it, one beyond the
// data is cut to what is left, and a short last record is padded with
// zeros. A name longer than its record is shortened to fit.
std::uint16_t repairRecords(Bytes& data) {
    std::size_t at = 0;
    std::size_t count = 0;
    while (at < data.size() && count < kMostRecords) {
        // Besides filling the last record, this keeps left at or above kSmallestRecord, which
        // std::clamp needs: its lower bound must not exceed the upper one.
        if (data.size() - at < kSmallestRecord) data.resize(at + kSmallestRecord, 0);
        const std::size_t left = data.size() - at;
        const std::size_t claimed = readFieldBits(ConstBytes(data).subspan(at), kRecordSize);
        // A claim of 0 becomes kSmallestRecord, and a claim of 0xFFFFFFFF becomes everything that
        // is left.
        const std::size_t size = std::clamp(claimed, kSmallestRecord, left);
        // Taken only after the resize above, which may move the data.
        MutableBytes record(data.data() + at, size);
        writeFieldBits(record, kRecordSize, static_cast<std::uint32_t>(size));
        const std::size_t room = size - Rec::kName;
        if (readFieldBits(record, kNameBytes) > room) writeFieldBits(record, kNameBytes, static_cast<std::uint32_t>(room));
        at += size;
        ++count;
    }
    // Drops whatever follows the last record once the limit of records is reached.
    data.resize(at);
    return static_cast<std::uint16_t>(count);
}

}  // namespace

ExportInput decodeExportInput(ConstBytes input) {
    std::array<std::uint8_t, kExportControlBytes> head{};
    std::copy_n(input.begin(), std::min(input.size(), head.size()), head.begin());
    const std::uint8_t flags = head[0];
    ExportInput decoded;
    const std::uint16_t version = readU16(head, 1);
    // The remainder is 0 to 900, so the version lands in 900 to 1800, the range that
    // containerResult accepts.
    decoded.shape.version = (flags & 0x08) != 0 ? version : static_cast<std::uint16_t>(900 + version % 901);
    decoded.shape.layoutA = (flags & 0x01) != 0;
    // Byte 3 feeds three fields. 0x4D, for example, gives 2 items, 3 name units and 2 data bytes.
    decoded.shape.itemCount = static_cast<std::uint16_t>(1 + (head[3] & 3));
    decoded.shape.sectionNameUnits = static_cast<std::uint16_t>((head[3] >> 2) & 7);
    decoded.shape.itemDataBytes = static_cast<std::uint32_t>(head[3] >> 5);
    decoded.shape.headLength = static_cast<std::uint16_t>(34 + head[4] % 32);
    decoded.shape.secondArea = static_cast<std::uint16_t>(head[5] % 64);
    decoded.shape.thirdArea = static_cast<std::uint16_t>(head[6] % 64);
    if (head[7] == 0xFF) decoded.shape.sectionKind = 3;
    if (head[7] == 0xFE) decoded.shape.tableSize = 48;
    decoded.compareWithFile = (flags & 0x02) != 0;
    decoded.rawRecords = (flags & 0x04) != 0;
    decoded.request.askForCount = (flags & 0x20) == 0;
    decoded.request.passHostRecord = (flags & 0x40) != 0;
    decoded.request.guardHostBlock = (head[10] & 0x01) != 0;
    decoded.injectFailure = (flags & 0x80) != 0;
    decoded.failureAfter = head[11] % 8;

    if (input.size() > kExportControlBytes) decoded.records.assign(input.begin() + kExportControlBytes, input.end());
    decoded.recordsFound = decoded.rawRecords ? 0 : repairRecords(decoded.records);
    // With flag 0x10 the claimed count may differ from recordsFound even for repaired records;
    // checkExportCode has a rule for a claim that is too high.
    decoded.recordCount = decoded.rawRecords || (flags & 0x10) != 0 ? readU16(head, 8) : decoded.recordsFound;
    return decoded;
}

Bytes plainExportControl() {
    Bytes head(kExportControlBytes, 0);
    writeU16(head, 1, 900);  // 900 + 900 % 901 = 1800
    return head;
}

}  // namespace cssfilter::fuzzing
