// Lowering the words of one value: each length, colour, number and math
// function written as the filter reads it, the rest kept as written.
//
// A value is a comma-separated list of items (font-family's families; one
// item for most values), each a list of words separated by white space. A
// "/" joins the words on either side (font: 12pt/1.5em).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"
#include "lower/values/length_units.h"
#include "lower/values/property_table.h"
#include "lower/values/substituted_values.h"
#include "lower/values/value_tokens.h"

namespace cssfilter::lower {

// The rule's own colour, lowered, for currentcolor: nullptr, with `reason`
// set, when the rule has none.
class RuleColorSource {
public:
    virtual const std::string* ruleColor(std::string& reason) const = 0;

protected:
    ~RuleColorSource() = default;
};

struct WordContext {
    UnitContext units;
    ValueShape shape = ValueShape::Plain;
    std::string_view property;                   // the physical property, lower case
    const RuleColorSource* ruleColor = nullptr;  // none: currentcolor has no colour here
    bool keepsWords = false;                     // LoweredValue::words is wanted
};

struct LoweredValue {
    // Where a word is in `text`.
    struct Word {
        std::size_t begin = 0;
        std::size_t size = 0;
    };

    // The items joined by ", ", their words by " ": the value the filter
    // reads.
    std::string text;
    std::size_t itemCount = 0;
    std::size_t wordCount = 0;  // of every item
    // Where WordContext::keepsWords: every word of every item, in order (of
    // the only item where there is one: each item's words are needed only
    // then).
    std::vector<Word> words;
    // Where the last word written begins.
    std::size_t lastWordBegin = 0;
    // What was left out of a value that stays, and why: one note for the
    // whole value (each note the driver reports carries the declaration's
    // text, so one per item would grow with the square of a long list).
    // Written only where the options list drops.
    std::string leftOut;
    // The whole declaration drops; `failure` says why where the options list
    // drops.
    bool failed = false;
    std::string failure;

    bool isOneWord() const { return itemCount == 1 && wordCount == 1; }
    std::string_view word(std::size_t i) const { return std::string_view(text).substr(words[i].begin, words[i].size); }
};

// `value` has had its var() substituted.
LoweredValue lowerValue(const ComponentValues& value, const WordContext& context);
// The same of a value read with its var() replaced, and of one read token
// by token from its text.
LoweredValue lowerValue(SubstitutedValues&& value, const WordContext& context);
LoweredValue lowerValue(ValueTokens&& value, const WordContext& context);

}  // namespace cssfilter::lower
