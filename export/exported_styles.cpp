#include "export/exported_styles.h"

#include <cstdint>

#include "export/style_name.h"
#include "hostdata/style_record.h"

namespace cssfilter {
namespace {

bool isOfExportedKind(std::uint16_t kind) {
    return kind == StyleRecord::KindParagraph || kind == StyleRecord::KindCharacter;
}

}  // namespace

std::vector<std::size_t> exportedRecordIndexes(const StyleRecords& records) {
    std::vector<std::size_t> exported;
    bool normalStyleMet = false;
    for (std::size_t index = 0; index < records.count(); ++index) {
        const ConstBytes record = records.record(index);
        const std::uint16_t nameBytes = readU16(record, StyleRecord::kNameBytes);
        if (nameBytes <= 2 || !isOfExportedKind(readU16(record, StyleRecord::kKind))) continue;
        // Fewer than 9 bytes cannot hold "[NORMAL]" and its zero; the name
        // is then not read at all.
        if (!normalStyleMet && nameBytes >= 9 && isNamedNormal(records.fromRecord(index))) {
            normalStyleMet = true;
            continue;
        }
        exported.push_back(index);
    }
    return exported;
}

}  // namespace cssfilter
