#include "reader/declaration_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "model/css_factory.h"
#include "reader/declaration_emitter.h"
#include "reader/keywords.h"
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "reader/small_buffer.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// What a byte may become: part of a property name, part of a value. Every
// byte not marked here is dropped. Bytes 0x80 and above are letters of the
// ANSI code page to a value (a face name such as Café), never to a name.
enum : unsigned char { kNameChar = 1, kValueChar = 2, kSpaceChar = 4 };

constexpr std::array<unsigned char, 256> makeCharTable() {
    std::array<unsigned char, 256> table{};
    const auto mark = [&table](char c, unsigned char bits) { table[static_cast<unsigned char>(c)] |= bits; };
    for (char c = 'a'; c <= 'z'; ++c) mark(c, kNameChar | kValueChar);
    for (char c = 'A'; c <= 'Z'; ++c) mark(c, kNameChar | kValueChar);
    for (char c = '0'; c <= '9'; ++c) mark(c, kNameChar | kValueChar);
    mark('-', kNameChar | kValueChar);
    mark('*', kNameChar);
    for (const char c : {'#', '.', '(', ')', ',', '%', '/', '"', '\''}) mark(c, kValueChar);
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) mark(c, kSpaceChar);
    for (std::size_t b = 0x80; b < table.size(); ++b) table[b] |= kValueChar;
    return table;
}

constexpr std::array<unsigned char, 256> kCharTable = makeCharTable();

constexpr unsigned char classOf(char c) { return kCharTable[static_cast<unsigned char>(c)]; }

constexpr std::string_view kImportant = "important";

// Blocks up to this size are gathered without allocating.
constexpr std::size_t kShortBlockBytes = 1024;

// Where the priority marker that starts at the "!" at `bang` ends: just past
// its word, when the "!" is followed, after optional white space, by the word
// important in any letter case and then by nothing but white space up to the
// end of the declaration. Nothing when it is any other "!".
std::optional<std::size_t> priorityMarkerEnd(std::string_view block, std::size_t bang) {
    std::size_t i = bang + 1;
    while (i < block.size() && isWhiteSpace(block[i])) ++i;
    if (block.size() - i < kImportant.size()) return std::nullopt;
    for (std::size_t k = 0; k < kImportant.size(); ++k) {
        if (toLowerAscii(block[i + k]) != kImportant[k]) return std::nullopt;
    }
    const std::size_t wordEnd = i + kImportant.size();
    i = wordEnd;
    while (i < block.size() && isWhiteSpace(block[i])) ++i;
    if (i < block.size() && block[i] != ';') return std::nullopt;
    return wordEnd;
}

// How many white-space characters stand right in front of `at`, back to
// `from` at most.
std::size_t whiteSpaceBefore(std::string_view block, std::size_t from, std::size_t at) {
    std::size_t count = 0;
    while (at - count > from && isWhiteSpace(block[at - count - 1])) ++count;
    return count;
}

// dispatchDeclaration for a name whose property id is known.
void dispatchProperty(DeclarationList& list, std::int16_t property, std::string_view name, std::string_view value,
                      ReaderObserver* observer, std::size_t offset);

// Sends the pairs of one block on, and reports the incomplete ones.
class PairSink {
public:
    PairSink(std::string_view block, DeclarationList& list, ReaderObserver* observer, const TokenOrigins* origins)
        : block_(block), list_(list), observer_(observer), origins_(origins) {}

    // The pair from `first` to `last` (its ";" or the block's last
    // character) kept `name` and `value`: dispatch it if both have something.
    // `property` is the id of `name`.
    void take(std::size_t first, std::size_t last, std::string_view name, std::int16_t property,
              std::string_view value) {
        if (!name.empty() && !value.empty()) {
            // Without an observer nothing is reported: the handlers then
            // skip making the reports, and read the value all the same.
            PairReports reports(*this, first, last);
            const std::size_t before = list_.size();
            dispatchProperty(list_, property, name, value, observer_ != nullptr ? &reports : nullptr, 0);
            tell(first, last, list_.size() - before, reports.count());
        } else if (!name.empty() || !value.empty()) {
            const std::string_view side = name.empty() ? trimRightView(value) : name;
            report(DroppedPiece{DropReason::IncompleteDeclaration, 0, side}, first, last);
            tell(first, last, 0, 1);
        }
    }

private:
    // What is dropped of one pair goes to the observer with the pair's
    // source offset, which is worked out only when something is dropped.
    class PairReports final : public ReaderObserver {
    public:
        PairReports(const PairSink& sink, std::size_t first, std::size_t last)
            : sink_(sink), first_(first), last_(last) {}
        void dropped(const DroppedPiece& piece) override {
            ++count_;
            sink_.report(piece, first_, last_);
        }
        std::size_t count() const { return count_; }

    private:
        const PairSink& sink_;
        std::size_t first_;
        std::size_t last_;
        std::size_t count_ = 0;
    };

