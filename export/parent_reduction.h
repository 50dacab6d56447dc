// The based-on reduction: before a style is converted, every attribute of a
// fixed list whose value equals the value its parent style has is reset to
// a neutral value (and, for character attributes, its charMask bit
// cleared), so the rule lists only what the style adds to its parent.
//
// Records are reduced in table order inside the exporter's copy, so a child
// meets its parent as it stands then: an earlier parent already reduced, a
// later one not yet. Nothing is reduced against a parent named "body".
#pragma once

#include <cstddef>
#include <cstdint>

#include "export/style_records.h"
#include "base/little_endian.h"

namespace cssfilter {

// Reduces record `index` (counted from 0) against the record its
// parentIndex names (counted from 1). Parent indexes below 2 mean no
// reduction, and so does one beyond the table: a dangling based-on link
// leaves the style whole rather than failing the export.
void reduceToParent(StyleRecords& records, std::size_t index);

// The smallest parentIndex that names a parent.
inline constexpr std::int16_t kFirstParentIndex = 2;

// Compare and reset the character (charMask bits, 0x2 and 0x1BC) or
// paragraph (0x3FBFF) attributes that `mask` selects. `parent` and `child`
// may be the same record.
void clearCharacterAttributes(ConstBytes parent, MutableBytes child, std::uint32_t mask);
void clearParagraphAttributes(ConstBytes parent, MutableBytes child, std::uint32_t mask);

// Equal face names (each ending at its first zero byte or after 32 bytes)
// clear faceName, faceNameW and charMask bit 0x1.
void clearEqualFaceName(ConstBytes parent, MutableBytes child);

}  // namespace cssfilter
