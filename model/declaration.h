// Declarations of the style sheet model: a property id and a value text.
// ColorDecl and DisplayDecl differ from Declaration only in their dynamic
// type; the factory picks them by property id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/object_pool.h"

namespace cssfilter {

class Declaration {
public:
    CSSFILTER_POOLED_OBJECT
    Declaration(std::int16_t propertyId, std::string valueText) : property(propertyId), value(std::move(valueText)) {}
    virtual ~Declaration() = default;
    Declaration(const Declaration&) = default;
    Declaration& operator=(const Declaration&) = default;

    // Both the property and the value (byte for byte) are equal.
    virtual bool equals(const Declaration* other) const;
    // The value equals `text` ignoring ASCII letter case.
    virtual bool valueIs(std::string_view text) const;

    std::int16_t property;
    std::string value;
};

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
