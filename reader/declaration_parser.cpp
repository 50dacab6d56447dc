#include "reader/declaration_parser.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/css_factory.h"
#include "reader/declaration_emitter.h"
#include "reader/keywords.h"
#include "reader/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

// What a byte may become: part of a property name, part of a value. Every
// byte not marked here is dropped, bytes 0x80 and above among them.
// kValueRunChar marks what the in-place run of a value may hold: value
// characters and the space.
enum : unsigned char { kNameChar = 1, kValueChar = 2, kSpaceChar = 4, kValueRunChar = 8 };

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
    for (std::size_t b = 0; b < table.size(); ++b) {
        if ((table[b] & kValueChar) != 0) table[b] |= kValueRunChar;
    }
    mark(' ', kValueRunChar);
    return table;
}

constexpr std::array<unsigned char, 256> kCharTable = makeCharTable();

constexpr unsigned char classOf(char c) { return kCharTable[static_cast<unsigned char>(c)]; }

constexpr bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Blocks up to this size are gathered without allocating.
constexpr std::size_t kShortBlockBytes = 1024;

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
            dispatchProperty(list_, property, name, value, observer_, sourceOffset(first, last));
        } else if (observer_ != nullptr && (!name.empty() || !value.empty())) {
            const std::string_view side = name.empty() ? trimRightView(value) : name;
            observer_->dropped(DroppedPiece{DropReason::IncompleteDeclaration, sourceOffset(first, last), side});
        }
    }

private:
    // Only the observer needs offsets, so the pair's first kept character is
    // looked for only then: the first name character before the ":", or else
    // the first value character after it.
    std::size_t sourceOffset(std::size_t first, std::size_t last) const {
        if (observer_ == nullptr) return 0;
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
// block. So each pair is one run over its name and one over its value.
//
// Most names are a run of name characters after some white space, and most
// values a run of value characters and single spaces after the ":" and its
// white space: then what is kept is that run itself, seen in place. Only a
// name or value with a character that is dropped or changed (a tab, a "!")
// is gathered character by character, into one buffer the size of the block
// (the kept characters of a pair are never more than the block's).
std::optional<DeclarationList> readDeclarationBlock(std::string_view block, ReaderObserver* observer,
                                                    const TokenOrigins* origins) {
    DeclarationList list;
    if (!appendDeclarationBlock(list, block, observer, origins)) return std::nullopt;
    return list;
}

bool appendDeclarationBlock(DeclarationList& list, std::string_view block, ReaderObserver* observer,
                            const TokenOrigins* origins) {
    if (block.empty()) return false;
    PairSink sink(block, list, observer, origins);
    // Most blocks are short: pairs that need gathering are gathered on the stack.
    char shortBlock[kShortBlockBytes];
    std::unique_ptr<char[]> longBlock;
    if (block.size() > sizeof shortBlock) longBlock = std::make_unique_for_overwrite<char[]>(block.size());
    char* const buffer = longBlock ? longBlock.get() : shortBlock;
    const std::size_t size = block.size();
    const auto has = [&block](std::size_t at, unsigned char charClass) { return (classOf(block[at]) & charClass) != 0; };
    std::size_t i = 0;
    while (i < size) {
        const std::size_t pairStart = i;

        // The name: kept characters up to the first ":" or ";".
        while (i < size && has(i, kSpaceChar)) ++i;
        const std::size_t nameStart = i;
        // Without an observer, a pair whose name begins with a name character
        // that is no letter ("--x", "*zoom") gives nothing, whether or not it
        // has a ":": no property name begins so. It ends at the next ";".
        if (observer == nullptr && i < size && has(i, kNameChar) && !isAsciiLetter(block[i])) {
            i = std::min(block.find(';', i), size);
            ++i;
            continue;
        }
        while (i < size && has(i, kNameChar)) ++i;
        std::string_view name = block.substr(nameStart, i - nameStart);
        if (i < size && block[i] != ':' && block[i] != ';') {
            std::size_t nameLength = name.size();
            std::copy(name.begin(), name.end(), buffer);
            for (; i < size && block[i] != ':' && block[i] != ';'; ++i) {
                buffer[nameLength] = block[i];
                nameLength += static_cast<std::size_t>(has(i, kNameChar));
            }
            name = std::string_view(buffer, nameLength);
        }

        std::string_view value;
        std::int16_t property = -1;
        if (i < size && block[i] == ':') {
            property = propertyId(name);
            // Without an observer a pair whose name is no property can only
            // be dropped, so its value is not collected: it ends at the next ";".
            if (observer == nullptr && property < 0) {
                i = std::min(block.find(';', i), size);
                ++i;
                continue;
            }
            // The value: everything before its first value character is dropped.
            for (++i; i < size && block[i] != ';' && !has(i, kValueChar); ++i) {
            }
            const std::size_t valueStart = i;
            while (i < size && has(i, kValueRunChar)) ++i;
            value = block.substr(valueStart, i - valueStart);
            if (i < size && block[i] != ';') {
                char* const gathered = buffer + (name.data() == buffer ? name.size() : 0);
                std::size_t valueLength = value.size();
                std::copy(value.begin(), value.end(), gathered);
                for (; i < size && block[i] != ';'; ++i) {
                    if (has(i, kValueChar)) {
                        gathered[valueLength++] = block[i];
                    } else if (has(i, kSpaceChar)) {
                        // Each white-space character gives one space; runs stay runs.
                        gathered[valueLength++] = ' ';
                    }
                }
                value = std::string_view(gathered, valueLength);
            }
        }
        // At the pair's ";", or past the block's last character.
        sink.take(pairStart, i < size ? i : size - 1, name, property, value);
        ++i;
    }
    return true;
}

std::unique_ptr<DeclarationList> parseDeclarationBlock(std::string_view block, ReaderObserver* observer,
                                                       const TokenOrigins* origins) {
    std::optional<DeclarationList> declarations = readDeclarationBlock(block, observer, origins);
    if (!declarations) return nullptr;
    auto list = CssFactory::instance().createDeclarationList();
    *list = std::move(*declarations);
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
