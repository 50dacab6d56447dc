// Which of the two containers of style records a piece of host data is:
// the records library's rule (records/host_data_kind.h).
#pragma once

#include "records/host_data_kind.h"

namespace cssfilter::hostblock {

using records::classifyHostData;
using records::HostDataKind;
using records::hostDataKindName;

}  // namespace cssfilter::hostblock
