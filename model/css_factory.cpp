/*
 * Builds the model's selectors, declarations and rules, and tracks per thread which factory is
 * current. Constructing a factory puts its arena in use and makes it current; destroying it brings
 * back the one before, so nested factories must go in reverse order, on the thread that made them.
 * The create methods never touch the arena themselves: memory comes from whichever arena the
 * thread has in use, not from the factory called.
 */
#include "model/css_factory.h"

#include "model/selector.h"
#include "base/property_ids.h"

namespace cssfilter {
namespace {

constexpr bool isQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::string_view withoutQuotes(std::string_view text) {
    if (text.empty() || !isQuote(text.front()) || !isQuote(text.back())) return text;
    // A lone quote is both front and back, so it passes the test above with no second quote to
    // remove.
    if (text.size() == 1) return {};
    return text.substr(1, text.size() - 2);
}

void stripQuotes(std::string& text) {
    const std::string_view stripped = withoutQuotes(text);
    if (stripped.size() == text.size()) return;
    // `stripped` views `text` itself, so the shorter string is built completely before it replaces
    // the buffer being read.
    text = std::string(stripped);
}

namespace {

thread_local const CssFactory* currentFactory = nullptr;

}  // namespace

CssFactory::CssFactory() : arena_(std::make_unique<ModelArena>()), outer_(currentFactory) {
    // Destroyed before `arena_`, being declared after it, so the thread stops using the arena
    // before its memory goes.
    inUse_.emplace(*arena_);
    currentFactory = this;
}

CssFactory::~CssFactory() {
    // The ordinary factory has no arena and never became current, so it has nothing to restore.
    if (arena_ != nullptr) currentFactory = outer_;
}

const CssFactory& CssFactory::current() {
    // Immutable: it holds nothing, and its objects come from the heap.
    static const CssFactory ordinary{OrdinaryAllocator{}};
    return currentFactory != nullptr ? *currentFactory : ordinary;
}

std::unique_ptr<DeclarationList> CssFactory::createDeclarationList() const {
    return std::make_unique<DeclarationList>();
}

std::unique_ptr<SelectorList> CssFactory::createSelectorList() const { return std::make_unique<SelectorList>(); }

std::unique_ptr<Selector> CssFactory::createSimpleSelector(const char* text) const {
    return createSimpleSelector(text ? std::string_view(text) : std::string_view());
}

std::unique_ptr<Selector> CssFactory::createSimpleSelector(std::string_view text) const {
    return std::make_unique<SimpleSelector>(text);
}

std::unique_ptr<Selector> CssFactory::createWildcardSelector() const { return std::make_unique<WildcardSelector>(); }

std::unique_ptr<Selector> CssFactory::createDotSelector(std::string_view element, std::string_view className) const {
    return std::make_unique<DotSelector>(element, className);
}

std::unique_ptr<Selector> CssFactory::createHashSelector(std::string_view element, std::string_view idName) const {
    return std::make_unique<HashSelector>(element, idName);
}

std::unique_ptr<Selector> CssFactory::createSelectorOfText(std::string_view text) const {
    // Only the whole text counts: "*.a" goes on to the loop and becomes a dot selector.
    if (text == "*") return createWildcardSelector();
    // One pass finds the first "." and the first "#" before it.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '.') return std::make_unique<DotSelector>(text, at);
        if (text[at] == '#') {
            // A later "." still wins over this "#": "a#b.c" is split at 3 as a dot selector, while
            // "a#b" is split at 1 as a hash selector.
            const std::size_t dot = text.find('.', at + 1);
            if (dot != std::string_view::npos) return std::make_unique<DotSelector>(text, dot);
            return std::make_unique<HashSelector>(text, at);
        }
    }
    return std::make_unique<SimpleSelector>(text);
}

std::unique_ptr<Declaration> CssFactory::createDeclaration(std::int16_t property, const char* valueText) const {
    if (valueText == nullptr) return nullptr;
    return createDeclaration(property, std::string_view(valueText));
}

std::unique_ptr<Declaration> CssFactory::createDeclaration(std::int16_t property, std::string_view valueText) const {
    // Still a view of the caller's text; the declaration's constructor makes the copy that lasts.
    const std::string_view value = withoutQuotes(valueText);
    switch (property) {
        case Property::BackgroundColor:
        case Property::Color:
            return std::make_unique<ColorDecl>(property, value);
        case Property::Display:
            return std::make_unique<DisplayDecl>(property, value);
        default:
            return std::make_unique<Declaration>(property, value);
    }
}

std::unique_ptr<Rule> CssFactory::createRule(std::unique_ptr<SelectorList> selectors,
                                             std::unique_ptr<DeclarationList> declarations) const {
    // A list passed without its partner is destroyed on return, with its elements.
    if (!selectors || !declarations) return std::make_unique<Rule>();
    return std::make_unique<Rule>(std::move(*selectors), std::move(*declarations));
}

std::unique_ptr<Rule> CssFactory::createRule(SelectorList&& selectors, DeclarationList&& declarations) const {
    return std::make_unique<Rule>(std::move(selectors), std::move(declarations));
}

}  // namespace cssfilter
