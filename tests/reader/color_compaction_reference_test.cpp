// compactColorFunctions starts its copy at the first "rgb" and leaves a text
// without one alone. Against the copy from the first byte: texts with the
// prefix at the start, in the middle, at the very end (where it is too
// short to count), repeated, cut off, in capitals, and generated ones.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "reader/value_tokens.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

// The copy read from the first byte on.
std::string copiedFromTheStart(std::string text) {
    const std::string_view view(text);
    const auto startsWithRgb = [&view](std::size_t at) {
        return view.size() - at >= 4 && view.compare(at, 3, "rgb") == 0;
    };
    std::size_t read = 0;
    std::size_t write = 0;
    bool inside = false;
    const std::size_t size = text.size();
    while (read < size) {
        if (startsWithRgb(read)) {
            for (int k = 0; k < 3; ++k) text[write++] = text[read++];
            if (text[read] == 'a') {
                text[write++] = text[read++];
                if (read == size) break;
            }
            if (text[read] == '(') {
                text[write++] = text[read++];
                inside = true;
                if (read == size) break;
            }
        }
        const char c = text[read];
        if (!inside) {
            text[write++] = c;
        } else if (c != ' ') {
            text[write++] = c;
            if (c == ')') inside = false;
        }
        ++read;
    }
    text.resize(write);
    return text;
}

std::string compacted(std::string text) {
    compactColorFunctions(text);
    return text;
}

TEST(ColorCompaction, StartsAtTheFirstPrefix) {
    for (const char* text :
         {"", "r", "rg", "rgb", "rgba", "rgb(", "rgba(", "rgb( 1, 2 )", "x rgb( 1 , 2 ) y", "1px solid rgb( 1, 2, 3 )",
          "red", "rg b( 1 )", "RGB( 1, 2 )", "rgbrgb( 1 )", "a b c rgb", "a b c rgb ", "a rgba ( 1 )",
          "rgba( 1 ) rgb( 2 )",
          "rgb( 1 ", "xrgb( 1 ) ) ( 2 )", "r g b ( 1 )", "#fff rgba(1, 2, 3, .5) none"}) {
        EXPECT_EQ(compacted(text), copiedFromTheStart(text)) << reader_test::printable(text);
    }
}

TEST(ColorCompaction, GeneratedTexts) {
    const char* const pieces[] = {"rgb", "rgba", "r", "g", "b", "a", "(", ")", " ", "  ", ",", "1", "RGB", "x"};
    std::mt19937 random(99);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (std::size_t n = random() % 12; n > 0; --n) text += pieces[random() % std::size(pieces)];
        ASSERT_EQ(compacted(text), copiedFromTheStart(text)) << reader_test::printable(text);
    }
}

}  // namespace
}  // namespace cssfilter
