// Units: which ones the filter reads as they are, and how the others become
// points or ems for the page and root font size that the lowering is for.
//
// The filter reads pt, px, pc, in, cm, mm, em and % (lower case). rem, q and
// the viewport units are absolute once the page and the root font size are
// known, so they become points; ex and ch become half an em, the usual
// fallback of a font without the metric.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lower/lowering_options.h"

namespace cssfilter::lower {

struct UnitContext {
    UnitContext(const LoweringOptions& pageOptions, double rootFontSize, std::optional<double> em = std::nullopt)
        : options(pageOptions), rootFontSizePt(rootFontSize), emPt(em) {}

    const LoweringOptions& options;
    double rootFontSizePt = 12;
    // The element's own font size in points, where the rule sets an absolute
    // one: then an em has a length, and math functions may add the two.
    std::optional<double> emPt;
};

// What the lowering computes with: a plain number, an absolute length (in
// points), a length in ems, or a percentage.
enum class QuantityKind : std::uint8_t { Number, Length, Em, Percent };

struct Quantity {
    double value = 0;
    QuantityKind kind = QuantityKind::Number;
};

// A dimension token's number and unit (any letter case) as a quantity:
// absolute and page units in points, em, ex and ch in ems. None for a unit
// that has no length here (deg, s, fr, dpi, an unknown unit).
std::optional<Quantity> quantityOfDimension(double number, std::string_view unit,
                                            const UnitContext& context);

// Whether the filter reads `unit` (lower case) as it is: pt px pc in cm mm em.
bool isUnitTheFilterReads(std::string_view lowerUnit);

// The text of a quantity: "12pt", "1.5em", "50%", "2". None when the number
// is too large to write.
std::optional<std::string> writeQuantity(const Quantity& quantity);
// The same appended to `out`; false, with nothing appended, for none.
bool appendQuantity(std::string& out, const Quantity& quantity);

enum class DimensionWritten : std::uint8_t { Written, NoLength, TooLarge };

// A dimension token written as the filter reads it: in its own unit where the
// filter reads that unit, else converted (rem, q, vw, vh, vmin, vmax to
// points; ex, ch to ems). None, with `reason` set, for any other unit.
std::optional<std::string> writeDimension(double number, std::string_view unit,
                                          const UnitContext& context, std::string& reason);
// The same appended to `out` (nothing where it is not Written).
DimensionWritten appendDimension(std::string& out, double number, std::string_view unit,
                                 const UnitContext& context);

}  // namespace cssfilter::lower
