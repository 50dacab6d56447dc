// Lowering the words of one value: each length, colour, number and math
// function written as the filter reads it, the rest kept as written.
//
// A value is a comma-separated list of items (font-family's families; one
// item for most values), each a list of words separated by white space. A
// "/" joins the words on either side (font: 12pt/1.5em).
#pragma once

#include <string>
#include <vector>

#include "lower/syntax/component_value.h"
#include "lower/values/length_units.h"
#include "lower/values/property_table.h"

namespace cssfilter::lower {

class CustomProperties;

struct WordContext {
    UnitContext units;
    ValueShape shape = ValueShape::Plain;
    std::string property;                        // the physical property, lower case
    const ComponentValues* ruleColor = nullptr;  // the rule's `color`, for currentcolor
    const CustomProperties* customProperties = nullptr;
};

struct LoweredValue {
    std::vector<std::vector<std::string>> items;
    std::vector<std::string> droppedWords;  // what was left out of a value that stays, and why
    std::string failure;                    // not empty: the whole declaration drops, for this reason

    // The items joined by ", ", their words by " ".
    std::string text() const;
};

// `value` has had its var() substituted.
LoweredValue lowerValue(const ComponentValues& value, const WordContext& context);

}  // namespace cssfilter::lower
