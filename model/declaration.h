// Declarations of the style sheet model: a property id and a value text.
// ColorDecl and DisplayDecl differ from Declaration only in their dynamic
// type; the factory picks them by property id. The value is a copy kept in
// the conversion's arena for as long as the declaration lives.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/model_arena.h"

namespace cssfilter {

class Declaration {
public:
    CSSFILTER_MODEL_OBJECT
    Declaration(std::int16_t propertyId, std::string_view valueText)
        : property(propertyId), value(model_memory::keepText(valueText)) {}
    virtual ~Declaration() { model_memory::releaseText(value); }
    Declaration(const Declaration&) = delete;
    Declaration& operator=(const Declaration&) = delete;

    // Both the property and the value (byte for byte) are equal.
    virtual bool equals(const Declaration* other) const;
    // The value equals `text` ignoring ASCII letter case.
    virtual bool valueIs(std::string_view text) const;

    std::int16_t property;
    std::string_view value;
};
static_assert(sizeof(Declaration) <= ModelArena::kLargestPooled, "a declaration's text lives with the arena");

// For background-color and color.
class ColorDecl : public Declaration {
public:
    using Declaration::Declaration;
};

// For display.
class DisplayDecl : public Declaration {
public:
    using Declaration::Declaration;
};

}  // namespace cssfilter
