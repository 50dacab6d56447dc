/*
 * Keeps the custom properties declared in one scope and replaces var() references by their values.
 * Declaring only stores a value; the first reference to a name resolves it, and the result stays
 * in its entry until a declaration in the same scope or an outer one makes it stale. Lookup goes
 * from the innermost scope outwards, while a found value is resolved in the scope that declares
 * it. Substituting and resolving call each other, sharing a stack of entries in progress that
 * reveals cycles, and limits on depth and size stop runaway values.
 */
#include "lower/values/custom_properties.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"

namespace cssfilter::lower {
namespace {

// The parts of var(--name) or var(--name, fallback), viewing the arguments.
struct Reference {
    std::string_view name;
    // Tells var(--a,) from var(--a): where --a has no value, the first is replaced by nothing, the
    // second fails.
    bool hasFallback = false;
    std::span<const ComponentValue> fallback;
};

// Gives nothing for a malformed reference: no name first, or something other than a comma after
// it. The views point into `arguments`, which must outlive the result.
std::optional<Reference> readReference(const ComponentValues& arguments) {
    std::size_t i = 0;
    while (i < arguments.size() && arguments[i].isToken(TokenKind::Whitespace)) ++i;
    if (i == arguments.size() || !arguments[i].isToken(TokenKind::Ident)) return std::nullopt;
    Reference reference;
    reference.name = arguments[i].token.value;
    // A bare "--" is no name, so at least one character must follow the dashes.
    if (reference.name.size() < 3 || reference.name.substr(0, 2) != "--") return std::nullopt;
    ++i;
    while (i < arguments.size() && arguments[i].isToken(TokenKind::Whitespace)) ++i;
    if (i == arguments.size()) return reference;
    if (!arguments[i].isToken(TokenKind::Comma)) return std::nullopt;
    reference.hasFallback = true;
    std::size_t first = i + 1;
    std::size_t last = arguments.size();
    while (first < last && arguments[first].isToken(TokenKind::Whitespace)) ++first;
    while (last > first && arguments[last - 1].isToken(TokenKind::Whitespace)) --last;
    // Only the first comma separates: in var(--a, b, c) the fallback is "b, c". White space at its
    // ends is dropped, and an empty span is a valid fallback.
    reference.fallback = std::span<const ComponentValue>(arguments).subspan(first, last - first);
    return reference;
}

// `initial` as the whole value of a custom property makes it have none.
bool isInitialKeyword(const ComponentValues& value) {
    return value.size() == 1 && value[0].isToken(TokenKind::Ident) && equalsIgnoringCase(value[0].token.value, "initial");
}

constexpr const char* kTooLong = "the value grows too long through its references";

}  // namespace

// Linear probing from the hash's slot. A slot holds an entry's place plus one, and 0 marks it
// empty. The search for an unknown name ends only at an empty slot, so the table must never be
// full, nor be without slots.
std::size_t CustomProperties::indexedPlaceOf(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t place = slots_[slot] - 1U;
        if (entries_[place].hash == hash && entries_[place].name == name) return place;
    }
    return kNoEntry;
}

// Does not look for an equal name, so it is called just once for each entry in a given table.
void CustomProperties::index(std::size_t place) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = entries_[place].hash & mask;
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(place + 1);
}

void CustomProperties::rebuildIndex() {
    // At least two slots per entry keep probes short and leave empty slots to stop at. The mask in
    // the lookup needs a power of two, which doubling preserves only if the starting size is one.
    std::size_t size = 4 * kMostSearchedEntries;
    while (size < 2 * entries_.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t place = 0; place < entries_.size(); ++place) index(place);
}

