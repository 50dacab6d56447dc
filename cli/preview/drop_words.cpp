/*
 * Turns a drop reason, the dropped text and a property id into one line of words, keeping no state
 * between calls. dropWords joins the short name from dropReasonName to the sentence from
 * dropDetail, which quotes the text through shown() and, for a rejected value or an unused
 * shorthand word, names the property and may add a hint.
 */
#include "cli/preview/drop_words.h"

#include <algorithm>
#include <array>

#include "base/property_ids.h"
#include "reader/keywords.h"
#include "reader/value_tokens.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

namespace P = cssfilter::Property;

// Block bodies and long preludes are cut so that each report stays one line.
constexpr std::size_t kLongestShownText = 60;

// Properties that take a length, where a bare number is the usual mistake.
constexpr std::array<std::int16_t, 22> kLengthProperties = {
    P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft, P::PaddingTop, P::PaddingRight,
    P::PaddingBottom, P::PaddingLeft, P::TextIndent, P::FontSize, P::Width, P::Height, P::Top, P::Right,
    P::Bottom, P::Left, P::LetterSpacing, P::WordSpacing, P::BorderTopWidth, P::BorderRightWidth,
    P::BorderBottomWidth, P::BorderLeftWidth,
};

// The limit counts the text before quoting: 60 characters are shown whole, while of 61 the first
// 60 are quoted and the dots follow outside the quoted part.
std::string shown(std::string_view text) {
    if (text.size() <= kLongestShownText) return hostblock::quoted(text);
    return hostblock::quoted(text.substr(0, kLongestShownText)) + "...";
}

// The fallback is worded to fit the middle of dropDetail's sentences, for an id that has no name.
std::string propertyText(std::int16_t property) {
    const char* name = propertyName(property);
    return name != nullptr ? name : "its property";
}

// Looks at the characters only, after one optional minus: "-12.5" passes, "12pt" fails on the p,
// and a lone "-" fails because nothing is left of it.
bool isBareNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || c == '.'; });
}

// What a rejected value most likely lacks, when there is something to say.
std::string rejectionHint(std::string_view value, std::int16_t property) {
    const bool lengthProperty =
        std::find(kLengthProperties.begin(), kLengthProperties.end(), property) != kLengthProperties.end();
    // Both conditions are needed: "12pc" for a width, or "12" for a property outside the list,
    // gets no such hint.
    if (lengthProperty && isBareNumber(value)) return " (a bare number is not a length)";
    if (property == P::FontFamily) return " (only the first family is read, and it is empty)";
    return {};
}

}  // namespace

// There is no default case; a value outside the enumeration falls through to the general word at
// the end.
const char* dropReasonName(DropReason reason) {
    switch (reason) {
        case DropReason::AtRuleSkipped: return "at-rule skipped";
        case DropReason::PreludeDiscarded: return "selector without a block";
        case DropReason::BlockWithoutSelectors: return "block without a selector";
        case DropReason::EmptyBlock: return "empty block";
        case DropReason::UnknownProperty: return "unknown property";
        case DropReason::IncompleteDeclaration: return "incomplete declaration";
        case DropReason::ValueRejected: return "value rejected";
        case DropReason::ShorthandWordUnused: return "shorthand word unused";
    }
    return "dropped";
}

// `property` is used only for ValueRejected and ShorthandWordUnused; for the other reasons it is
// ignored.
std::string dropDetail(DropReason reason, std::string_view text, std::int16_t property) {
    switch (reason) {
        case DropReason::AtRuleSkipped: return shown(text) + ": at-rules and their blocks are not read";
        case DropReason::PreludeDiscarded: return shown(text) + ": cut off by \";\" or by the end of the text";
        case DropReason::BlockWithoutSelectors: return shown(text) + ": its declarations belong to no style";
        case DropReason::EmptyBlock: return shown(text) + ": a block with nothing in it makes no style";
        case DropReason::UnknownProperty: return shown(text) + ": not a property the filter knows";
        case DropReason::IncompleteDeclaration:
            return shown(text) + ": a declaration needs a property name, \":\" and a value";
        case DropReason::ValueRejected:
            // The hint is given the whole text, not the shortened form, so that the number test
            // sees the value itself.
            return propertyText(property) + ": " + shown(text) + ": not a value that " + propertyText(property) +
                   " accepts" + rejectionHint(text, property);
        case DropReason::ShorthandWordUnused:
            return propertyText(property) + ": " + shown(text) + ": fits none of " + propertyText(property) +
                   "'s longhands";
    }
    return shown(text);
}

// The conversion to std::string comes first because two C strings cannot be joined with +.
std::string dropWords(DropReason reason, std::string_view text, std::int16_t property) {
    return std::string(dropReasonName(reason)) + ": " + dropDetail(reason, text, property);
}

}  // namespace cssfilter::cli
