// Runs the filter on small inputs and reads back what it made, for the
// generator of the CSS reference: the record that WF_Import makes of one
// rule, and the declarations that WF_Export writes for one style record.
// Everything goes through the three exports, as a host's data would.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostdata/attribute_record.h"
#include "hostdata/frame_record.h"
#include "hostdata/style_record.h"
#include "support/host_block_builder.h"

namespace cssfilter::css_support {

// The first record of an import: its fixed part, and the attribute records
// behind its name (a display record's frame beside it).
struct ImportedRecord {
    StyleRecordFields fields;
    std::vector<AttributeFields> attributes;
    std::optional<FrameFields> frame;
};

// The record WF_Import makes of `css`; nothing when the import fails or
// makes no record.
std::optional<ImportedRecord> importFirstRecord(const std::string& css);

// The declarations ("property: value") of the rule WF_Export writes for a
// container holding `style` alone; empty when it writes no rule. Throws
// std::runtime_error when the export fails.
std::vector<std::string> exportDeclarations(const test_support::StyleFields& style);

// The declarations ("property: value") the reader stores for one block
// body, in order.
std::vector<std::string> storedDeclarations(std::string_view block);

}  // namespace cssfilter::css_support