// The caller must set `declared` on the returned entry before anything resolves it. The reference
// holds only until another name is added, which may move the entries.
CustomProperties::Entry& CustomProperties::entryToDeclare(std::string_view name, bool copyName) {
    // What was resolved before may have used the earlier value: a new
    // generation makes it stale, here and in every scope chained to this one.
    ++generation_;
    const std::size_t hash = std::hash<std::string_view>{}(name);
    if (const std::size_t place = placeOf(name, hash); place != kNoEntry) {
        Entry& entry = entries_[place];
        // A name declared again before it was ever resolved (as a sheet's are,
        // all declared before any is used) holds nothing else to forget.
        if (entry.generation == 0) {
            // Generation 0 means never resolved, since resolve() stamps a sum that counts at least
            // the declaration of this entry.
            if (entry.owned != nullptr) entry.owned->declared.reset();
        } else {
            // Drops the old value, result and failure together. The entry keeps its own view of
            // the name, so a repeated name is not copied again.
            entry = Entry(entry.name, hash);
        }
        return entry;
    }
    if (copyName) name = ownedNames_.emplace_front(name);
    // Most scopes declare a few names: room for them at once.
    if (entries_.empty()) entries_.reserve(kMostSearchedEntries / 2);
    entries_.emplace_back(name, hash);
    if (entries_.size() > kMostSearchedEntries) {
        // On first passing the limit there are no slots yet, so the rebuild also takes in the
        // entries that were searched without an index.
        if (2 * entries_.size() > slots_.size()) {
            rebuildIndex();
        } else {
            index(entries_.size() - 1);
        }
    }
    return entries_.back();
}

// Takes the value over, wrapped as one already built, so that resolve() reads owned and borrowed
// values through the same pointer.
void CustomProperties::declare(std::string_view name, ComponentValues value) {
    Entry& entry = entryToDeclare(name, true);
    std::unique_ptr<LazyComponentValues>& owned = entry.ownedPart().declared;
    owned = std::make_unique<LazyComponentValues>();
    owned->setBuilt(std::move(value));
    entry.declared = owned.get();
}

// Both the text of `name` and `value` must outlive their use here: only a view and a pointer are
// kept.
void CustomProperties::declareWithoutCopy(std::string_view name, const LazyComponentValues& value) {
    entryToDeclare(name, false).declared = &value;
}

// A sum over the chain, so a declaration in any scope of it shows: with 2 here and 3 outside it is
// 5, and one more declaration outside makes it 6.
std::uint64_t CustomProperties::chainGeneration() const {
    return generation_ + (outer_ != nullptr ? outer_->chainGeneration() : 0);
}

bool CustomProperties::isDeclared(std::string_view name) const { return find(name).entry != nullptr; }

CustomProperties::Declared CustomProperties::find(std::string_view name) const {
    // One hash for every scope of the chain.
    const std::size_t hash = std::hash<std::string_view>{}(name);
    for (const CustomProperties* scope = this; scope != nullptr; scope = scope->outer_) {
        if (scope->entries_.empty()) continue;
        const std::size_t place = scope->placeOf(name, hash);
        // The scope goes with the entry because the value's own references are looked up from
        // there. If the outer scope has --a: var(--b) and --b: 1, an inner --b: 2 leaves var(--a)
        // at 1.
        if (place != kNoEntry) return {scope, &scope->entries_[place]};
    }
    return {};
}

bool CustomProperties::isReference(const ComponentValue& value) {
    return value.kind == ComponentValue::Kind::Function && equalsIgnoringCase(value.token.value, "var");
}

bool CustomProperties::containsReference(const ComponentValues& value) {
    for (const ComponentValue& item : value) {
        if (isReference(item) || containsReference(item.children)) return true;
    }
    return false;
}

// `out` is cleared first, so it must not be `value` itself. After a failure it may hold a partial
// result.
bool CustomProperties::substitute(const ComponentValues& value, ComponentValues& out,
                                  std::string& reason) const {
    out.clear();
    std::size_t size = 0;
    ResolvingStack resolving;
    return substituteInto(value, &out, size, 0, resolving, reason);
}

// A dry run of substitute(): the same limits and failures, but no copies. `noted` receives what
// replaces each reference met in `value`, not those inside resolved properties.
bool CustomProperties::substitutes(const ComponentValues& value, std::string& reason,
                                   NotedReplacements* noted) const {
    std::size_t size = 0;
    ResolvingStack resolving;
    return substituteInto(value, nullptr, size, 0, resolving, reason, noted);
}

