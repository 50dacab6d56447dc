// text-decoration keeps the decorations the host can show: underline,
// line-through and none, written in lower case, in the order given
// (repeated or contradictory words included). Everything else, overline
// and blink among it, is dropped.
#include <array>
#include <string>

#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

bool isKeptDecoration(std::string_view word) {
    constexpr std::array<std::string_view, 3> kept{"line-through", "underline", "none"};
    for (std::string_view decoration : kept) {
        if (word == decoration) return true;
    }
    return false;
}

}  // namespace

void filterTextDecoration(DeclarationEmitter& out, std::string_view value) {
    std::string kept;
    for (const std::string_view word : splitWords(value)) {
        if (isKeptDecoration(word)) {
            kept += word;
            kept += ' ';  // the emitter trims the last one
        } else {
            out.reportUnusedWord(Property::TextDecoration, word);
        }
    }
    if (!kept.empty()) out.emitDeclaration(Property::TextDecoration, kept);
}

}  // namespace cssfilter
