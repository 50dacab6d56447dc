#include "reader/scanner.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "reader/byte_lanes.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// What a byte means to the fast copy of plain text. Control characters are
// dropped. "/" may open a comment, "<" an HTML comment opener; the closer
// "-->" is recognised at its ">", because "-" itself is far too common in
// style sheets to stop at. The others end or mark the token.
enum : unsigned char { kDrop = 1, kMarker = 2, kPreludeStop = 4, kBlockStop = 8 };

constexpr std::array<unsigned char, 256> makeByteClasses() {
    std::array<unsigned char, 256> table{};
    for (std::size_t b = 0; b < 0x20; ++b) table[b] = kDrop;
    table[0x7F] = kDrop;
    for (const char c : {'/', '<', '>'}) table[static_cast<unsigned char>(c)] = kMarker;
    for (const char c : {'{', ';', '@'}) table[static_cast<unsigned char>(c)] = kPreludeStop;
    table[static_cast<unsigned char>('}')] = kBlockStop;
    return table;
}

// The classes that matter while reading a prelude, or a block: 0 for a
// plain byte.
constexpr std::array<unsigned char, 256> classesFor(unsigned char stop) {
    std::array<unsigned char, 256> table = makeByteClasses();
    for (unsigned char& byteClass : table) byteClass &= static_cast<unsigned char>(stop | kDrop | kMarker);
    return table;
}

constexpr std::array<unsigned char, 256> kPreludeClasses = classesFor(kPreludeStop);
constexpr std::array<unsigned char, 256> kBlockClasses = classesFor(kBlockStop);

// Plain bytes are looked at this many at a time.
constexpr std::size_t kWordBytes = 8;

// The buffer grows by at least this much when a token outgrows it.
constexpr std::size_t kBufferStep = 4096;

constexpr bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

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
    return !inputText_.empty();
}

bool Scanner::hasHtmlPrologue() const {
    return startsWithIgnoringCase(inputText_, kHtmlTag) || startsWithIgnoringCase(inputText_, kDoctype);
}

bool Scanner::markerAt(std::size_t offset) const {
    const std::size_t remaining = inputText_.size() - offset;
    const std::string_view rest = inputText_.substr(offset);
    if (remaining >= 2 && rest[0] == '/' && rest[1] == '*') return true;
    if (remaining < 5) return false;
    return rest.substr(0, kHtmlCommentOpener.size()) == kHtmlCommentOpener ||
           rest.substr(0, kHtmlCommentCloser.size()) == kHtmlCommentCloser;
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
        if (!isControl(byte)) appendByte(cursor_);
        ++cursor_;
    }

    if (atEnd()) {
        // Unfinished: the prelude is never followed by a block.
        if (scanState_ == ScanState::ReadingAtRuleBlock) {
            report(DropReason::AtRuleSkipped);
        } else if (hasVisibleText(gathered())) {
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
        if (hasVisibleText(gathered())) report(DropReason::PreludeDiscarded);
        ++cursor_;
        return false;
    }
    ++cursor_;  // past "{"
    // The state turned to ReadingAtRuleBlock exactly when an "@" was added
    // to the prelude: this call began with ReadingPrelude and an empty token.
    if (scanState_ == ScanState::ReadingAtRuleBlock) {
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
        if (!isControl(byteAt(cursor_))) appendByte(cursor_);
        ++cursor_;
    }
    scanState_ = ScanState::BlockDone;
    if (!atEnd()) ++cursor_;  // past "}"
}

// The fast path of both loops. A character is plain when it can neither end
// the token nor make skipComments move: for plain characters one turn of the
// loop only appends, so they are copied in one tight loop. Only positions
// from the cursor on count: a marker that began before it was either looked
// at already or lies inside something skipped.
//
// Plain text goes eight bytes at a time: each word is copied whole (the
// buffer has the room) and its mask of bytes to look at tells how many of
// them count. A dropped control character is passed over inside the loop.
void Scanner::copyPlainText(unsigned char stopMask) {
    if (stopMask == kPreludeStop) {
        copyPlainTextOf<true>();
    } else {
        copyPlainTextOf<false>();
    }
}

