// Small pieces of host style data for the command's tests, built field by
// field with tests/support/host_block_builder.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/host_block_builder.h"

namespace cssfilter_cli_test {

using cssfilter::test_support::Bytes;
using cssfilter::test_support::StyleFields;

// The importer's container: {totalBytes, 12, recordCount}, then the records.
Bytes importerBlockOf(const std::vector<StyleFields>& styles);

// The export container (layout B, one section) around the same records.
Bytes exportContainerOf(const std::vector<StyleFields>& styles);

// A character style "Strong": bold, nothing else.
StyleFields strongStyle();

// A paragraph style "Cell" with a table-cell display record carrying a
// frame (left and bottom borders, padding, background, vertical alignment),
// a margin record and an opacity record: every kind of attribute value.
StyleFields framedCellStyle();

// Attribute records, as the importer writes them.
Bytes attributeRecord(std::uint32_t type, std::uint32_t code);                      // 16 bytes, no value
Bytes attributeRecord(std::uint32_t type, std::uint32_t code, std::int32_t value);  // 20 bytes, i32
Bytes opacityRecord(std::uint32_t type, std::uint8_t value);                          // 17 bytes, u8

}  // namespace cssfilter_cli_test
