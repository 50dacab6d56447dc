/*
 * Finds the styles whose names the exporter refuses, and blanks chosen styles in the container's
 * own bytes. Both jobs start from tableRecordsOf, which reads the style table with the exporter's
 * functions and gives nothing if they throw FilterError or the table has no records. Styles are
 * known by their number in the whole table, from 1, so a list made by refusedStyles fits leaveOut
 * only for the same container.
 */
#include "cli/host/refused_styles.h"

#include <algorithm>
#include <optional>

#include "base/filter_error.h"
#include "export/exported_styles.h"
#include "export/host_block_reader.h"
#include "export/style_name.h"
#include "hostdata/export_container.h"
#include "hostdata/style_record.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

struct TableRecords {
    std::size_t first = 0;  // the container offset of the first record
    StyleRecords records;
};

// The records as the exporter finds them, or nothing when it would refuse
// the container before it converts any style.
std::optional<TableRecords> tableRecordsOf(ConstBytes container) {
    try {
        const HostHeader header = readHostHeader(container);
        checkHostHeader(header);
        const std::size_t at = findStyleTable(container, header);
        StyleRecords records = copyStyleRecords(container, at);
        if (records.count() == 0) return std::nullopt;
        // Every record lies inside the container, so the offset fits.
        return TableRecords{static_cast<std::size_t>(firstRecordOffset(container, at)), std::move(records)};
    } catch (const FilterError&) {
        return std::nullopt;
    }
}

std::string nameOf(ConstBytes recordOnward) {
    // The length field counts bytes, two to a UTF-16 unit: 10 bytes are 5 units.
    const std::size_t units = readU16(recordOnward, StyleRecord::kNameBytes) / 2;
    return hostblock::utf16ToUtf8(recordOnward, StyleRecord::kName, units);
}

}  // namespace

std::vector<RefusedStyle> refusedStyles(ConstBytes container) {
    std::vector<RefusedStyle> refused;
    const std::optional<TableRecords> table = tableRecordsOf(container);
    if (!table) return refused;
    const StyleRecords& records = table->records;
    for (const std::size_t index : exportedRecordIndexes(records)) {
        try {
            if (const auto character = characterRefusedInSelector(records.fromRecord(index))) {
                // The index counts from 0 over the whole table, skipped records included, while
                // styles are numbered from 1.
                refused.push_back(RefusedStyle{index + 1, nameOf(records.fromRecord(index)), *character});
            }
        } catch (const FilterError&) {
            break;  // a name without an end: the export fails here, with 1
        }
    }
    return refused;
}

void leaveOut(MutableBytes container, const std::vector<RefusedStyle>& styles) {
    if (styles.empty()) return;
    const std::optional<TableRecords> table = tableRecordsOf(container);
    if (!table) return;
    // Compared as signed 64-bit numbers, so that a negative parent number matches no style instead
    // of wrapping round to a large one.
    const auto isLeftOut = [&styles](std::int64_t number) {
        return std::any_of(styles.begin(), styles.end(),
                           [number](const RefusedStyle& s) { return static_cast<std::int64_t>(s.index) == number; });
    };
    // Moves on by the size of every record, blanked or not, to stay in step with the table.
    std::size_t at = table->first;
    for (std::size_t index = 0; index < table->records.count(); ++index) {
        const std::size_t size = table->records.record(index).size();
        const MutableBytes record = container.subspan(at, size);
        if (isLeftOut(static_cast<std::int64_t>(index) + 1)) {
            // Clears from the kind to the record's end. The bytes before the kind stay as they
            // are, and so does the distance to the next record.
            std::fill(record.begin() + StyleRecord::kKind, record.end(), std::uint8_t{0});
        } else if (isLeftOut(static_cast<std::int16_t>(readU16(record, StyleRecord::kParentIndex)))) {
            writeLE<std::uint16_t>(record, StyleRecord::kParentIndex, 0);
        }
        at += size;
    }
}

std::string styleLabel(const RefusedStyle& style) {
    return "style " + std::to_string(style.index) + ", " + hostblock::quoted(style.name);
}

std::string refusalReason(const RefusedStyle& style) {
    return "holds " + hostblock::quoted(std::string(1, style.character));
}

}  // namespace cssfilter::cli
