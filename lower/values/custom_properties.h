// The custom properties in scope for a rule, and the substitution of var()
// in a value.
//
// A scope holds the custom properties that rules of one selector declare
// (the last declaration of a name wins) and falls back to an outer scope:
// the driver makes one scope for `:root`, `html` and `*` and one for each
// other selector, chained to it. A name declared in a scope is resolved in
// that scope, so a value declared for `:root` means the same wherever it is
// used, as a custom property inherited from the root does.
//
// Each resolved name is kept, so that a name used a thousand times is
// resolved once; and a resolved value longer than kMaxSubstitutedValues
// component values fails, as browsers refuse a value that references
// multiply (a few nested names each used ten times would otherwise make a
// value of billions of tokens from a short sheet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lower/syntax/component_value.h"
#include "lower/values/noted_replacements.h"

namespace cssfilter::lower {

class CustomProperties {
public:
    // Component values, counted down into functions and blocks.
    static constexpr std::size_t kMaxSubstitutedValues = 1 << 16;
    // References nested deeper than this fail (resolution recurses).
    static constexpr int kMaxReferenceDepth = 64;

    explicit CustomProperties(const CustomProperties* outer = nullptr) : outer_(outer) {}

    CustomProperties(const CustomProperties&) = delete;
    CustomProperties& operator=(const CustomProperties&) = delete;

    // `name` with its two hyphens, as written (custom names keep their case).
    void declare(std::string_view name, ComponentValues value);
    // The same without a copy of `name` and `value`, which must outlive this
    // scope (as the parse of a sheet outlives the scopes made of it). The
    // value is built only if the name is resolved: most never are.
    void declareWithoutCopy(std::string_view name, const LazyComponentValues& value);

    // Whether `name` is declared here or in an outer scope.
    bool isDeclared(std::string_view name) const;

    // `value` with every var() replaced, nested references resolved. False,
    // with `reason` set, for a reference to a name without a value (missing,
    // in a cycle, too long) that has no fallback, and for a malformed var().
    bool substitute(const ComponentValues& value, ComponentValues& out, std::string& reason) const;
    // The same without a copy where none is needed: `value` is one var()
    // whose name has a value, and that value is given (valid while the
    // scopes stay as they are); else substitute() into `scratch`, and
    // `scratch` or nullptr for its false.
    const ComponentValues* substituted(const ComponentValues& value, ComponentValues& scratch,
                                       std::string& reason) const;

    // Whether substitute() would give `value` a value: false, with `reason`
    // set, where it would not. Nothing is copied; afterwards replacementOf()
    // tells what each var() in `value` stands for (while the scopes stay as
    // they are), and `noted`, where given, holds what it found of them.
    bool substitutes(const ComponentValues& value, std::string& reason, NotedReplacements* noted = nullptr) const;
    // What the var() `reference` stands for, in a value that substitutes()
    // passed: the resolved value of its name, or else its fallback. The
    // resolved values hold no var(); a fallback may.
    std::span<const ComponentValue> replacementOf(const ComponentValue& reference) const;

    // Whether `value` is a var() / holds a var() anywhere.
    static bool isReference(const ComponentValue& value);
    static bool containsReference(const ComponentValues& value);

private:
    enum class State : std::uint8_t { Unresolved, Resolving, Resolved, Failed };
    // What few entries own: kept apart, so that an entry is small and cheap
    // to move and to free.
    struct Owned {
        std::unique_ptr<LazyComponentValues> declared;  // where declare() copied the value
        std::unique_ptr<ComponentValues> substituted;   // a resolved value that held var()
        std::string failure;                            // State::Failed
    };
    struct Entry {
        Entry(std::string_view entryName, std::size_t nameHash) : name(entryName), hash(nameHash) {}

        std::string_view name;  // a view of the declaration's, or of `ownedNames_`
        std::size_t hash;       // of `name`
        const LazyComponentValues* declared = nullptr;  // the value: `owned->declared` or the caller's
        State state = State::Unresolved;
        bool inCycle = false;  // met again while being resolved
        // State::Resolved: `declared` where it holds no var(), else `owned->substituted`.
        const ComponentValues* resolved = nullptr;
        std::size_t size = 0;          // of `resolved`, counted down into functions and blocks
        std::uint64_t generation = 0;  // chainGeneration() when resolved
        std::unique_ptr<Owned> owned;  // made when first needed

        Owned& ownedPart() {
            if (owned == nullptr) owned = std::make_unique<Owned>();
            return *owned;
        }
        // State::Failed: why.
        const std::string& failure() const { return owned->failure; }
    };
    // The entries being resolved, outermost first.
    using ResolvingStack = std::vector<Entry*>;
    // The entry of a name in the innermost scope that declares it, and that
    // scope; both null when none does.
    struct Declared {
        const CustomProperties* scope = nullptr;
        Entry* entry = nullptr;
    };

    static constexpr std::size_t kNoEntry = ~std::size_t{0};
    // Scopes of up to this many names (nearly all but the sheet's) are
    // searched by hash; larger ones keep an index.
    static constexpr std::size_t kMostSearchedEntries = 8;

    Entry& entryToDeclare(std::string_view name, bool copyName);
    // The place of `name` (of that hash) in `entries_`, or kNoEntry.
    std::size_t placeOf(std::string_view name, std::size_t hash) const {
        if (slots_.empty()) {
            for (std::size_t place = 0; place < entries_.size(); ++place) {
                if (entries_[place].hash == hash && entries_[place].name == name) return place;
            }
            return kNoEntry;
        }
        return indexedPlaceOf(name, hash);
    }
    std::size_t indexedPlaceOf(std::string_view name, std::size_t hash) const;
    void index(std::size_t place);
    void rebuildIndex();

    // Changes whenever a name is declared in this scope or an outer one.
    std::uint64_t chainGeneration() const;

    Declared find(std::string_view name) const;

    // The resolved value of `entry`, of `name`, declared in this scope.
    const Entry& resolve(Entry& entry, std::string_view name, int depth, ResolvingStack& resolving) const;

    // Appends `value` substituted to `out`, or only counts and checks it
    // where `out` is null (and notes the replacements it finds in `noted`,
    // where given).
    bool substituteInto(std::span<const ComponentValue> value, ComponentValues* out, std::size_t& size, int depth,
                        ResolvingStack& resolving, std::string& reason, NotedReplacements* noted = nullptr) const;
    bool substituteReference(const ComponentValue& reference, ComponentValues* out, std::size_t& size,
                             int depth, ResolvingStack& resolving, std::string& reason,
                             NotedReplacements* noted) const;
    // The value of the one var() `reference` where its name has one.
    const ComponentValues* resolvedReference(const ComponentValue& reference) const;

    const CustomProperties* outer_;
    std::uint64_t generation_ = 0;
    // The names declare() copied: entries view them.
    std::forward_list<std::string> ownedNames_;
    // Resolution state is a cache of this conversion's own scopes: mutable
    // so that substitution stays a question one asks of a const scope.
    mutable std::vector<Entry> entries_;
    // Where there are more than kMostSearchedEntries: a table of places in
    // `entries_` + 1 (0: an empty slot) by hash, at most half full.
    std::vector<std::uint32_t> slots_;
};

}  // namespace cssfilter::lower
