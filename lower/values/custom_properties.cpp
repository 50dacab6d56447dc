#include "lower/values/custom_properties.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"

namespace cssfilter::lower {
namespace {

bool isReference(const ComponentValue& value) {
    return value.kind == ComponentValue::Kind::Function && equalsIgnoringCase(value.token.value, "var");
}

// The parts of var(--name) or var(--name, fallback), viewing the arguments.
struct Reference {
    std::string_view name;
    bool hasFallback = false;
    std::span<const ComponentValue> fallback;
};

std::optional<Reference> readReference(const ComponentValues& arguments) {
    std::size_t i = 0;
    while (i < arguments.size() && arguments[i].isToken(TokenKind::Whitespace)) ++i;
    if (i == arguments.size() || !arguments[i].isToken(TokenKind::Ident)) return std::nullopt;
    Reference reference;
    reference.name = arguments[i].token.value;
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
    reference.fallback = std::span<const ComponentValue>(arguments).subspan(first, last - first);
    return reference;
}

// `initial` as the whole value of a custom property makes it have none.
bool isInitialKeyword(const ComponentValues& value) {
    return value.size() == 1 && value[0].isToken(TokenKind::Ident) && equalsIgnoringCase(value[0].token.value, "initial");
}

constexpr const char* kTooLong = "the value grows too long through its references";

}  // namespace

CustomProperties::Entry& CustomProperties::entryToDeclare(std::string_view name, bool copyName) {
    // What was resolved before may have used the earlier value: a new
    // generation makes it stale, here and in every scope chained to this one.
    ++generation_;
    if (copyName && !entries_.contains(name)) name = ownedNames_.emplace_front(name);
    auto [found, inserted] = entries_.try_emplace(name);
    Entry& entry = found->second;
    if (inserted) return entry;
    // A name declared again before it was ever resolved (as a sheet's are,
    // all declared before any is used) holds nothing else to forget.
    if (entry.generation == 0) {
        entry.owned.reset();
    } else {
        entry = Entry{};
    }
    return entry;
}

void CustomProperties::declare(std::string_view name, ComponentValues value) {
    Entry& entry = entryToDeclare(name, true);
    entry.owned = std::make_unique<LazyComponentValues>();
    entry.owned->setBuilt(std::move(value));
    entry.declared = entry.owned.get();
}

void CustomProperties::declareWithoutCopy(std::string_view name, const LazyComponentValues& value) {
    entryToDeclare(name, false).declared = &value;
}

std::uint64_t CustomProperties::chainGeneration() const {
    return generation_ + (outer_ != nullptr ? outer_->chainGeneration() : 0);
}

bool CustomProperties::isDeclared(std::string_view name) const { return find(name).entry != nullptr; }

CustomProperties::Declared CustomProperties::find(std::string_view name) const {
    for (const CustomProperties* scope = this; scope != nullptr; scope = scope->outer_) {
        if (scope->entries_.empty()) continue;
        auto found = scope->entries_.find(name);
        if (found != scope->entries_.end()) return {scope, &found->second};
    }
    return {};
}

bool CustomProperties::containsReference(const ComponentValues& value) {
    for (const ComponentValue& item : value) {
        if (isReference(item) || containsReference(item.children)) return true;
    }
    return false;
}

bool CustomProperties::substitute(const ComponentValues& value, ComponentValues& out,
                                  std::string& reason) const {
    out.clear();
    std::size_t size = 0;
    ResolvingStack resolving;
    return substituteInto(value, &out, size, 0, resolving, reason);
}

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

bool CustomProperties::substituteInto(std::span<const ComponentValue> value, ComponentValues* out,
                                      std::size_t& size, int depth, ResolvingStack& resolving,
                                      std::string& reason) const {
    if (depth > kMaxReferenceDepth) {
        reason = "references nested too deeply";
        return false;
    }
    // Made at its size where it is new; appended to, it grows as vectors do.
    if (out != nullptr && out->empty()) out->reserve(value.size());
    for (const ComponentValue& item : value) {
        if (isReference(item)) {
            if (!substituteReference(item, out, size, depth, resolving, reason)) return false;
            continue;
        }
        if (++size > kMaxSubstitutedValues) {
            reason = kTooLong;
            return false;
        }
        if (item.children.empty()) {
            if (out != nullptr) out->push_back(item);
            continue;
        }
        if (out == nullptr) {
            if (!substituteInto(item.children, nullptr, size, depth + 1, resolving, reason)) return false;
            continue;
        }
        ComponentValue copy;
        copy.kind = item.kind;
        copy.token = item.token;
        copy.source = item.source;
        if (!substituteInto(item.children, &copy.children, size, depth + 1, resolving, reason)) return false;
        out->push_back(std::move(copy));
    }
    return true;
}

bool CustomProperties::substituteReference(const ComponentValue& reference, ComponentValues* out,
                                           std::size_t& size, int depth, ResolvingStack& resolving,
                                           std::string& reason) const {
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
            return true;
        }
        if (entry.state == State::Resolving) {
            // Every name from this one to the innermost being resolved is in
            // the cycle, and has no value, whatever fallbacks it has.
            auto first = std::find(resolving.begin(), resolving.end(), &entry);
            for (auto it = first; it != resolving.end(); ++it) (*it)->inCycle = true;
            inCycle = true;
        } else {
            failed = &entry;
        }
    }
    if (parts->hasFallback) return substituteInto(parts->fallback, out, size, depth + 1, resolving, reason);
    if (failed != nullptr) {
        reason = failed->failure;
    } else {
        reason = std::string(parts->name) + (inCycle ? " is in a cycle of references" : " is not declared");
    }
    return false;
}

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
        entry.state = State::Failed;
        entry.failure = std::string(name) + " is initial";
        return entry;
    }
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
    if (entry.inCycle) {
        entry.state = State::Failed;
        entry.failure = std::string(name) + " is in a cycle of references";
    } else if (substituted) {
        entry.state = State::Resolved;
        if (copies) entry.substituted = std::make_unique<ComponentValues>(std::move(resolved));
        entry.resolved = copies ? entry.substituted.get() : &declared;
        entry.size = size;
    } else {
        entry.state = State::Failed;
        entry.failure = std::move(failure);
    }
    return entry;
}

}  // namespace cssfilter::lower
