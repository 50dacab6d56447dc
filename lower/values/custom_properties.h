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
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lower/syntax/component_value.h"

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
    // The same without a copy of `value`, which must outlive this scope (as
    // the parse of a sheet outlives the scopes made of it).
    void declareWithoutCopy(std::string_view name, const ComponentValues& value);

    // Whether `name` is declared here or in an outer scope.
    bool isDeclared(std::string_view name) const;

    // `value` with every var() replaced, nested references resolved. False,
    // with `reason` set, for a reference to a name without a value (missing,
    // in a cycle, too long) that has no fallback, and for a malformed var().
    bool substitute(const ComponentValues& value, ComponentValues& out, std::string& reason) const;

    // Whether `value` holds a var() anywhere.
    static bool containsReference(const ComponentValues& value);

private:
    enum class State : std::uint8_t { Unresolved, Resolving, Resolved, Failed };
    struct Entry {
        ComponentValues owned;                     // the value, where declare() copied it
        const ComponentValues* declared = nullptr;  // the value: `owned` or the caller's
        State state = State::Unresolved;
        ComponentValues resolved;  // State::Resolved
        std::size_t size = 0;      // of `resolved`
        std::string failure;       // State::Failed
        std::uint64_t generation = 0;  // chainGeneration() when resolved
        bool inCycle = false;          // met again while being resolved
    };
    // The entries being resolved, outermost first.
    using ResolvingStack = std::vector<Entry*>;

    // Changes whenever a name is declared in this scope or an outer one.
    std::uint64_t chainGeneration() const;

    // The entry for `name` in the innermost scope that declares it, and
    // that scope; nullptr when none does.
    const CustomProperties* scopeDeclaring(std::string_view name) const;

    // The resolved value of `name` in this scope (which declares it).
    const Entry& resolve(const std::string& name, int depth, ResolvingStack& resolving) const;

    bool substituteInto(const ComponentValues& value, ComponentValues& out, std::size_t& size, int depth,
                        ResolvingStack& resolving, std::string& reason) const;
    bool substituteReference(const ComponentValue& reference, ComponentValues& out, std::size_t& size,
                             int depth, ResolvingStack& resolving, std::string& reason) const;

    const CustomProperties* outer_;
    std::uint64_t generation_ = 0;
    // Resolution state is a cache of this conversion's own scopes: mutable
    // so that substitution stays a question one asks of a const scope.
    mutable std::unordered_map<std::string, Entry> entries_;
};

}  // namespace cssfilter::lower
