// Arbitrary texts through every value operation: nothing may read out of
// bounds or overflow (the sanitizer build checks that), and the invariants
// that callers rely on hold for every input. The texts come from a fixed
// generator, so a failure is reproducible.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "reader/keywords.h"
#include "reader/value_tokens.h"
#include "reader/value_validation.h"
#include "values/colors.h"

namespace cssfilter {
namespace {

// Pieces that steer the texts into the interesting branches.
constexpr std::string_view kPieces[] = {
    "rgb", "rgba", "(", ")", ",", " ", "\t", "%", ".", "-", "#", "'", "\"", "/", "a", "F", "g", "0", "9",
    "255", "99999999999", "px", "PT", "em", "thin", "solid", "red", "url(", "window", "\x80", "\xff",
};

class TextGenerator {
public:
    explicit TextGenerator(std::uint32_t seed) : state_(seed) {}
    std::string next() {
        std::string text;
        std::uint32_t pieces = nextNumber() % 12;
        for (std::uint32_t i = 0; i < pieces; ++i) text += kPieces[nextNumber() % std::size(kPieces)];
        return text;
    }

private:
    std::uint32_t nextNumber() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    std::uint32_t state_;
};

TEST(ValueRobustness, InvariantsHoldForArbitraryTexts) {
    TextGenerator generator(20240601u);
    for (int round = 0; round < 20000; ++round) {
        const std::string text = generator.next();
        SCOPED_TRACE('"' + text + '"');

        std::string compacted = text;
        compactColorFunctions(compacted);
        EXPECT_LE(compacted.size(), text.size());

        const auto words = splitWords(text);
        ASSERT_FALSE(words.empty());
        for (const std::string& word : words) EXPECT_EQ(word.find(' '), std::string::npos);

        for (std::string_view piece : splitOnAny(text, ", ")) {
            EXPECT_FALSE(piece.empty());
            EXPECT_EQ(piece.find_first_of(", "), std::string_view::npos);
        }

        if (const std::optional<ParsedColor> color = parseColor(text)) {
            EXPECT_LE(color->colorRef, 0xFFFFFFu) << color->colorRef;
        }

        if (const std::optional<std::int32_t> component = parseColorComponent(text)) {
            EXPECT_GE(*component, 0);
            EXPECT_LE(*component, 255);
        }

        int pixels = borderWidthPixels(text);
        EXPECT_TRUE(pixels == 0 || pixels == 2 || pixels == 4 || pixels == 6);
        (void)isColor(text);
        (void)isNumber(text);
        (void)isLength(text);
        (void)isInteger(text);
        (void)isBorderStyle(text);
        for (std::int16_t id = -1; id <= kPropertyCount; ++id) (void)isValidValue(id, text);
    }
}

}  // namespace
}  // namespace cssfilter
