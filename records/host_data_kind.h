// Which of the two containers of style records a piece of host data is.
//
// The importer's block starts {totalBytes, headerBytes = 12, recordCount};
// the export container starts with a 16-bit version and a 16-bit section
// count, followed at offset 4 by the 32-bit offset of its first section,
// which a valid container must give as 14 or more. So the value 12 at offset
// 4 marks an importer block, and anything else is treated as a container
// (and checked as one).
#pragma once

#include "base/little_endian.h"

namespace cssfilter::records {

enum class HostDataKind { ImporterBlock, ExportContainer };

HostDataKind classifyHostData(ConstBytes data);

const char* hostDataKindName(HostDataKind kind);

}  // namespace cssfilter::records
