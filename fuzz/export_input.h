// The export fuzzer's input: a 12-byte control head, then style records.
// The head picks the container's layout and header values and how the call
// is made; the records are copied into the container as they are, or first
// repaired so that their sizes chain inside the data (most inputs then reach
// the record walk and the conversion, whatever a mutation did to a size).
// Bytes missing at the end of the head read as zero.
//
//   byte 0  flags: 0x01 layout A, 0x02 also export to a file and compare,
//                  0x04 raw records (sizes as they are, count from 8-9),
//                  0x08 raw version (else 900 + value % 901),
//                  0x10 record count from bytes 8-9, 0x20 no byte count,
//                  0x40 pass a host record, 0x80 global memory fails
//                  after (byte 11 % 8) successes
//   1-2     version (u16)
//   3       items: 1 + (b & 3); section name units (b >> 2) & 7;
//           item data bytes b >> 5
//   4       table head length 34 + b % 32
//   5, 6    second and third area lengths, b % 64
//   7       0xFF: sections of kind 3; 0xFE: table size 48 (no styles)
//   8-9     record count (with flag 0x10)
//   10      0x01: the host block ends at a guard page
//   11      memory failure count (with flag 0x80)
//   12...   style records
#pragma once

#include <cstdint>

#include "fuzz/host_container.h"
#include "fuzz/harness.h"

namespace cssfilter::fuzzing {

constexpr std::size_t kExportControlBytes = 12;

struct ExportInput {
    ContainerShape shape;
    ExportRequest request;
    bool compareWithFile = false;
    bool rawRecords = false;
    bool injectFailure = false;
    long failureAfter = 0;
    Bytes records;              // repaired unless rawRecords
    std::uint16_t recordCount = 0;   // what the style table claims
    std::uint16_t recordsFound = 0;  // records the repaired data holds
};

ExportInput decodeExportInput(ConstBytes input);

// The control head that decodes to the plainest call: layout B, version
// 1800, repaired records, memory output. The seeds begin with it.
Bytes plainExportControl();

}  // namespace cssfilter::fuzzing
