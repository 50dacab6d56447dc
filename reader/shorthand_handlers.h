// The shorthand handlers: each cuts a shorthand's value into words, decides
// which longhand each word sets and emits the longhands through the
// declaration emitter, which tests every value on its own.
#pragma once

#include <string_view>

#include "reader/declaration_emitter.h"

namespace cssfilter {

// Box shorthands.
void expandMargin(DeclarationEmitter& out, std::string_view value);
void expandPadding(DeclarationEmitter& out, std::string_view value);
void expandBorderColor(DeclarationEmitter& out, std::string_view value);
void expandBorderStyle(DeclarationEmitter& out, std::string_view value);
void expandBorderWidth(DeclarationEmitter& out, std::string_view value);
// `side` is "top", "right", "bottom" or "left".
void expandBorderSide(DeclarationEmitter& out, std::string_view value, std::string_view side);
void expandBorder(DeclarationEmitter& out, std::string_view value);

// Font, list-style, text-decoration and background.
void expandFontFamily(DeclarationEmitter& out, std::string_view value);
void expandFont(DeclarationEmitter& out, std::string_view value);
void expandListStyle(DeclarationEmitter& out, std::string_view value);
void filterTextDecoration(DeclarationEmitter& out, std::string_view value);
void expandBackground(DeclarationEmitter& out, std::string_view value);

}  // namespace cssfilter
