// The source scanner: splits CSS text into preludes (the text in front of a
// "{" or a ";") and block bodies (the text between "{" and "}"). It is not a
// CSS tokenizer. It knows only three things beyond the braces: a quoted
// string is one piece (a brace, ";", "@" or comment opener inside it is
// text); an at-rule's block ends at the "}" that balances its "{", so the
// rules nested in it are skipped with it; and comments, HTML comment markers
// and control characters are dropped on the way. An ordinary rule's block
// ends at its first "}" outside a string, and parentheses mean nothing.
//
// One Scanner belongs to one parse. It reads the caller's text in place (a
// view, never a copy) in a single forward pass. A token is gathered in one
// string reused for every prelude and block body, and `tokenText` views that
// string until the next step.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reader/reader_observer.h"

namespace cssfilter {

// How a run of plain text treats each byte value (scanner.cpp).
enum class RunByte : unsigned char;
using RunStops = std::array<RunByte, 256>;

// What a parse made of its text as a whole.
enum class ScanOutcome {
    Complete,        // one whole pass, whether or not it found a rule
    NotAStyleSheet,  // empty, or beginning with an HTML prologue: nothing scanned
};

enum class ScanState : int {
    ReadingPrelude = 1,
    ReadingRuleBlock = 2,
    BlockDone = 4,
    ReadingAtRuleBlock = 6,
};

// Where the characters of a token came from in the source text. The token
// drops comments and control characters, so its indexes drift from source
// offsets; an anchor is noted wherever a kept run does not continue the one
// before it.
class TokenOrigins {
public:
    void clear() { anchors_.clear(); }
    // The `length` characters appended at `tokenIndex` came from
    // `sourceOffset` on.
    void note(std::size_t tokenIndex, std::size_t sourceOffset, std::size_t length) {
        if (anchors_.empty() || sourceOffset != nextContiguous_) anchors_.push_back({tokenIndex, sourceOffset});
        nextContiguous_ = sourceOffset + length;
    }
    // The source offset of the token character at `tokenIndex`.
    std::size_t sourceOffset(std::size_t tokenIndex) const;

private:
    struct Anchor {
        std::size_t tokenIndex;
        std::size_t sourceOffset;
    };
    std::vector<Anchor> anchors_;
    std::size_t nextContiguous_ = 0;  // source offset just past the last run noted
};

class Scanner {
public:
    // The observer hears of the pieces the scanner drops; the scan is the
    // same without one.
    explicit Scanner(ReaderObserver* observer = nullptr) : observer_(observer) {}

    // Reads `text` up to its first zero byte and puts the cursor at its
    // start. Returns whether the text is non-empty.
    bool setInput(std::string_view text);
    bool atEnd() const { return cursor_ >= inputText_.size(); }

    // Whether the text starts with "<html" or "<!doctype" in any letter case.
    bool hasHtmlPrologue() const;

    // Moves past comments at the cursor, then past an HTML comment opener
    // and/or closer.
    void skipComments();

    // Moves to the end of the next prelude or block body and leaves it in
    // tokenText(); scanState() tells which one it was.
    void scanStep();

    ScanState scanState() const { return scanState_; }
    void setScanState(ScanState state) { scanState_ = state; }
    // The token of the last step; valid until the next step.
    std::string_view tokenText() const { return token_; }
    std::size_t cursor() const { return cursor_; }

    // Source offset of the current token: its first kept character, or where
    // its scan began when it is empty.
    std::size_t tokenOffset() const;
    // Source offsets of the token's characters.
    const TokenOrigins& tokenOrigins() const { return origins_; }
    // The token from its first character that is not white space, and that
    // character's source offset; empty when the token is all white space.
    // How a dropped block body is shown.
    struct TokenPiece {
        std::size_t offset;
        std::string_view text;
    };
    TokenPiece tokenContent() const;

private:
    // One pass of the prelude loop; returns whether the step is finished.
    bool readPrelude();
    void readBlock();
    // Copies the quoted string that starts at the cursor into the token and
    // moves past it: up to the same quote not escaped by a backslash, or up
    // to a line break or the end of the text when it is not closed.
    void copyString();
    // Copies the bytes from the cursor up to the first one that `stops`
    // says needs a look of its own (or the end) into the token in one
    // piece: most of a style sheet needs none.
    void copyRun(const RunStops& stops);
    // Whether a comment or an HTML comment marker starts at `offset`.
    bool markerAt(std::size_t offset) const;

    void clearToken();
    void appendByte(std::size_t offset) {
        origins_.note(token_.size(), offset, 1);
        token_ += inputText_[offset];
    }
    void report(DropReason reason) const;
    unsigned char byteAt(std::size_t offset) const { return static_cast<unsigned char>(inputText_[offset]); }

    std::string_view inputText_;
    std::size_t cursor_ = 0;
    ScanState scanState_ = ScanState::ReadingPrelude;
    std::string token_;

    ReaderObserver* observer_;
    TokenOrigins origins_;
    std::size_t tokenScanStart_ = 0;
};

// The driver loop of a parse: after each step, a prelude that opened a rule
// block goes to onPrelude(before) and a finished block to onBlock(before),
// where `before` is the state the step began in; the state goes back to
// ReadingPrelude after every block.
template <typename OnPrelude, typename OnBlock>
ScanOutcome walkScanSteps(Scanner& scanner, std::string_view text, OnPrelude&& onPrelude, OnBlock&& onBlock) {
    if (!scanner.setInput(text)) return ScanOutcome::NotAStyleSheet;
    scanner.setScanState(ScanState::ReadingPrelude);
    if (scanner.hasHtmlPrologue()) return ScanOutcome::NotAStyleSheet;
    do {
        const ScanState before = scanner.scanState();
        scanner.scanStep();
        const ScanState after = scanner.scanState();
        if (after == ScanState::ReadingRuleBlock) {
            onPrelude(before);
        } else if (after == ScanState::BlockDone) {
            onBlock(before);
            scanner.setScanState(ScanState::ReadingPrelude);
        }
    } while (!scanner.atEnd());
    return ScanOutcome::Complete;
}

}  // namespace cssfilter
