#include "reader/scanner.h"

#include <algorithm>

#include "base/invariant.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

constexpr bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

// What a byte means to a run of plain text: nothing, the end of the run
// (control characters, which are dropped, quotes, and the bytes that end or
// mark a token), or the first byte of a comment or an HTML comment marker,
// which ends the run only where a marker really starts.
enum class RunByte : unsigned char { Plain, Stop, MarkerStart };

namespace {

constexpr RunStops runStops(std::string_view stops, bool markers) {
    RunStops table{};
    for (std::size_t b = 0; b < 0x20; ++b) table[b] = RunByte::Stop;
    table[0x7F] = RunByte::Stop;
    for (const char c : stops) table[static_cast<unsigned char>(c)] = RunByte::Stop;
    if (markers) {
        for (const char c : std::string_view("/<-")) table[static_cast<unsigned char>(c)] = RunByte::MarkerStart;
    }
    return table;
}

constexpr RunStops kPreludeStops = runStops("\"'{;@", true);
constexpr RunStops kBlockStops = runStops("\"'{}", true);
// Inside a string only the quotes, the backslash and control characters
// (line breaks among them) matter; comment openers are text there.
constexpr RunStops kStringStops = runStops("\"'\\", false);

constexpr bool isQuote(unsigned char byte) { return byte == '"' || byte == '\''; }

// A line break ends a string that is not closed before it.
constexpr bool isLineBreak(unsigned char byte) { return byte == '\n' || byte == '\r' || byte == '\f'; }

constexpr std::string_view kHtmlCommentOpener = "<!--";
constexpr std::string_view kHtmlCommentCloser = "-->";
constexpr std::string_view kHtmlTag = "<html";
constexpr std::string_view kDoctype = "<!doctype";

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix) {
    if (text.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        if (toLowerAscii(text[i]) != lowerPrefix[i]) return false;
    }
    return true;
}

// A prelude of nothing but spaces and comments is not worth reporting.
bool hasVisibleText(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return !isWhiteSpace(c); });
}

}  // namespace

std::size_t TokenOrigins::sourceOffset(std::size_t tokenIndex) const {
    if (anchors_.empty()) return tokenIndex;
    // The last anchor at or before the index.
    auto after = std::upper_bound(anchors_.begin(), anchors_.end(), tokenIndex,
                                  [](std::size_t index, const Anchor& anchor) { return index < anchor.tokenIndex; });
    if (after == anchors_.begin()) return anchors_.front().sourceOffset;
    const Anchor& anchor = *(after - 1);
    return anchor.sourceOffset + (tokenIndex - anchor.tokenIndex);
}

bool Scanner::setInput(std::string_view text) {
    const std::size_t zero = text.find('\0');
    inputText_ = zero == std::string_view::npos ? text : text.substr(0, zero);
    cursor_ = 0;
    clearToken();
    return !inputText_.empty();
}

bool Scanner::hasHtmlPrologue() const {
    return startsWithIgnoringCase(inputText_, kHtmlTag) || startsWithIgnoringCase(inputText_, kDoctype);
}

void Scanner::skipComments() {
    const std::size_t size = inputText_.size();
    // Nothing to skip unless the cursor is at a "/" (a comment), a "<" (an
    // opener) or a "-" (a closer): the usual case, decided on one byte.
    if (cursor_ >= size) return;
    if (const char at = inputText_[cursor_]; at != '/' && at != '<' && at != '-') return;
    while (size - cursor_ >= 2 && inputText_[cursor_] == '/' && inputText_[cursor_ + 1] == '*') {
        // The closer must begin after the opener, so "/*/" does not close itself.
        const std::size_t closer = inputText_.find("*/", cursor_ + 2);
        cursor_ = closer == std::string_view::npos ? size : closer + 2;
    }
    if (size - cursor_ < 5) return;
    if (inputText_.substr(cursor_, kHtmlCommentOpener.size()) == kHtmlCommentOpener) {
        cursor_ += kHtmlCommentOpener.size();
    }
    if (inputText_.substr(cursor_, kHtmlCommentCloser.size()) == kHtmlCommentCloser) {
        cursor_ += kHtmlCommentCloser.size();
    }
}

// White space in front of a prelude is skipped; a block body keeps its
// own, so a block of nothing but white space is a body (a rule without
// declarations) and only "{}" is none.
void Scanner::scanStep() {
    clearToken();
    if (scanState_ == ScanState::ReadingPrelude) {
        while (!atEnd() && isWhiteSpace(inputText_[cursor_])) ++cursor_;
    }
    bool finished = false;
    while (!atEnd() && !finished) {
        skipComments();
        switch (scanState_) {
            case ScanState::ReadingPrelude:
                finished = readPrelude();
                break;
            case ScanState::ReadingRuleBlock:
            case ScanState::ReadingAtRuleBlock:
                readBlock();
                finished = true;
                break;
            case ScanState::BlockDone:
                // The driver resets the state after every block.
                requireInvariant(false, "a scan step begins after a finished block");
                break;
        }
    }
}

