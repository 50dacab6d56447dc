// Declaration parsing: splits a block body into name/value pairs, filtering
// characters as it goes, and sends each pair through the property dispatch:
// shorthands to their handlers, every other known property to the emitter.
// Priorities, cascading and inheritance are not represented; a declaration is
// a property id and a value text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/rule.h"
#include "reader/reader_observer.h"
#include "reader/scanner.h"

namespace cssfilter {

// Nothing for an empty block body; otherwise a list (possibly empty) of the
// declarations that survive, in source order. Dropped pairs are reported to
// the observer at their source offsets, which `origins` gives for the
// body's characters (without it, offsets are indexes into `block`).
std::optional<DeclarationList> parseDeclarationBlock(std::string_view block, ReaderObserver* observer = nullptr,
                                                     const TokenOrigins* origins = nullptr);

// Looks the property name up (any letter case) and appends what the pair
// gives: a shorthand's longhands, one declaration, or nothing. `offset` is
// where the pair starts in the source text, for the observer.
void dispatchDeclaration(DeclarationList& list, std::string_view name, std::string_view value,
                         ReaderObserver* observer = nullptr, std::size_t offset = 0);

}  // namespace cssfilter