// A fallback comes back as written and may still contain var(). An empty span can mean an empty
// value as well as a reference without one.
std::span<const ComponentValue> CustomProperties::replacementOf(const ComponentValue& reference) const {
    const auto parts = readReference(reference.children);
    if (!parts) return {};
    if (const Declared declared = find(parts->name); declared.entry != nullptr) {
        // Resolved already, by substitutes(), at the depth it met it.
        ResolvingStack resolving;
        const Entry& entry = declared.scope->resolve(*declared.entry, parts->name, 1, resolving);
        if (entry.state == State::Resolved) return *entry.resolved;
    }
    return parts->fallback;
}

// The result is either a property's kept value, which a later declaration may discard, or
// `scratch`. When the shortcut for a lone var() finds no value, substitute() still runs, to try
// the fallback or give the reason.
const ComponentValues* CustomProperties::substituted(const ComponentValues& value, ComponentValues& scratch,
                                                     std::string& reason) const {
    if (value.size() == 1 && isReference(value.front())) {
        if (const ComponentValues* whole = resolvedReference(value.front())) return whole;
    }
    return substitute(value, scratch, reason) ? &scratch : nullptr;
}

const ComponentValues* CustomProperties::resolvedReference(const ComponentValue& reference) const {
    const auto parts = readReference(reference.children);
    if (!parts) return nullptr;
    const Declared declared = find(parts->name);
    if (declared.entry == nullptr) return nullptr;
    // As substitute() resolves a reference at the top of a value.
    ResolvingStack resolving;
    const Entry& entry = declared.scope->resolve(*declared.entry, parts->name, 1, resolving);
    if (entry.state != State::Resolved || entry.size > kMaxSubstitutedValues) return nullptr;
    return entry.resolved;
}

// `size` runs through the whole recursion, so the limit is on the total, not on each list. `depth`
// grows with nested blocks as well as with references.
bool CustomProperties::substituteInto(std::span<const ComponentValue> value, ComponentValues* out,
                                      std::size_t& size, int depth, ResolvingStack& resolving,
                                      std::string& reason, NotedReplacements* noted) const {
    if (depth > kMaxReferenceDepth) {
        reason = "references nested too deeply";
        return false;
    }
    // Made at its size where it is new; appended to, it grows as vectors do.
    if (out != nullptr && out->empty()) out->reserve(value.size());
    for (const ComponentValue& item : value) {
        if (isReference(item)) {
            if (!substituteReference(item, out, size, depth, resolving, reason, noted)) return false;
            continue;
        }
        // A reference is not counted itself, only what replaces it. If --a is "x x" (3 values with
        // the space), "var(--a) var(--a)" counts 3 + 1 + 3 = 7.
        if (++size > kMaxSubstitutedValues) {
            reason = kTooLong;
            return false;
        }
        if (item.children.empty()) {
            if (out != nullptr) out->push_back(item);
            continue;
        }
        if (out == nullptr) {
            if (!substituteInto(item.children, nullptr, size, depth + 1, resolving, reason, noted)) return false;
            continue;
        }
        // The children are rebuilt rather than copied, since a var() lies possibly deep inside
        // them. A field not assigned here keeps its default in the copy.
        ComponentValue copy;
        copy.kind = item.kind;
        copy.token = item.token;
        copy.source = item.source;
        if (!substituteInto(item.children, &copy.children, size, depth + 1, resolving, reason)) return false;
        out->push_back(std::move(copy));
    }
    return true;
}