bool Scanner::readPrelude() {
    clearToken();
    const auto endsPrelude = [this] { return atEnd() || inputText_[cursor_] == '{' || inputText_[cursor_] == ';'; };
    while (!endsPrelude()) {
        copyRun(kPreludeStops);
        skipComments();
        if (endsPrelude()) break;
        const unsigned char byte = byteAt(cursor_);
        if (isQuote(byte)) {
            copyString();
            continue;
        }
        if (byte == '@') scanState_ = ScanState::ReadingAtRuleBlock;
        if (!isControl(byte)) appendByte(cursor_);
        ++cursor_;
    }

    if (atEnd()) {
        // Unfinished: the prelude is never followed by a block.
        if (scanState_ == ScanState::ReadingAtRuleBlock) {
            report(DropReason::AtRuleSkipped);
        } else if (hasVisibleText(token_)) {
            report(DropReason::PreludeDiscarded);
        }
        return true;
    }
    if (scanState_ == ScanState::ReadingAtRuleBlock && inputText_[cursor_] == ';') {
        report(DropReason::AtRuleSkipped);
        ++cursor_;
        scanState_ = ScanState::ReadingPrelude;
        if (!atEnd() && inputText_[cursor_] == '}') ++cursor_;
        return true;
    }
    if (inputText_[cursor_] == ';') {
        // The prelude so far is discarded by the next pass.
        if (hasVisibleText(token_)) report(DropReason::PreludeDiscarded);
        ++cursor_;
        return false;
    }
    ++cursor_;  // past "{"
    // The state turned to ReadingAtRuleBlock exactly when an "@" outside a
    // string was added to the prelude: this call began with ReadingPrelude
    // and an empty token.
    if (scanState_ == ScanState::ReadingAtRuleBlock) {
        report(DropReason::AtRuleSkipped);
    } else {
        scanState_ = ScanState::ReadingRuleBlock;
    }
    return true;
}

// A rule's block ends at its first "}". An at-rule's block holds whole
// rules and blocks of its own (@media, @supports, @keyframes), so it ends
// at the "}" that balances its "{": `depth` counts the blocks open inside it.
void Scanner::readBlock() {
    clearToken();
    const bool nests = scanState_ == ScanState::ReadingAtRuleBlock;
    std::size_t depth = 0;
    while (!atEnd()) {
        copyRun(kBlockStops);
        skipComments();
        if (atEnd()) break;
        const unsigned char byte = byteAt(cursor_);
        if (byte == '}') {
            if (depth == 0) break;
            --depth;
        } else if (byte == '{' && nests) {
            ++depth;
        } else if (isQuote(byte)) {
            copyString();
            continue;
        }
        if (!isControl(byte)) appendByte(cursor_);
        ++cursor_;
    }
    scanState_ = ScanState::BlockDone;
    if (!atEnd()) ++cursor_;  // past "}"
}

// Inside a string nothing is looked at but the quotes, the backslashes and
// the line breaks; its control characters are dropped as everywhere else.
void Scanner::copyString() {
    const unsigned char quote = byteAt(cursor_);
    appendByte(cursor_);
    ++cursor_;
    while (!atEnd()) {
        copyRun(kStringStops);
        if (atEnd()) return;
        const unsigned char byte = byteAt(cursor_);
        if (isLineBreak(byte)) return;
        if (!isControl(byte)) appendByte(cursor_);
        ++cursor_;
        if (byte == quote) return;
        if (byte == '\\' && !atEnd()) {
            // The escaped byte is text, whatever it is.
            if (!isControl(byteAt(cursor_))) appendByte(cursor_);
            ++cursor_;
        }
    }
}

std::size_t Scanner::tokenOffset() const {
    if (token_.empty()) return tokenScanStart_;
    return origins_.sourceOffset(0);
}

Scanner::TokenPiece Scanner::tokenContent() const {
    const std::string_view token = tokenText();
    const std::size_t start = std::min(token.find_first_not_of(" \t\n\v\f\r"), token.size());
    if (start == 0) return {tokenOffset(), token};
    return {origins_.sourceOffset(start), token.substr(start)};
}

// skipComments moves exactly where this is true.
bool Scanner::markerAt(std::size_t offset) const {
    const std::string_view rest = inputText_.substr(offset);
    if (rest.starts_with("/*")) return true;
    return rest.size() >= 5 && (rest.starts_with(kHtmlCommentOpener) || rest.starts_with(kHtmlCommentCloser));
}

void Scanner::copyRun(const RunStops& stops) {
    const std::size_t start = cursor_;
    const std::size_t size = inputText_.size();
    const char* const text = inputText_.data();
    std::size_t end = start;
    for (; end < size; ++end) {
        const RunByte kind = stops[static_cast<unsigned char>(text[end])];
        if (kind != RunByte::Plain && (kind == RunByte::Stop || markerAt(end))) break;
    }
    cursor_ = end;
    const std::size_t count = end - start;
    if (count == 0) return;
    origins_.note(token_.size(), start, count);
    token_.append(inputText_, start, count);
}

void Scanner::clearToken() {
    token_.clear();
    origins_.clear();
    tokenScanStart_ = cursor_;
}

void Scanner::report(DropReason reason) const {
    if (observer_ == nullptr) return;
    observer_->dropped(DroppedPiece{reason, tokenOffset(), token_});
}

}  // namespace cssfilter