template <bool InPrelude>
void Scanner::copyPlainTextOf() {
    const char* const text = inputText_.data();
    const std::size_t size = inputText_.size();
    const std::size_t entry = cursor_;
    const std::array<unsigned char, 256>& classes = InPrelude ? kPreludeClasses : kBlockClasses;
    const auto classOf = [&classes](char c) { return classes[static_cast<unsigned char>(c)]; };
    const auto stopsIn = [](std::uint64_t word) {
        return InPrelude ? byte_lanes::preludeStops(word) : byte_lanes::blockStops(word);
    };
    std::size_t position = cursor_;
    // The run of kept characters that the observer's origins still miss.
    std::size_t runStart = position;
    std::size_t runIndex = length_;
    bool stopped = false;
    while (!stopped && position < size) {
        reserveRoom(std::min(size - position, kBufferStep));
        char* const out = buffer_.data();
        std::size_t length = length_;
        const std::size_t limit = position + std::min(size - position, buffer_.size() - length);
        while (position < limit) {
            // Whole words of plain bytes, up to the first byte that is not
            // plain; near the limit, byte by byte.
            bool found = false;
            while (limit - position >= kWordBytes) {
                const std::uint64_t word = byte_lanes::load(text + position);
                std::memcpy(out + length, &word, kWordBytes);
                const std::uint64_t stops = stopsIn(word);
                if (stops != 0) {
                    const std::size_t plain = byte_lanes::bytesBeforeFirst(stops);
                    position += plain;
                    length += plain;
                    found = true;
                    break;
                }
                position += kWordBytes;
                length += kWordBytes;
            }
            if (!found) {
                while (position < limit && classOf(text[position]) == 0) out[length++] = text[position++];
                if (position == limit) break;
            }

            const char c = text[position];
            const unsigned char byteClass = classOf(c);
            if (byteClass == kDrop) {
                // Dropped: control characters don't even become a space.
                if (observer_ != nullptr) noteRun(runStart, position, runIndex);
                runStart = ++position;
                runIndex = length;
            } else if (byteClass == kMarker && !markerAt(position) &&
                       !(c == '>' && position >= entry + 2 && markerAt(position - 2))) {
                out[length++] = c;
                ++position;
            } else {
                if (c == '>' && byteClass == kMarker) {
                    // The closer began two characters back; they were copied.
                    position -= 2;
                    length -= 2;
                }
                stopped = true;
                break;
            }
        }
        length_ = length;
    }
    if (observer_ != nullptr) noteRun(runStart, position, runIndex);
    cursor_ = position;
}

std::size_t Scanner::tokenOffset() const {
    if (length_ == 0) return tokenScanStart_;
    return observer_ != nullptr ? origins_.sourceOffset(0) : tokenScanStart_;
}

Scanner::TokenPiece Scanner::tokenContent() const {
    const std::string_view token = tokenText();
    const std::size_t start = std::min(token.find_first_not_of(" \t\n\v\f\r"), token.size());
    if (start == 0) return {tokenOffset(), token};
    return {observer_ != nullptr ? origins_.sourceOffset(start) : tokenScanStart_ + start, token.substr(start)};
}

void Scanner::clearToken() {
    length_ = 0;
    origins_.clear();
    tokenScanStart_ = cursor_;
}

void Scanner::growBuffer(std::size_t count) {
    buffer_.resize(std::max({buffer_.size() * 2, length_ + count, kBufferStep}));
}

void Scanner::noteRun(std::size_t from, std::size_t to, std::size_t tokenIndex) {
    if (from != to) origins_.note(tokenIndex, from, to - from);
}

void Scanner::report(DropReason reason) const {
    if (observer_ == nullptr) return;
    observer_->dropped(DroppedPiece{reason, tokenOffset(), gathered()});
}

}  // namespace cssfilter
