// Selectors of the style sheet model. The model is shallow: a selector is its
// text, classified once by the characters "*", "." and "#". Combinators,
// attribute selectors and pseudo-classes stay inside the text. What matters
// downstream is the exact text, compared byte for byte. The text is a copy
// kept in the conversion's arena for as long as the selector lives.
#pragma once

#include <string>
#include <string_view>

#include "model/model_arena.h"

namespace cssfilter {

class Selector {
public:
    CSSFILTER_MODEL_OBJECT
    virtual ~Selector() = default;
    // The selector's full text, valid as long as the selector.
    virtual std::string_view text() const = 0;
    // False for null; otherwise whether both texts are equal byte for byte.
    virtual bool matches(const Selector* other) const = 0;
    virtual int kind() const { return 0; }

protected:
    Selector() = default;
    Selector(const Selector&) = default;
    Selector& operator=(const Selector&) = default;
};

// An element name, or any other text that is not "*" and has no "." or "#".
// The subclasses keep their element part, separator and rest as one text
// (the full text, composed once) and the length of the element part.
class SimpleSelector : public Selector {
public:
    explicit SimpleSelector(std::string_view name)
        : text_(model_memory::keepText(name)), elementLength_(text_.size()) {}
    ~SimpleSelector() override { model_memory::releaseText(text_); }
    SimpleSelector(const SimpleSelector&) = delete;
    SimpleSelector& operator=(const SimpleSelector&) = delete;
    std::string_view text() const override { return text_; }
    bool matches(const Selector* other) const override { return other != nullptr && other->text() == text_; }
    int kind() const override { return 1; }
    // The element part: the whole text of a simple selector.
    std::string_view name() const { return std::string_view(text_).substr(0, elementLength_); }

protected:
    // `fullText` is an element part of `elementLength` bytes, one separator
    // character and the rest.
    SimpleSelector(std::string_view fullText, std::size_t elementLength)
        : text_(model_memory::keepText(fullText)), elementLength_(elementLength) {}
    std::string_view afterSeparator() const { return std::string_view(text_).substr(elementLength_ + 1); }

private:
    std::string_view text_;
    std::size_t elementLength_;
};
static_assert(sizeof(SimpleSelector) <= ModelArena::kLargestPooled, "a selector's text lives with the arena");

// element, separator, rest: the full text of a dot or hash selector.
inline std::string joinSelectorText(std::string_view element, char separator, std::string_view rest) {
    std::string text;
    text.reserve(element.size() + 1 + rest.size());
    text.append(element);
    text.push_back(separator);
    text.append(rest);
    return text;
}

class WildcardSelector : public SimpleSelector {
public:
    WildcardSelector() : SimpleSelector("*") {}
    int kind() const override { return 2; }
};

// element "." className; the element part may be empty.
class DotSelector : public SimpleSelector {
public:
    DotSelector(std::string_view element, std::string_view className)
        : SimpleSelector(joinSelectorText(element, '.', className), element.size()) {}
    // `fullText` with its first "." at `dot`.
    DotSelector(std::string_view fullText, std::size_t dot) : SimpleSelector(fullText, dot) {}
    int kind() const override { return 3; }
    std::string_view className() const { return afterSeparator(); }
};

// element "#" idName; the element part may be empty.
class HashSelector : public SimpleSelector {
public:
    HashSelector(std::string_view element, std::string_view idName)
        : SimpleSelector(joinSelectorText(element, '#', idName), element.size()) {}
    // `fullText` with its first "#" at `hash`.
    HashSelector(std::string_view fullText, std::size_t hash) : SimpleSelector(fullText, hash) {}
    int kind() const override { return 4; }
    std::string_view idName() const { return afterSeparator(); }
};

}  // namespace cssfilter
