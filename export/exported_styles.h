// Which style records export converts: those with a name (more than its
// zero unit), of the paragraph or the character kind, except the first of
// those named "[NORMAL]". The others give no CSS but stay in the copy as
// possible parents. Every host that needs to know which styles an export
// will test and write asks here, so that it cannot drift from the exporter.
#pragma once

#include <cstddef>
#include <vector>

#include "export/style_records.h"

namespace cssfilter {

// The indexes (from 0) of the records that export converts, in record
// order. Converting a record (its based-on reduction included) changes
// neither a name nor a kind, so they can be found before any is converted.
std::vector<std::size_t> exportedRecordIndexes(const StyleRecords& records);

}  // namespace cssfilter
