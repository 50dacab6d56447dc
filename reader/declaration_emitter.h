// The last step of declaration parsing, shared by the property dispatch and
// the shorthand handlers: trim a value, test it against its property and
// append a declaration when the property accepts it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/rule.h"
#include "reader/reader_observer.h"

namespace cssfilter {

class DeclarationEmitter {
public:
    // `offset` is where the declaration being expanded starts in the text,
    // for the observer.
    DeclarationEmitter(DeclarationList& list, ReaderObserver* observer, std::size_t offset)
        : list_(list), observer_(observer), offset_(offset) {}

    // emitDeclaration: removes trailing white space from `value`, tests it
    // with isValidValue and appends createDeclaration(property, value) when it
    // passes. Returns whether a declaration was appended.
    bool emitDeclaration(std::int16_t property, std::string_view value);
    // The same with a property name in any letter case.
    bool emitDeclaration(std::string_view name, std::string_view value);

    // A word of a shorthand value that the handler could not place.
    void reportUnusedWord(std::int16_t shorthand, std::string_view word);
    // A value that a handler finds nothing to keep of, as emitDeclaration
    // reports one the property refuses.
    void reportRejectedValue(std::int16_t property, std::string_view value);

    ReaderObserver* observer() const { return observer_; }
    std::size_t offset() const { return offset_; }

private:
    DeclarationList& list_;
    ReaderObserver* observer_;
    std::size_t offset_;
};

}  // namespace cssfilter
