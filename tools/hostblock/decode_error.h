// The one failure of the tools that read host data: the byte offset at which
// the data stops making sense, what was expected there and what was found.
// It is the records library's own (records/records_error.h).
#pragma once

#include "records/records_error.h"

namespace cssfilter::hostblock {

using DecodeError = records::RecordsError;

}  // namespace cssfilter::hostblock
