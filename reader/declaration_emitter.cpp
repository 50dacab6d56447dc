/*
 * Ends each value in one of two ways: a declaration appended to the caller's list, or a report to
 * the observer, if there is one.
 */
#include "reader/declaration_emitter.h"

#include "model/css_factory.h"
#include "reader/keywords.h"
#include "reader/value_tokens.h"
#include "reader/value_validation.h"

namespace cssfilter {

bool DeclarationEmitter::emitDeclaration(std::int16_t property, std::string_view value) {
    const std::string_view trimmed = trimRightView(value);
    if (!isValidValue(property, trimmed)) {
        reportRejectedValue(property, trimmed);
        return false;
    }
    // PairSink::take counts what was kept by how much this list grows.
    list_.push_back(CssFactory::current().createDeclaration(property, trimmed));
    return true;
}

bool DeclarationEmitter::emitDeclaration(std::string_view name, std::string_view value) {
    return emitDeclaration(propertyId(name), value);
}

// Trims again because expandFontFamily passes its value untrimmed.
void DeclarationEmitter::reportRejectedValue(std::int16_t property, std::string_view value) {
    if (observer_ == nullptr) return;
    observer_->dropped(DroppedPiece{DropReason::ValueRejected, offset_, trimRightView(value), property});
}

// The offset is the declaration's, not the word's; under PairSink it is 0 here and PairReports
// replaces it.
void DeclarationEmitter::reportUnusedWord(std::int16_t shorthand, std::string_view word) {
    if (observer_ == nullptr) return;
    observer_->dropped(DroppedPiece{DropReason::ShorthandWordUnused, offset_, word, shorthand});
}

}  // namespace cssfilter
