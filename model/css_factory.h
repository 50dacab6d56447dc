// The factory through which the reader and the exporter create model
// objects, one per conversion. A conversion makes its factory first and
// drops it last: while it lives, it is the current factory of its thread,
// and the model objects made on that thread come from its own arena (see
// model_arena.h). Outside any conversion the current factory is one whose
// objects come from the ordinary allocator. Threads share nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/model_arena.h"
#include "model/rule.h"

namespace cssfilter {

class CssFactory {
public:
    // A factory with an arena of its own, current on this thread until it
    // is destroyed (then the one current before is again): factories of one
    // thread nest. Every object it made must be gone by then.
    CssFactory();
    CssFactory(const CssFactory&) = delete;
    CssFactory& operator=(const CssFactory&) = delete;
    ~CssFactory();

    // The factory of the conversion running on this thread; outside any,
    // the one of the ordinary allocator.
    static const CssFactory& current();
    // The arena of this factory; null for the ordinary allocator's.
    const ModelArena* arena() const { return arena_.get(); }

    std::unique_ptr<DeclarationList> createDeclarationList() const;
    std::unique_ptr<SelectorList> createSelectorList() const;

    std::unique_ptr<Selector> createSimpleSelector(const char* text) const;
    std::unique_ptr<Selector> createSimpleSelector(std::string_view text) const;
    std::unique_ptr<Selector> createWildcardSelector() const;
    std::unique_ptr<Selector> createDotSelector(std::string_view element, std::string_view className) const;
    std::unique_ptr<Selector> createHashSelector(std::string_view element, std::string_view idName) const;
    // The selector of the right kind for a selector text (copied): "*"
    // alone is the wildcard; else the first "." makes a dot selector, or
    // else the first "#" a hash selector; else a simple one.
    std::unique_ptr<Selector> createSelectorOfText(std::string_view text) const;

    // Null for a null text. Otherwise one layer of surrounding quotes is
    // removed from the value and the class is chosen by property id:
    // ColorDecl for background-color and color, DisplayDecl for display.
    std::unique_ptr<Declaration> createDeclaration(std::int16_t property, const char* valueText) const;
    std::unique_ptr<Declaration> createDeclaration(std::int16_t property, std::string_view valueText) const;

    // Takes over both lists; an empty rule when either is missing.
    std::unique_ptr<Rule> createRule(std::unique_ptr<SelectorList> selectors,
                                     std::unique_ptr<DeclarationList> declarations) const;
    // The same for lists held by the caller: their elements are taken, and
    // the emptied lists keep their buffers for the caller to fill again.
    std::unique_ptr<Rule> createRule(SelectorList&& selectors, DeclarationList&& declarations) const;

private:
    struct OrdinaryAllocator {};
    explicit CssFactory(OrdinaryAllocator) {}

    std::unique_ptr<ModelArena> arena_;
    std::optional<ModelArena::Use> inUse_;
    const CssFactory* outer_ = nullptr;
};

// If the text starts and ends with a double or single quote (not
// necessarily the same one), the text without them; one quote alone gives
// the empty text. Nothing inside is unescaped.
void stripQuotes(std::string& text);
// The same as a view of `text`.
std::string_view withoutQuotes(std::string_view text);

}  // namespace cssfilter
