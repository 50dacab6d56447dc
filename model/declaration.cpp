/*
 * Compares a declaration exactly with another, or its value with a text, folding only A to Z.
 */
#include "model/declaration.h"

namespace cssfilter {
namespace {

constexpr char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Dynamic type is ignored: a ColorDecl can equal a plain Declaration.
bool Declaration::equals(const Declaration* other) const {
    return other != nullptr && other->property == property && other->value == value;
}

bool Declaration::valueIs(std::string_view text) const {
    if (text.size() != value.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lowerAscii(text[i]) != lowerAscii(value[i])) return false;
    }
    return true;
}

}  // namespace cssfilter
