// Host style data for the export benchmarks: the container WF_Export reads,
// made around the records of an importer block or around generated styles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cssfilter.h"

namespace cssfilter::bench {

using Bytes = std::vector<std::uint8_t>;

// The records WF_Import returned in `importerBlock` (its own bytes), at most
// `maxRecords` of them (the style table counts records in 16 bits), in an
// export container. Records whose names the export refuses (a "#", "{",
// "}", "/", "@" or backslash; the reader makes names such as "}body" from
// nested at-rule blocks) are left out, as a host holds no such styles.
Bytes exportContainerOfImport(const Bytes& importerBlock, std::size_t maxRecords = 65535);

// `count` styles alternating between paragraph and character styles, each
// with its own name, face, size, colours and indents. Chained: every style
// is based on the one before it (so each is reduced against its parent);
// else none is based on another.
Bytes generatedStyles(std::size_t count, bool chained);

// The number of records of an importer block.
std::uint32_t importerRecordCount(const Bytes& importerBlock);

// A movable block's bytes, and a movable block made of bytes.
Bytes globalBlockBytes(HGLOBAL block);
HGLOBAL toGlobalBlock(const Bytes& bytes);

}  // namespace cssfilter::bench
