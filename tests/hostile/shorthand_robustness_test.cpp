// Arbitrary values through every shorthand handler: no handler may read
// out of bounds (the sanitizer build checks that), and each emits only the
// longhands that belong to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "model/rule.h"
#include "reader/declaration_emitter.h"
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"

namespace cssfilter {
namespace {

// Pieces are joined with no separator of their own, so "rgb(", "12" and "," give the unclosed
// "rgb(12,", and "1px" next to "solid" gives "1pxsolid". The last piece is a byte outside ASCII,
// negative where char is signed.
constexpr std::string_view kPieces[] = {
    "rgb(", ")", ",", " ", "  ", "\t", "/", "'", "\"", "1px", "2PX", "12", "thin", "THICK", "solid",
    "red", "#abc", "bold", "italic", "normal", "small-caps", "url(", "inside", "disc", "underline",
    "none", "Arial", "\x80",
};

// The caller's state is advanced in place, so successive calls continue one sequence. Adding,
// removing or reordering pieces changes the values that a given seed produces.
std::string generatedValue(std::uint32_t& state) {
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat after short periods, so they are dropped
        // before the remainders are taken. From state 7 the first result is 4006077, which makes
        // the first value 7 pieces long.
        return state >> 8;
    };
    std::string value;
    // The count runs from 0 to 9; at 0 the value is empty, so handlers meet empty input too.
    for (std::uint32_t i = next() % 10; i > 0; --i) value += kPieces[next() % std::size(kPieces)];
    return value;
}

struct HandlerRange {
    const char* name;
    void (*handler)(DeclarationEmitter&, std::string_view);
    // The permitted set, not a required one: a handler that emits nothing passes.
    std::vector<std::int16_t> longhands;
};

// Fixes the side, because expandBorderSide takes a third argument and does not fit the handler
// pointer.
void borderTop(DeclarationEmitter& out, std::string_view value) { expandBorderSide(out, value, "top"); }

TEST(ShorthandRobustness, HandlersEmitOnlyTheirOwnLonghands) {
    using namespace Property;
    const HandlerRange handlers[] = {
        {"margin", expandMargin, {MarginTop, MarginRight, MarginBottom, MarginLeft}},
        {"padding", expandPadding, {PaddingTop, PaddingRight, PaddingBottom, PaddingLeft}},
        {"border-color", expandBorderColor, {BorderTopColor, BorderRightColor, BorderBottomColor, BorderLeftColor}},
        {"border-style", expandBorderStyle, {BorderTopStyle, BorderRightStyle, BorderBottomStyle, BorderLeftStyle}},
        {"border-width", expandBorderWidth, {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth}},
        {"border-top", borderTop, {BorderTopWidth, BorderTopStyle, BorderTopColor}},
        {"border",
         expandBorder,
         {BorderTopWidth, BorderRightWidth, BorderBottomWidth, BorderLeftWidth, BorderTopStyle, BorderRightStyle,
          BorderBottomStyle, BorderLeftStyle, BorderTopColor, BorderRightColor, BorderBottomColor,
          BorderLeftColor}},
        {"font-family", expandFontFamily, {FontFamily}},
        {"font", expandFont, {FontStyle, FontVariant, FontWeight, FontSize, LineHeight, FontFamily}},
        {"list-style", expandListStyle, {ListStylePosition, ListStyleType}},
        {"text-decoration", filterTextDecoration, {TextDecoration}},
        {"background", expandBackground, {BackgroundColor}},
    };
    // A constant seed repeats the same 3000 values on every run, so a failure can be reproduced.
    std::uint32_t state = 7u;
    for (int round = 0; round < 3000; ++round) {
        const std::string value = generatedValue(state);
        for (const HandlerRange& h : handlers) {
            // A fresh list for each call keeps one handler's declarations from being checked
            // against another's longhands.
            DeclarationList list;
            DeclarationEmitter emitter(list, nullptr, 0);
            h.handler(emitter, value);
            for (const auto& declaration : list) {
                EXPECT_NE(std::find(h.longhands.begin(), h.longhands.end(), declaration->property),
                          h.longhands.end())
                    << h.name << ": \"" << value << "\" gave property " << declaration->property;
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
