// Wrapping an importer block's records into the container that WF_Export
// reads: the records library's wrapper (records/container_wrapper.h).
#pragma once

#include "records/container_wrapper.h"

namespace cssfilter::hostblock {

using records::wrapImporterBlock;
using records::wrapImporterBlockInPlace;
using records::wrappedContainerBytes;
using records::writeWrappedContainer;

}  // namespace cssfilter::hostblock