    // What became of the whole pair, after its drops.
    void tell(std::size_t first, std::size_t last, std::size_t kept, std::size_t dropped) const {
        if (observer_ == nullptr) return;
        observer_->declarationRead(ReadDeclaration{sourceOffset(first, last), kept, dropped});
    }

    void report(DroppedPiece piece, std::size_t first, std::size_t last) const {
        if (observer_ == nullptr) return;
        piece.offset = sourceOffset(first, last);
        observer_->dropped(piece);
    }

    // Where the pair's first kept character came from: the first name
    // character before the ":", or else the first value character after it.
    std::size_t sourceOffset(std::size_t first, std::size_t last) const {
        const std::string_view pair = block_.substr(first, last + 1 - first);
        const std::size_t colon = pair.find(':');
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pair.size(); ++i) {
            if ((classOf(pair[i]) & (i < colon ? kNameChar : kValueChar)) != 0) {
                kept = i;
                break;
            }
        }
        const std::size_t index = first + kept;
        return origins_ != nullptr ? origins_->sourceOffset(index) : index;
    }

    std::string_view block_;
    DeclarationList& list_;
    ReaderObserver* observer_;
    const TokenOrigins* origins_;
};

}  // namespace

// A pair is in name position up to its first ":", in value position from
// there (the ":" itself included, and dropped); it ends at a ";" or with the
// block. Its kept characters are gathered into one buffer the size of the
// block (they are never more than the block's): the name from its start,
// the value after it.
std::optional<DeclarationList> parseDeclarationBlock(std::string_view block, ReaderObserver* observer,
                                                     const TokenOrigins* origins) {
    if (block.empty()) return std::nullopt;
    DeclarationList list;
    PairSink sink(block, list, observer, origins);
    SmallBuffer<kShortBlockBytes> kept(block.size());
    char* const buffer = kept.data();
    const std::size_t size = block.size();
    std::size_t i = 0;
    while (i < size) {
        const std::size_t pairStart = i;
        std::size_t nameLength = 0;
        for (; i < size && block[i] != ':' && block[i] != ';'; ++i) {
            if ((classOf(block[i]) & kNameChar) != 0) buffer[nameLength++] = block[i];
        }
        char* const value = buffer + nameLength;
        std::size_t valueLength = 0;
        for (; i < size && block[i] != ';'; ++i) {
            const char c = block[i];
            if (c == '!') {
                if (const std::optional<std::size_t> markerEnd = priorityMarkerEnd(block, i)) {
                    // The marker goes with the white space in front of it;
                    // what follows it is white space up to the pair's end.
                    valueLength -= std::min(whiteSpaceBefore(block, pairStart, i), valueLength);
                    i = *markerEnd - 1;
                }
            } else if ((classOf(c) & kValueChar) != 0) {
                value[valueLength++] = c;
            } else if ((classOf(c) & kSpaceChar) != 0 && valueLength != 0) {
                // Each white-space character gives one space; runs stay runs.
                value[valueLength++] = ' ';
            }
        }
        const std::string_view name(buffer, nameLength);
        const std::string_view pairValue(value, valueLength);
        const std::int16_t property = name.empty() || pairValue.empty() ? -1 : propertyId(name);
        // At the pair's ";", or past the block's last character.
        sink.take(pairStart, i < size ? i : size - 1, name, property, pairValue);
        ++i;
    }
    return list;
}

void dispatchDeclaration(DeclarationList& list, std::string_view name, std::string_view value,
                         ReaderObserver* observer, std::size_t offset) {
    dispatchProperty(list, propertyId(name), name, value, observer, offset);
}

namespace {

void dispatchProperty(DeclarationList& list, std::int16_t property, std::string_view name, std::string_view value,
                      ReaderObserver* observer, std::size_t offset) {
    DeclarationEmitter out(list, observer, offset);
    switch (property) {
        case Property::Background: expandBackground(out, value); break;
        case Property::Border: expandBorder(out, value); break;
        case Property::BorderBottom: expandBorderSide(out, value, "bottom"); break;
        case Property::BorderColor: expandBorderColor(out, value); break;
        case Property::BorderLeft: expandBorderSide(out, value, "left"); break;
        case Property::BorderRight: expandBorderSide(out, value, "right"); break;
        case Property::BorderStyle: expandBorderStyle(out, value); break;
        case Property::BorderTop: expandBorderSide(out, value, "top"); break;
        case Property::BorderWidth: expandBorderWidth(out, value); break;
        case Property::Font: expandFont(out, value); break;
        case Property::FontFamily: expandFontFamily(out, value); break;
        case Property::ListStyle: expandListStyle(out, value); break;
        case Property::Margin: expandMargin(out, value); break;
        case Property::Padding: expandPadding(out, value); break;
        case Property::TextDecoration: filterTextDecoration(out, value); break;
        case -1:
            if (observer != nullptr) observer->dropped(DroppedPiece{DropReason::UnknownProperty, offset, name});
            break;
        default: out.emitDeclaration(property, value); break;
    }
}

}  // namespace
}  // namespace cssfilter
