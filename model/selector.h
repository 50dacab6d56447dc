// Selectors of the style sheet model. The model is shallow: a selector is its
// text, classified once by the characters "*", "." and "#". Combinators,
// attribute selectors and pseudo-classes stay inside the text. What matters
// downstream is the exact text, compared byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace cssfilter {

class Selector {
public:
    virtual ~Selector() = default;
    // The selector's full text.
    virtual const std::string& text() const = 0;
    // False for null; otherwise whether both texts are equal byte for byte.
    virtual bool matches(const Selector* other) const = 0;
    virtual int kind() const { return 0; }

protected:
    Selector() = default;
    Selector(const Selector&) = default;
    Selector& operator=(const Selector&) = default;
};

// An element name, or any other text that is not "*" and has no "." or "#".
class SimpleSelector : public Selector {
public:
    explicit SimpleSelector(std::string name) : name_(std::move(name)) {}
    const std::string& text() const override { return name_; }
    bool matches(const Selector* other) const override { return other != nullptr && other->text() == text(); }
    int kind() const override { return 1; }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class WildcardSelector : public SimpleSelector {
public:
    WildcardSelector() : SimpleSelector("*") {}
    int kind() const override { return 2; }
};

// element "." className; the element part may be empty.
class DotSelector : public SimpleSelector {
public:
    DotSelector(std::string element, std::string className)
        : SimpleSelector(std::move(element)), className_(std::move(className)),
          fullText_(name() + "." + className_) {}
    const std::string& text() const override { return fullText_; }
    int kind() const override { return 3; }
    const std::string& className() const { return className_; }

private:
    std::string className_;
    std::string fullText_;
};

// element "#" idName; the element part may be empty.
class HashSelector : public SimpleSelector {
public:
    HashSelector(std::string element, std::string idName)
        : SimpleSelector(std::move(element)), idName_(std::move(idName)),
          fullText_(name() + "#" + idName_) {}
    const std::string& text() const override { return fullText_; }
    int kind() const override { return 4; }
    const std::string& idName() const { return idName_; }

private:
    std::string idName_;
    std::string fullText_;
};

}  // namespace cssfilter
