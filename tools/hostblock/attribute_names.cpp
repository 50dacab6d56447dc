/*
 * Turns the numbers of an attribute record into words: its type, its code and its value. What a
 * code means depends on the type, so codeKindOf first sorts the type into a kind, and codeName
 * then looks the code up among the names of that kind. attrCodeName and attrValueText both go
 * through this sorting, so that a code called a length unit also has its value shown in that unit.
 * Numbers without a name are shown as numbers and do not cause a failure.
 */
#include "tools/hostblock/attribute_names.h"

#include "hostdata/attribute_record.h"
#include "tools/hostblock/record_units.h"

namespace cssfilter::hostblock {
namespace {

namespace A = AttributeRecord;

// The sets of code meanings. Types that read their codes in the same way share one, so a new type
// needs a new kind only if its codes mean something new.
enum class CodeKind { None, Display, WhiteSpace, Position, SideOrBreak, Direction, LengthUnit };

CodeKind codeKindOf(std::uint32_t type) {
    switch (type) {
        case A::Display: return CodeKind::Display;
        case A::WhiteSpace: return CodeKind::WhiteSpace;
        case A::Position: return CodeKind::Position;
        // Float and the two page breaks share one set of names, so a code is named without
        // checking that it suits the particular type.
        case A::Float:
        case A::PageBreakAfter:
        case A::PageBreakBefore: return CodeKind::SideOrBreak;
        case A::Direction: return CodeKind::Direction;
        case A::StackingOrder:
        case A::Opacity:
        case A::BackgroundOpacity: return CodeKind::None;
        // Types not listed above are taken as lengths, unknown ones included. A new type whose
        // code is not a unit must therefore be given its own case.
        default: return CodeKind::LengthUnit;
    }
}

const char* displayName(std::uint32_t code) {
    // Indexed by the code's distance from DisplayInline, so the order must follow the codes
    // without gaps, from "inline" to "list-item".
    static const char* const names[] = {
        "inline",       "block",           "run-in",       "compact",         "marker",
        "table",        "inline-table",    "table-row-group", "table-header-group", "table-footer-group",
        "table-row",    "table-column-group", "table-column", "table-cell",   "table-caption",
        "none",         "hidden",          "list-item"};
    // Both ends are tested before the subtraction, which would otherwise wrap for a code below the
    // first one and index outside the array.
    if (code < A::DisplayInline || code > A::DisplayListItem) return nullptr;
    return names[code - A::DisplayInline];
}

// Two results look alike but differ: nullptr means that the code is not known, an empty string
// that the type has no code to name. attrCodeName keeps them apart.
const char* codeName(CodeKind kind, std::uint32_t code) {
    switch (kind) {
        case CodeKind::Display: return displayName(code);
        case CodeKind::WhiteSpace:
            return code == A::WhiteSpaceNormal ? "normal"
                   : code == A::WhiteSpacePre  ? "pre"
                   : code == A::WhiteSpaceNoWrap ? "nowrap"
                                                 : nullptr;
        case CodeKind::Position:
            return code == A::PositionStatic     ? "static"
                   : code == A::PositionRelative ? "relative"
                   : code == A::PositionAbsolute ? "absolute"
                   : code == A::PositionFixed    ? "fixed"
                                                 : nullptr;
        case CodeKind::SideOrBreak:
            return code == A::SideRight    ? "right"
                   : code == A::SideLeft   ? "left"
                   : code == A::BreakAlways ? "always"
                   : code == A::BreakAvoid ? "avoid"
                   : code == A::BreakAuto  ? "auto"
                                           : nullptr;
        case CodeKind::Direction:
            return code == A::DirectionRtl     ? "rtl"
                   : code == A::DirectionLtr   ? "ltr"
                   : code == A::DirectionNeither ? "neither"
                                                 : nullptr;
        case CodeKind::LengthUnit:
            return code == A::UnitTwips           ? "twips"
                   : code == A::UnitEmHundredths ? "em/100"
                   : code == A::UnitPercent      ? "percent"
                                                 : nullptr;
        // A type without codes is expected to hold 0; another number is reported as unknown
        // instead of being dropped.
        case CodeKind::None: return code == 0 ? "" : nullptr;
    }
    return nullptr;
}

// Hundredths as a plain decimal: 150 -> "1.5", -5 -> "-0.05".
std::string hundredthsText(std::int64_t value) {
    // The sign is kept apart because the whole part may be 0: -5 gives 5 / 100 = 0, which would
    // lose the minus.
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose positive
    // counterpart does not fit the signed type.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 100);
    const std::uint64_t rest = magnitude % 100;
    if (rest != 0) {
        out += '.';
        // The tens digit is written even when it is 0, and a 0 at the end is not: 105 gives
        // "1.05", 150 gives "1.5" and 200 just "2".
        out += static_cast<char>('0' + rest / 10);
        if (rest % 10 != 0) out += static_cast<char>('0' + rest % 10);
    }
    return out;
}

}  // namespace

std::string attrTypeName(std::uint32_t type) {
    switch (type) {
        case A::Display: return "display";
        case A::RelativeFontSize: return "font-size";
        case A::MarginLeft: return "margin-left";
        case A::MarginTop: return "margin-top";
        case A::MarginRight: return "margin-right";
        case A::MarginBottom: return "margin-bottom";
        case A::WhiteSpace: return "white-space";
        case A::Width: return "width";
        case A::RelativeTextIndent: return "text-indent";
        case A::Position: return "position";
        case A::OffsetTop: return "top";
        case A::OffsetLeft: return "left";
        case A::OffsetRight: return "right";
        case A::OffsetBottom: return "bottom";
        case A::Height: return "height";
        case A::Float: return "float";
        case A::PageBreakAfter: return "page-break-after";
        case A::PageBreakBefore: return "page-break-before";
        case A::StackingOrder: return "z-index";
        case A::Opacity: return "opacity";
        case A::BackgroundOpacity: return "background-opacity";
        case A::Direction: return "direction";
        default: return "unknown type " + std::to_string(type);
    }
}

std::string attrCodeName(std::uint32_t type, std::uint32_t code) {
    const char* name = codeName(codeKindOf(type), code);
    // Only nullptr leads to the "unknown code" text; the empty name passes through as it is.
    return name != nullptr ? name : "unknown code " + std::to_string(code);
}

std::string attrValueText(std::uint32_t type, std::uint32_t code, std::int64_t value) {
    // The opacities come first because they have no length unit and would otherwise fall to the
    // plain number below, as the stacking order does.
    if (type == A::Opacity || type == A::BackgroundOpacity) return std::to_string(value) + " of 255";
    if (codeKindOf(type) != CodeKind::LengthUnit) return std::to_string(value);
    switch (code) {
        case A::UnitTwips: return pointsText(value);
        // Only the em unit is stored in hundredths: 150 becomes "1.5em", while a percent value of
        // 50 is written whole as "50%".
        case A::UnitEmHundredths: return hundredthsText(value) + "em";
        case A::UnitPercent: return std::to_string(value) + "%";
        // With an unknown unit the bare number is shown; attrCodeName is what reports the code.
        default: return std::to_string(value);
    }
}

}  // namespace cssfilter::hostblock