// A declared value that resolves wins, and the fallback is then not even checked. The fallback
// serves for a name that is undeclared, failed or in a cycle.
bool CustomProperties::substituteReference(const ComponentValue& reference, ComponentValues* out,
                                           std::size_t& size, int depth, ResolvingStack& resolving,
                                           std::string& reason, NotedReplacements* noted) const {
    const auto parts = readReference(reference.children);
    if (!parts) {
        reason = "a malformed var()";
        return false;
    }
    const Entry* failed = nullptr;  // the entry without a value
    bool inCycle = false;
    if (const Declared declared = find(parts->name); declared.entry != nullptr) {
        const Entry& entry = declared.scope->resolve(*declared.entry, parts->name, depth + 1, resolving);
        if (entry.state == State::Resolved) {
            size += entry.size;
            if (size > kMaxSubstitutedValues) {
                reason = kTooLong;
                return false;
            }
            if (out != nullptr) out->insert(out->end(), entry.resolved->begin(), entry.resolved->end());
            if (noted != nullptr) noted->note(reference, *entry.resolved);
            return true;
        }
        if (entry.state == State::Resolving) {
            // Every name from this one to the innermost being resolved is in
            // the cycle, and has no value, whatever fallbacks it has.
            auto first = std::find(resolving.begin(), resolving.end(), &entry);
            // With --c: var(--a, 1), --a: var(--b) and --b: var(--a), the stack is c, a, b when
            // --a is met again. Only a and b are marked, so --c still gets its fallback 1.
            for (auto it = first; it != resolving.end(); ++it) (*it)->inCycle = true;
            inCycle = true;
        } else {
            failed = &entry;
        }
    }
    if (parts->hasFallback) {
        if (noted != nullptr) noted->note(reference, parts->fallback);
        return substituteInto(parts->fallback, out, size, depth + 1, resolving, reason, noted);
    }
    if (failed != nullptr) {
        reason = failed->failure();
    } else {
        reason = std::string(parts->name) + (inCycle ? " is in a cycle of references" : " is not declared");
    }
    return false;
}

// Changes the entry although the method is const: the entry is a cache. The caller must check the
// state, which may be Resolved, Failed or, within a cycle, Resolving.
const CustomProperties::Entry& CustomProperties::resolve(Entry& entry, std::string_view name, int depth,
                                                         ResolvingStack& resolving) const {
    const std::uint64_t generation = chainGeneration();
    if (entry.state != State::Resolving && entry.generation != generation) {
        entry.state = State::Unresolved;
        entry.generation = generation;
        entry.inCycle = false;
    }
    if (entry.state != State::Unresolved) return entry;  // done, or a cycle the caller reports
    const ComponentValues& declared = entry.declared->get();
    if (isInitialKeyword(declared)) {
        // Failing the entry lets references to it use their fallbacks, as if the name had no
        // value.
        entry.state = State::Failed;
        entry.ownedPart().failure = std::string(name) + " is initial";
        return entry;
    }
    // Set before the walk, so that a reference leading back here finds the entry in progress
    // instead of recursing without end.
    entry.state = State::Resolving;
    // A value without var() is its own resolved value: it is only counted.
    const bool copies = containsReference(declared);
    ComponentValues resolved;
    std::size_t size = 0;
    std::string failure;
    resolving.push_back(&entry);
    const bool substituted =
        substituteInto(declared, copies ? &resolved : nullptr, size, depth, resolving, failure);
    resolving.pop_back();
    // Tested before `substituted`, which a fallback can make true within a cycle: --a: var(--a, 1)
    // substitutes to 1, yet --a must have no value.
    if (entry.inCycle) {
        entry.state = State::Failed;
        entry.ownedPart().failure = std::string(name) + " is in a cycle of references";
    } else if (substituted) {
        entry.state = State::Resolved;
        if (copies) {
            std::unique_ptr<ComponentValues>& kept = entry.ownedPart().substituted;
            // Kept on the heap, so `resolved` stays valid when the entry itself is moved.
            kept = std::make_unique<ComponentValues>(std::move(resolved));
            entry.resolved = kept.get();
        } else {
            entry.resolved = &declared;
        }
        // Later references add this count at once instead of walking the value again.
        entry.size = size;
    } else {
        entry.state = State::Failed;
        entry.ownedPart().failure = std::move(failure);
    }
    return entry;
}

}  // namespace cssfilter::lower
