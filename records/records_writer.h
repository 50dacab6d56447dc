// Host style data built from typed records: each style's fixed part from its
// fields (hostdata/style_record.h), its name with the zero unit, its
// attribute records with their frames; then the importer's block or the
// export container around them.
//
// The writer works out the sizes: recordSize always; nameBytes and each
// attrSize when they are 0. A nameBytes or attrSize that is given must hold
// what follows it (the name and its zero unit; the head, the value and the
// frame) and the bytes beyond are written as zero, so that records read
// from a block come back with the same sizes.
#pragma once

#include <cstdint>
#include <vector>

#include "records/host_records.h"

namespace cssfilter::records {

using Bytes = std::vector<std::uint8_t>;

// Appends the bytes of `style` to `out`. Raises RecordsError (TooLarge,
// InvalidArgument) for a record that its fields cannot describe; its
// offset is where the record would start in `out`.
void appendStyleRecord(const StyleEntry& style, Bytes& out);

// {totalBytes, 12, recordCount} and the records.
Bytes buildImporterBlock(const std::vector<StyleEntry>& styles);

// The smallest container WF_Export reads (container_wrapper.h) around the
// records.
Bytes buildExportContainer(const std::vector<StyleEntry>& styles);

}  // namespace cssfilter::records
