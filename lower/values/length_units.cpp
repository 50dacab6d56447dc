#include "lower/values/length_units.h"

#include <algorithm>
#include <array>

#include "base/ascii.h"
#include "lower/values/number_format.h"

namespace cssfilter::lower {
namespace {

struct FixedUnit {
    std::string_view unit;
    double points;
};

// Absolute units at 72pt to the inch and 96px to the inch.
constexpr std::array<FixedUnit, 7> kAbsoluteUnits{{
    {"pt", 1.0},
    {"px", 0.75},
    {"pc", 12.0},
    {"in", 72.0},
    {"cm", 72.0 / 2.54},
    {"mm", 72.0 / 25.4},
    {"q", 72.0 / 101.6},
}};

std::optional<double> pointsPerUnit(std::string_view unit, const UnitContext& context) {
    for (const FixedUnit& fixed : kAbsoluteUnits) {
        if (fixed.unit == unit) return fixed.points;
    }
    const double width = context.options.pageWidthPt;
    const double height = context.options.pageHeightPt();
    if (unit == "rem") return context.rootFontSizePt;
    if (unit == "vw") return width / 100;
    if (unit == "vh") return height / 100;
    if (unit == "vmin") return std::min(width, height) / 100;
    if (unit == "vmax") return std::max(width, height) / 100;
    return std::nullopt;
}

std::optional<double> emsPerUnit(std::string_view unit) {
    if (unit == "em") return 1.0;
    if (unit == "ex" || unit == "ch") return 0.5;
    return std::nullopt;
}

}  // namespace

std::optional<Quantity> quantityOfDimension(double number, std::string_view unit,
                                            const UnitContext& context) {
    const std::string lower = lowerCopy(unit);
    if (const auto points = pointsPerUnit(lower, context)) {
        return Quantity{number * *points, QuantityKind::Length};
    }
    if (const auto ems = emsPerUnit(lower)) return Quantity{number * *ems, QuantityKind::Em};
    return std::nullopt;
}

bool isUnitTheFilterReads(std::string_view lowerUnit) {
    static constexpr std::array<std::string_view, 7> kRead{"pt", "px", "pc", "in", "cm", "mm", "em"};
    return std::find(kRead.begin(), kRead.end(), lowerUnit) != kRead.end();
}

std::optional<std::string> writeQuantity(const Quantity& quantity) {
    auto number = formatNumber(quantity.value);
    if (!number) return std::nullopt;
    switch (quantity.kind) {
        case QuantityKind::Number: return number;
        case QuantityKind::Length: return *number + "pt";
        case QuantityKind::Em: return *number + "em";
        case QuantityKind::Percent: return *number + "%";
    }
    return std::nullopt;
}

std::optional<std::string> writeDimension(double number, std::string_view unit,
                                          const UnitContext& context, std::string& reason) {
    const std::string lower = lowerCopy(unit);
    if (isUnitTheFilterReads(lower)) {
        auto text = formatNumber(number);
        if (!text) {
            reason = "the number is too large";
            return std::nullopt;
        }
        return *text + lower;
    }
    const auto quantity = quantityOfDimension(number, lower, context);
    if (!quantity) {
        reason = "the unit " + lower + " has no length here";
        return std::nullopt;
    }
    auto text = writeQuantity(*quantity);
    if (!text) reason = "the number is too large";
    return text;
}

}  // namespace cssfilter::lower
