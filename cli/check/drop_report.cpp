#include "cli/check/drop_report.h"

#include <algorithm>

#include "cli/preview/source_sheet.h"
#include "reader/keywords.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

// Block bodies and long preludes are cut so that each report stays one line.
constexpr std::size_t kLongestShownText = 60;

std::string shown(const std::string& text) {
    if (text.size() <= kLongestShownText) return hostblock::quoted(text);
    return hostblock::quoted(text.substr(0, kLongestShownText)) + "...";
}

std::string propertyText(std::int16_t property) {
    const char* name = propertyName(property);
    return name != nullptr ? name : "its property";
}

}  // namespace

void DropCollector::dropped(const DroppedPiece& piece) {
    drops_.push_back(Drop{piece.reason, piece.offset, std::string(piece.text), piece.property});
}

std::vector<Drop> DropCollector::inSourceOrder() const {
    std::vector<Drop> sorted = drops_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Drop& a, const Drop& b) { return a.offset < b.offset; });
    return sorted;
}

DropCategory categoryOf(DropReason reason) {
    if (isDroppedOutsideDeclarations(reason)) return DropCategory::Rule;
    return reason == DropReason::ShorthandWordUnused ? DropCategory::ShorthandWord : DropCategory::Declaration;
}

const char* reasonName(DropReason reason) {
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

std::string dropDetail(const Drop& drop) {
    switch (drop.reason) {
        case DropReason::AtRuleSkipped: return shown(drop.text) + ": at-rules and their blocks are not read";
        case DropReason::PreludeDiscarded: return shown(drop.text) + ": cut off by \";\" or by the end of the text";
        case DropReason::BlockWithoutSelectors: return shown(drop.text) + ": its declarations belong to no style";
        case DropReason::EmptyBlock: return shown(drop.text) + ": a block with nothing in it makes no style";
        case DropReason::UnknownProperty: return shown(drop.text) + ": not a property the filter knows";
        case DropReason::IncompleteDeclaration:
            return shown(drop.text) + ": a declaration needs a property name, \":\" and a value";
        case DropReason::ValueRejected:
            return propertyText(drop.property) + ": " + shown(drop.text) + ": not a value that " +
                   propertyText(drop.property) + " accepts";
        case DropReason::ShorthandWordUnused:
            return propertyText(drop.property) + ": " + shown(drop.text) + ": fits none of " +
                   propertyText(drop.property) + "'s longhands";
    }
    return shown(drop.text);
}

}  // namespace cssfilter::cli
