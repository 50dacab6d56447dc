// Reading past by bytes: where a declaration's value, a qualified rule's
// prelude or a block left out ends, and what the parser notes of it, found
// by looking at the few bytes that shape the text (white space, comments,
// strings, url( ... ), brackets, ";", "!", ",") rather than by reading each
// token. It finds exactly what the parser's token-by-token pass finds, for
// the common case; on anything it is not sure of (an escape outside a
// string, a zero byte, "<!--" where a "!" would count, nesting near
// kMaxNestingDepth, a piece that the parser reports as a problem) it gives
// up, and the parser reads that piece token by token from the same place.
//
// It is a second reading of what the tokens show, kept for speed: the
// token-by-token pass stays beside each use (ParseOptions::readsPastByTokens)
// and the tests and the lowering's fuzzer compare the two readings.
//
// The scanner keeps nothing between calls: it reads the text from where a
// token starts and gives offsets of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace cssfilter::lower {

class ReadPastScanner {
public:
    static constexpr std::size_t kNone = std::string_view::npos;

    explicit ReadPastScanner(std::string_view text) : text_(text) {}

    // A declaration's value (ended by ";", "}" or the end of the text),
    // from `from`, where a token starts (white space and comments before the
    // value are passed over).
    struct Value {
        std::size_t end = 0;             // where its ";" or "}" starts, or the end of the text
        std::size_t firstStart = kNone;  // where its first value that is not white space starts (kNone: none)
        std::size_t lastEnd = kNone;     // where the last such value ends
        bool important = false;          // whether it ends with "!" and "important"
        std::size_t beforeMarkerEnd = kNone;  // important: where the value before the marker ends (kNone: none)
    };
    // `depth`: the nesting of the block the declaration is in. A value
    // holding a "{}" block is given up on unless it is a custom property's.
    std::optional<Value> declarationValue(std::size_t from, int depth, bool customProperty) const;

    // A qualified rule's prelude, up to the "{" of its block.
    struct Prelude {
        std::size_t block = 0;           // where the "{" is
        std::size_t firstStart = kNone;  // where its first value that is not white space starts
        std::size_t lastEnd = kNone;     // where the last such value ends
    };
    // With commas outside blocks, `selectors` (empty when called) is given
    // every selector, each from its first value to its last (none: an empty
    // view); it is left empty on giving up. `nested`: the rule is in a block.
    std::optional<Prelude> prelude(std::size_t from, int depth, bool nested,
                                   std::vector<std::string_view>& selectors) const;

    // Where the `closer` that ends the block the text is in from `from`
    // starts (blocks inside balanced), or the end of the text.
    std::optional<std::size_t> closerOfBlock(std::size_t from, char closer) const;

private:
    enum class Piece { Value, CustomPropertyValue, TopLevelPrelude, NestedPrelude, Block };
    struct Scan;

    template <Piece piece>
    std::optional<Scan> scan(std::size_t from, int depth, char closer, std::vector<std::string_view>* selectors) const;
    bool startsLikeCustomPropertyDeclaration(std::size_t from, bool& unsure) const;
    bool opensUrl(std::size_t paren, std::size_t from) const;
    std::size_t unquotedUrlEnd(std::size_t paren, std::size_t from, bool& unsure) const;
    bool isImportantAt(std::size_t at) const;
    std::size_t commentEnd(std::size_t at) const;
    std::size_t commentsEnd(std::size_t at) const;
    std::size_t stringEnd(std::size_t quote) const;
    std::size_t whitespaceEnd(std::size_t at) const;

    std::string_view text_;
};

}  // namespace cssfilter::lower
