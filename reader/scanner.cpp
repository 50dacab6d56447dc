#include "reader/scanner.h"

#include <algorithm>
#include <array>

#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// Bytes at which the fast copy of plain text must stop and look closer.
// "/", "<" and "-" may begin a comment, an HTML comment opener or closer;
// control characters are dropped; the rest end or mark the token.
enum : unsigned char { kPreludeStop = 1, kBlockStop = 2 };

constexpr std::array<unsigned char, 256> makeStopTable() {
    std::array<unsigned char, 256> table{};
    for (std::size_t b = 0; b < 0x20; ++b) table[b] = kPreludeStop | kBlockStop;
    table[0x7F] = kPreludeStop | kBlockStop;
    for (const char c : {'/', '<', '-'}) table[static_cast<unsigned char>(c)] = kPreludeStop | kBlockStop;
    for (const char c : {'{', ';', '@'}) table[static_cast<unsigned char>(c)] |= kPreludeStop;
    table[static_cast<unsigned char>('}')] |= kBlockStop;
    return table;
}

constexpr std::array<unsigned char, 256> kStops = makeStopTable();

constexpr bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

constexpr bool isMarkerStart(unsigned char byte) { return byte == '/' || byte == '<' || byte == '-'; }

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

void TokenOrigins::note(std::size_t tokenIndex, std::size_t sourceOffset, std::size_t length) {
    if (anchors_.empty() || sourceOffset != nextContiguous_) anchors_.push_back({tokenIndex, sourceOffset});
    nextContiguous_ = sourceOffset + length;
}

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
    tokenText_.reserve(256);
    return !inputText_.empty();
}

bool Scanner::hasHtmlPrologue() const {
    return startsWithIgnoringCase(inputText_, kHtmlTag) || startsWithIgnoringCase(inputText_, kDoctype);
}

bool Scanner::commentOrMarkerAt(std::size_t offset) const {
    const std::size_t remaining = inputText_.size() - offset;
    if (remaining < 2) return false;
    const std::string_view rest = inputText_.substr(offset);
    // Most "-", "/" and "<" are followed by something that opens nothing.
    if (rest[1] != '*' && rest[1] != '!' && rest[1] != '-') return false;
    if (rest[0] == '/' && rest[1] == '*') return true;
    if (remaining < 5) return false;
    return rest.substr(0, kHtmlCommentOpener.size()) == kHtmlCommentOpener ||
           rest.substr(0, kHtmlCommentCloser.size()) == kHtmlCommentCloser;
}

void Scanner::skipComments() {
    const std::size_t size = inputText_.size();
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

void Scanner::scanStep() {
    clearToken();
    while (!atEnd() && isWhiteSpace(inputText_[cursor_])) ++cursor_;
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
                // The driver resets the state before the next step.
                finished = true;
                break;
        }
    }
}

bool Scanner::readPrelude() {
    clearToken();
    const auto endsPrelude = [this] { return atEnd() || inputText_[cursor_] == '{' || inputText_[cursor_] == ';'; };
    while (!endsPrelude()) {
        copyPlainText(kPreludeStop);
        if (endsPrelude()) break;

        skipComments();
        if (endsPrelude()) break;
        const unsigned char byte = byteAt(cursor_);
        if (byte == '@') scanState_ = ScanState::ReadingAtRuleBlock;
        if (!isControl(byte)) appendRun(cursor_, cursor_ + 1);
        ++cursor_;
    }

    if (atEnd()) {
        // Unfinished: the prelude is never followed by a block.
        if (scanState_ == ScanState::ReadingAtRuleBlock) {
            report(DropReason::AtRuleSkipped);
        } else if (hasVisibleText(tokenText_)) {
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
        if (hasVisibleText(tokenText_)) report(DropReason::PreludeDiscarded);
        ++cursor_;
        return false;
    }
    ++cursor_;  // past "{"
    if (tokenText_.find('@') != std::string::npos) {
        scanState_ = ScanState::ReadingAtRuleBlock;
        report(DropReason::AtRuleSkipped);
    } else {
        scanState_ = ScanState::ReadingRuleBlock;
    }
    return true;
}

void Scanner::readBlock() {
    clearToken();
    const auto endsBlock = [this] { return atEnd() || inputText_[cursor_] == '}'; };
    while (!endsBlock()) {
        copyPlainText(kBlockStop);
        if (endsBlock()) break;

        skipComments();
        if (endsBlock()) break;
        if (!isControl(byteAt(cursor_))) appendRun(cursor_, cursor_ + 1);
        ++cursor_;
    }
    scanState_ = ScanState::BlockDone;
    if (!atEnd()) ++cursor_;  // past "}"
}

// The fast path of both loops. A character is plain when it can neither end
// the token nor make skipComments move: for plain characters one turn of the
// loop only appends, so runs of them are copied at once.
void Scanner::copyPlainText(unsigned char stopMask) {
    const std::size_t size = inputText_.size();
    std::size_t position = cursor_;
    std::size_t runStart = position;
    while (position < size) {
        const unsigned char byte = byteAt(position);
        if ((kStops[byte] & stopMask) == 0) {
            ++position;
        } else if (isControl(byte)) {
            // Dropped: control characters don't even become a space.
            appendRun(runStart, position);
            runStart = ++position;
        } else if (isMarkerStart(byte) && !commentOrMarkerAt(position)) {
            ++position;
        } else {
            break;
        }
    }
    appendRun(runStart, position);
    cursor_ = position;
}

std::size_t Scanner::tokenOffset() const {
    if (tokenText_.empty()) return tokenScanStart_;
    return observer_ != nullptr ? origins_.sourceOffset(0) : tokenScanStart_;
}

void Scanner::clearToken() {
    tokenText_.clear();
    origins_.clear();
    tokenScanStart_ = cursor_;
}

void Scanner::appendRun(std::size_t from, std::size_t to) {
    if (from == to) return;
    if (observer_ != nullptr) origins_.note(tokenText_.size(), from, to - from);
    tokenText_.append(inputText_.data() + from, to - from);
}

void Scanner::report(DropReason reason) const {
    if (observer_ == nullptr) return;
    observer_->dropped(DroppedPiece{reason, tokenOffset(), tokenText_});
}

}  // namespace cssfilter
