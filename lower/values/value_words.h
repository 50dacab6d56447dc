// Lowering the words of one value: each length, colour, number and math
// function written as the filter reads it, the rest kept as written.
//
// A value is a comma-separated list of items (font-family's families; one
// item for most values), each a list of words separated by white space. A
// "/" joins the words on either side (font: 12pt/1.5em).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lower/syntax/component_value.h"
#include "lower/values/length_units.h"
#include "lower/values/property_table.h"

namespace cssfilter::lower {

// The rule's own colour, lowered, for currentcolor: none, with `reason`
// set, when the rule has none.
class RuleColorSource {
public:
    virtual std::optional<std::string> ruleColor(std::string& reason) const = 0;

protected:
    ~RuleColorSource() = default;
};

struct WordContext {
    UnitContext units;
    ValueShape shape = ValueShape::Plain;
    std::string property;                         // the physical property, lower case
    const RuleColorSource* ruleColor = nullptr;  // none: currentcolor has no colour here
};

struct LoweredValue {
    std::vector<std::vector<std::string>> items;
    // What was left out of a value that stays, and why: one note for the
    // whole value (each note the driver reports carries the declaration's
    // text, so one per item would grow with the square of a long list).
    std::string leftOut;
    std::string failure;                    // not empty: the whole declaration drops, for this reason

    // The items joined by ", ", their words by " ".
    std::string text() const;
};

// `value` has had its var() substituted.
LoweredValue lowerValue(const ComponentValues& value, const WordContext& context);

}  // namespace cssfilter::lower
