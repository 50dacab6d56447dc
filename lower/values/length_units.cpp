/*
 * Turns a number and a unit name into a quantity in points or ems, and writes quantities out as
 * CSS text. A constant table gives each unit its measure and factor, and lookups go through a
 * case-blind index over that table. Conversion runs through quantityIn, which takes the page size
 * and root font size from the context; a unit the filter reads skips it when only text is wanted.
 * The append functions do the writing, and the write functions wrap them around a fresh string.
 */
#include "lower/values/length_units.h"

#include <algorithm>

#include "base/ascii.h"
#include "lower/values/name_index.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

// What one unit is worth: points fixed or given by the page and the root
// font size, or ems.
enum class Measure : std::uint8_t { Points, RootFontSize, PageWidth, PageHeight, PageSmaller, PageLarger, Ems };

// The factor counts only for Points and Ems; quantityIn replaces it for the other measures.
// filterReads affects written text alone: in a computation px still becomes points.
struct LengthUnit {
    std::string_view name;
    Measure measure;
    double factor;     // Points: points per unit; Ems: ems per unit
    bool filterReads;  // written as it is
};

// Absolute units at 72pt to the inch and 96px to the inch.
constexpr LengthUnit kLengthUnits[] = {
    {"pt", Measure::Points, 1.0, true},
    {"px", Measure::Points, 0.75, true},
    {"pc", Measure::Points, 12.0, true},
    {"in", Measure::Points, 72.0, true},
    {"cm", Measure::Points, 72.0 / 2.54, true},
    {"mm", Measure::Points, 72.0 / 25.4, true},
    {"q", Measure::Points, 72.0 / 101.6, false},
    {"rem", Measure::RootFontSize, 1.0, false},
    {"vw", Measure::PageWidth, 1.0, false},
    {"vh", Measure::PageHeight, 1.0, false},
    {"vmin", Measure::PageSmaller, 1.0, false},
    {"vmax", Measure::PageLarger, 1.0, false},
    {"em", Measure::Ems, 1.0, true},
    {"ex", Measure::Ems, 0.5, false},
    {"ch", Measure::Ems, 0.5, false},
};

// The index returns places in kLengthUnits, so both must come from the same table. A name with a
// capital or a repeated name stops the build at the assertion.
constexpr NameIndex kLengthUnitIndex(namesOf(kLengthUnits));
static_assert(kLengthUnitIndex.isWellFormed());

const LengthUnit* lengthUnit(std::string_view unit) {
    const std::size_t place = kLengthUnitIndex.find(unit);
    return place != kLengthUnitIndex.kNotFound ? &kLengthUnits[place] : nullptr;
}

// The number is multiplied by the points one unit is worth: on a page 600pt wide, 50vw is 50 * 6 =
// 300pt. Ems return early, since neither page nor root size bears on them: 3ex gives 1.5em. The
// context's emPt is not applied here; the math functions do that when they need one kind.
Quantity quantityIn(const LengthUnit& unit, double number, const UnitContext& context) {
    const double width = context.options.pageWidthPt;
    const double height = context.options.pageHeightPt();
    double points = unit.factor;
    switch (unit.measure) {
        case Measure::Ems: return {number * unit.factor, QuantityKind::Em};
        case Measure::Points: break;
        case Measure::RootFontSize: points = context.rootFontSizePt; break;
        // The viewport units are hundredths of the page.
        case Measure::PageWidth: points = width / 100; break;
        case Measure::PageHeight: points = height / 100; break;
        case Measure::PageSmaller: points = std::min(width, height) / 100; break;
        case Measure::PageLarger: points = std::max(width, height) / 100; break;
    }
    return {number * points, QuantityKind::Length};
}

const char* unitOf(QuantityKind kind) {
    switch (kind) {
        case QuantityKind::Number: return "";
        case QuantityKind::Length: return "pt";
        case QuantityKind::Em: return "em";
        case QuantityKind::Percent: return "%";
    }
    return "";
}

}  // namespace

std::optional<Quantity> quantityOfDimension(double number, std::string_view unit,
                                            const UnitContext& context) {
    const LengthUnit* length = lengthUnit(unit);
    if (length == nullptr) return std::nullopt;
    return quantityIn(*length, number, context);
}

// The lookup ignores letter case, so the final comparison is what makes "PX" give false while "px"
// gives true.
bool isUnitTheFilterReads(std::string_view lowerUnit) {
    const LengthUnit* length = lengthUnit(lowerUnit);
    return length != nullptr && length->filterReads && length->name == lowerUnit;
}

bool appendQuantity(std::string& out, const Quantity& quantity) {
    // The unit goes in only after the number is written, so a refused number leaves no stray unit
    // behind.
    if (!appendNumber(out, quantity.value)) return false;
    out += unitOf(quantity.kind);
    return true;
}

std::optional<std::string> writeQuantity(const Quantity& quantity) {
    std::string text;
    if (!appendQuantity(text, quantity)) return std::nullopt;
    return text;
}

DimensionWritten appendDimension(std::string& out, double number, std::string_view unit,
                                 const UnitContext& context) {
    const LengthUnit* length = lengthUnit(unit);
    if (length == nullptr) return DimensionWritten::NoLength;
    // The number keeps its own unit here, so 12px stays "12px" and does not become "9pt". The unit
    // text comes from the table, which turns "12PX" into "12px".
    if (length->filterReads) {
        if (!appendNumber(out, number)) return DimensionWritten::TooLarge;
        out += length->name;
        return DimensionWritten::Written;
    }
    // With a root font size of 12, 2rem is written as "24pt".
    return appendQuantity(out, quantityIn(*length, number, context)) ? DimensionWritten::Written
                                                                     : DimensionWritten::TooLarge;
}

std::optional<std::string> writeDimension(double number, std::string_view unit,
                                          const UnitContext& context, std::string& reason) {
    std::string text;
    // The reason is set only on failure; after success it still holds whatever the caller had in
    // it.
    switch (appendDimension(text, number, unit, context)) {
        case DimensionWritten::Written: return text;
        case DimensionWritten::TooLarge: reason = "the number is too large"; break;
        case DimensionWritten::NoLength: reason = "the unit " + lowerCopy(unit) + " has no length here"; break;
    }
    return std::nullopt;
}

}  // namespace cssfilter::lower
