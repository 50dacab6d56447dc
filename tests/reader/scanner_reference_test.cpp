// The scanner against a literal reading of its grammar: one character at a
// time, comments and markers looked for at every position, strings and
// nested at-rule blocks followed as the grammar says. Both walk generated
// texts full of comment openers, HTML comment markers, hyphens, quotes,
// backslashes, control characters and braces, and must give the same steps:
// the same state and the same token after each one, with and without an
// observer (which makes the scanner keep source offsets).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "reader/byte_lanes.h"
#include "reader/reader_observer.h"
#include "reader/scanner.h"
#include "sheet_text.h"

namespace cssfilter {
namespace {

constexpr bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The grammar read literally, character by character.
class ReferenceScanner {
public:
    explicit ReferenceScanner(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

    bool atEnd() const { return cursor_ >= text_.size(); }
    int state() const { return state_; }
    void setState(int state) { state_ = state; }
    const std::string& token() const { return token_; }

    void step() {
        token_.clear();
        if (state_ == 1) {
            while (!atEnd() && isSpace(text_[cursor_])) ++cursor_;
        }
        bool finished = false;
        while (!atEnd() && !finished) {
            skipComments();
            if (state_ == 1) {
                finished = prelude();
            } else if (state_ == 2 || state_ == 6) {
                block();
                finished = true;
            } else {
                finished = true;
            }
        }
    }

private:
    bool at(char c) const { return !atEnd() && text_[cursor_] == c; }

    void skipComments() {
        while (!atEnd() && text_.size() - cursor_ >= 2 && text_.substr(cursor_, 2) == "/*") {
            const std::size_t close = text_.find("*/", cursor_ + 2);
            cursor_ = close == std::string_view::npos ? text_.size() : close + 2;
        }
        if (text_.size() - cursor_ < 5) return;
        if (text_.substr(cursor_, 4) == "<!--") cursor_ += 4;
        if (text_.substr(cursor_, 3) == "-->") cursor_ += 3;
    }

    bool prelude() {
        token_.clear();
        while (!atEnd() && !at('{') && !at(';')) {
            skipComments();
            if (atEnd() || at('{') || at(';')) break;
            if (at('"') || at('\'')) {
                string();
                continue;
            }
            if (at('@')) state_ = 6;
            if (!isControlByte(text_[cursor_])) token_ += text_[cursor_];
            ++cursor_;
        }
        if (atEnd()) return true;
        if (state_ == 6 && at(';')) {
            ++cursor_;
            state_ = 1;
            if (at('}')) ++cursor_;
            return true;
        }
        if (at(';')) {
            ++cursor_;
            return false;
        }
        ++cursor_;
        if (state_ != 6) state_ = 2;
        return true;
    }

    void block() {
        token_.clear();
        int depth = 0;
        while (!atEnd()) {
            skipComments();
            if (atEnd()) break;
            if (at('}') && depth == 0) break;
            if (at('"') || at('\'')) {
                string();
                continue;
            }
            if (state_ == 6 && at('{')) ++depth;
            if (at('}')) --depth;
            keep(text_[cursor_++]);
        }
        state_ = 4;
        if (!atEnd()) ++cursor_;
    }

    void string() {
        const char quote = text_[cursor_];
        keep(text_[cursor_++]);
        while (!atEnd() && !at('\n') && !at('\r') && !at('\f')) {
            const char c = text_[cursor_++];
            keep(c);
            if (c == quote) return;
            if (c == '\\' && !atEnd()) keep(text_[cursor_++]);
        }
    }

    void keep(char c) {
        if (!isControlByte(c)) token_ += c;
    }

    std::string_view text_;
    std::size_t cursor_ = 0;
    int state_ = 1;
    std::string token_;
};

// Takes reports and drops them: only its presence matters.
class SilentObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece&) override {}
};

struct Step {
    int state;
    std::string token;
    bool operator==(const Step&) const = default;
};

std::vector<Step> referenceSteps(std::string_view text) {
    ReferenceScanner scanner(text);
    std::vector<Step> steps;
    do {
        scanner.step();
        steps.push_back({scanner.state(), scanner.token()});
        if (scanner.state() == 4) scanner.setState(1);
    } while (!scanner.atEnd());
    return steps;
}

// The scanner's steps; with an observer, every token character must also
// come from the source offset the scanner notes for it.
std::vector<Step> scannerSteps(std::string_view text, bool observed) {
    SilentObserver observer;
    Scanner scanner(observed ? &observer : nullptr);
    scanner.setInput(text);
    scanner.setScanState(ScanState::ReadingPrelude);
    std::vector<Step> steps;
    do {
        scanner.scanStep();
        const std::string token(scanner.tokenText());
        steps.push_back({static_cast<int>(scanner.scanState()), token});
        if (observed) {
            for (std::size_t i = 0; i < token.size(); ++i) {
                const std::size_t offset = scanner.tokenOrigins().sourceOffset(i);
                EXPECT_TRUE(offset < text.size() && text[offset] == token[i])
                    << "token character " << i << " of " << reader_test::printable(token);
            }
        }
        if (scanner.scanState() == ScanState::BlockDone) scanner.setScanState(ScanState::ReadingPrelude);
    } while (!scanner.atEnd());
    return steps;
}

// Pieces that make the scanner look closer, and ordinary text between them.
const char* const kPieces[] = {
    "/", "*", "/*", "*/", "<", "!", "-", "--", "-->", "<!--", ">", "->", "{", "}", ";", "@",
    " ", "\n", "\t", "\r\n", "\f", "\x01", "\x7F", "a", "p", "h1", ":", "color: red", "\xE9", "\"", "'", "\\",
    "\\\"", "@media x {", "\"a}b\"",
};

std::string generatedText(std::mt19937& random, std::size_t pieces) {
    std::string text;
    for (std::size_t i = 0; i < pieces; ++i) text += kPieces[random() % std::size(kPieces)];
    return text;
}

void expectSameSteps(const std::string& text) {
    const std::vector<Step> expected = referenceSteps(text);
    ASSERT_EQ(scannerSteps(text, false), expected) << reader_test::printable(text);
    ASSERT_EQ(scannerSteps(text, true), expected) << reader_test::printable(text);
}

TEST(ScannerAgainstReference, ShortGeneratedTexts) {
    std::mt19937 random(20261222);
    for (int i = 0; i < 20000; ++i) expectSameSteps(generatedText(random, random() % 40));
}

// Blocks and preludes longer than the scanner's buffer step, with markers
// and line breaks on both sides of each growth.
TEST(ScannerAgainstReference, LongTokens) {
    std::mt19937 random(7);
    for (int i = 0; i < 40; ++i) {
        std::string text = "p" + std::string(4090 + random() % 12, 'x') + generatedText(random, 30);
        text += "{" + std::string(8185 + random() % 12, '-') + generatedText(random, 60) + "}";
        text += generatedText(random, 200);
        expectSameSteps(text);
    }
}

// The closer is recognised at its ">": the hyphens in front of it are
// looked at only from where the copy began.
TEST(ScannerAgainstReference, CloserNextToOtherMarkers) {
    for (const char* text : {"p{a-->b}   ", "p{a--->b}  ", "p{<!---->b} ", "p{/**/-->b} ", "p{x}-->   ",
                             "-->p{a}    ", "p{-->}     ", "p{a->}      ", "p{a-- >b}   ", "p{a\n-->b}  ",
                             "p{a-\n->b}  ", "p{-->", "p{a-->", "<!---->", "p{/*-->*/b}"}) {
        expectSameSteps(text);
    }
}

// Every byte value at every position of a prelude, of a block body and of
// a string in an at-rule block, with plain text of every length around it.
TEST(ScannerAgainstReference, EveryByteAtEveryWordPosition) {
    for (int value = 1; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        for (std::size_t before = 0; before < 18; ++before) {
            const std::size_t after = 17 - before;
            const std::string plainBefore(before, 'a');
            const std::string plainAfter(after, 'b');
            expectSameSteps(plainBefore + byte + plainAfter + "{x}");
            expectSameSteps("p{" + plainBefore + byte + plainAfter + "}q{y}");
            expectSameSteps("p{" + plainBefore + byte + byte + plainAfter + "}");
            expectSameSteps("@m{p{x:'" + plainBefore + byte + plainAfter + "'}}q{y}");
        }
    }
}

// The word masks against the bytes a selector piece's copy has to look at,
// for every byte value in every lane of a word of plain bytes (and of bytes
// of 0x80 and up, which are plain too).
TEST(ByteLanes, MarkExactlyTheBytesToLookAt) {
    const auto inSelectorSet = [](unsigned b) { return b <= 0x20 || b == 0x7F || b == '>' || b == '+'; };
    for (const unsigned filler : {unsigned{'a'}, unsigned{'-'}, 0x80U, 0xFFU, unsigned{'x'}}) {
        for (unsigned value = 0; value < 256; ++value) {
            for (std::size_t lane = 0; lane < 8; ++lane) {
                char bytes[8];
                for (char& b : bytes) b = static_cast<char>(filler);
                bytes[lane] = static_cast<char>(value);
                const std::uint64_t selector = byte_lanes::selectorStops(byte_lanes::load(bytes));
                // Only the lanes holding a byte of the set are marked.
                for (std::size_t k = 0; k < 8; ++k) {
                    const unsigned b = static_cast<unsigned char>(bytes[k]);
                    char probe[8] = {};
                    probe[k] = static_cast<char>(0x80);
                    EXPECT_EQ((selector & byte_lanes::load(probe)) != 0, inSelectorSet(b)) << value << " lane " << k;
                }
                EXPECT_EQ(selector & ~byte_lanes::kTopBits, 0U);
                if (inSelectorSet(value)) {
                    EXPECT_EQ(byte_lanes::bytesBeforeFirst(selector), lane);
                }
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
