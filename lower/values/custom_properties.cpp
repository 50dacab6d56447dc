#include "lower/values/custom_properties.h"

#include <algorithm>
#include <optional>

#include "base/ascii.h"

namespace cssfilter::lower {
namespace {

bool isReference(const ComponentValue& value) {
    return value.kind == ComponentValue::Kind::Function && equalsIgnoringCase(value.token.value, "var");
}

// Counts `value` and everything inside it.
std::size_t countValues(const ComponentValues& values) {
    std::size_t count = 0;
    for (const ComponentValue& value : values) count += 1 + countValues(value.children);
    return count;
}

// The parts of var(--name) or var(--name, fallback).
struct Reference {
    std::string name;
    bool hasFallback = false;
    ComponentValues fallback;
};

std::optional<Reference> readReference(const ComponentValues& arguments) {
    std::size_t i = 0;
    while (i < arguments.size() && arguments[i].isToken(TokenKind::Whitespace)) ++i;
    if (i == arguments.size() || !arguments[i].isToken(TokenKind::Ident)) return std::nullopt;
    Reference reference;
    reference.name = arguments[i].token.value;
    if (reference.name.size() < 3 || reference.name.compare(0, 2, "--") != 0) return std::nullopt;
    ++i;
    while (i < arguments.size() && arguments[i].isToken(TokenKind::Whitespace)) ++i;
    if (i == arguments.size()) return reference;
    if (!arguments[i].isToken(TokenKind::Comma)) return std::nullopt;
    reference.hasFallback = true;
    std::size_t first = i + 1;
    std::size_t last = arguments.size();
    while (first < last && arguments[first].isToken(TokenKind::Whitespace)) ++first;
    while (last > first && arguments[last - 1].isToken(TokenKind::Whitespace)) --last;
    reference.fallback.assign(arguments.begin() + static_cast<std::ptrdiff_t>(first),
                              arguments.begin() + static_cast<std::ptrdiff_t>(last));
    return reference;
}

// `initial` as the whole value of a custom property makes it have none.
bool isInitialKeyword(const ComponentValues& value) {
    return value.size() == 1 && value[0].isToken(TokenKind::Ident) && equalsIgnoringCase(value[0].token.value, "initial");
}

}  // namespace

void CustomProperties::declare(std::string_view name, ComponentValues value) {
    // What was resolved before may have used the earlier value: a new
    // generation makes it stale, here and in every scope chained to this one.
    ++generation_;
    Entry& entry = entries_[std::string(name)];
    entry = Entry{};
    entry.owned = std::move(value);
    entry.declared = &entry.owned;
}

void CustomProperties::declareWithoutCopy(std::string_view name, const ComponentValues& value) {
    ++generation_;
    Entry& entry = entries_[std::string(name)];
    entry = Entry{};
    entry.declared = &value;
}

std::uint64_t CustomProperties::chainGeneration() const {
    return generation_ + (outer_ != nullptr ? outer_->chainGeneration() : 0);
}

bool CustomProperties::isDeclared(std::string_view name) const { return scopeDeclaring(name) != nullptr; }

const CustomProperties* CustomProperties::scopeDeclaring(std::string_view name) const {
    const std::string key(name);
    for (const CustomProperties* scope = this; scope != nullptr; scope = scope->outer_) {
        if (scope->entries_.count(key) != 0) return scope;
    }
    return nullptr;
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
    return substituteInto(value, out, size, 0, resolving, reason);
}

bool CustomProperties::substituteInto(const ComponentValues& value, ComponentValues& out, std::size_t& size,
                                      int depth, ResolvingStack& resolving, std::string& reason) const {
    if (depth > kMaxReferenceDepth) {
        reason = "references nested too deeply";
        return false;
    }
    for (const ComponentValue& item : value) {
        if (isReference(item)) {
            if (!substituteReference(item, out, size, depth, resolving, reason)) return false;
            continue;
        }
        if (++size > kMaxSubstitutedValues) {
            reason = "the value grows too long through its references";
            return false;
        }
        if (item.children.empty()) {
            out.push_back(item);
            continue;
        }
        ComponentValue copy;
        copy.kind = item.kind;
        copy.token = item.token;
        copy.source = item.source;
        if (!substituteInto(item.children, copy.children, size, depth + 1, resolving, reason)) return false;
        out.push_back(std::move(copy));
    }
    return true;
}

bool CustomProperties::substituteReference(const ComponentValue& reference, ComponentValues& out,
                                           std::size_t& size, int depth, ResolvingStack& resolving,
                                           std::string& reason) const {
    const auto parts = readReference(reference.children);
    if (!parts) {
        reason = "a malformed var()";
        return false;
    }
    std::string failure;
    if (const CustomProperties* scope = scopeDeclaring(parts->name)) {
        const Entry& entry = scope->resolve(parts->name, depth + 1, resolving);
        if (entry.state == State::Resolved) {
            size += entry.size;
            if (size > kMaxSubstitutedValues) {
                reason = "the value grows too long through its references";
                return false;
            }
            out.insert(out.end(), entry.resolved.begin(), entry.resolved.end());
            return true;
        }
        if (entry.state == State::Resolving) {
            // Every name from this one to the innermost being resolved is in
            // the cycle, and has no value, whatever fallbacks it has.
            auto first = std::find(resolving.begin(), resolving.end(), &entry);
            for (auto it = first; it != resolving.end(); ++it) (*it)->inCycle = true;
            failure = parts->name + " is in a cycle of references";
        } else {
            failure = entry.failure;
        }
    } else {
        failure = parts->name + " is not declared";
    }
    if (!parts->hasFallback) {
        reason = failure;
        return false;
    }
    return substituteInto(parts->fallback, out, size, depth + 1, resolving, reason);
}

const CustomProperties::Entry& CustomProperties::resolve(const std::string& name, int depth,
                                                         ResolvingStack& resolving) const {
    Entry& entry = entries_.at(name);  // the caller found the name here
    const std::uint64_t generation = chainGeneration();
    if (entry.state != State::Resolving && entry.generation != generation) {
        entry.state = State::Unresolved;
        entry.generation = generation;
        entry.inCycle = false;
    }
    if (entry.state != State::Unresolved) return entry;  // done, or a cycle the caller reports
    if (isInitialKeyword(*entry.declared)) {
        entry.state = State::Failed;
        entry.failure = name + " is initial";
        return entry;
    }
    entry.state = State::Resolving;
    ComponentValues resolved;
    std::size_t size = 0;
    std::string failure;
    resolving.push_back(&entry);
    const bool substituted = substituteInto(*entry.declared, resolved, size, depth, resolving, failure);
    resolving.pop_back();
    if (entry.inCycle) {
        entry.state = State::Failed;
        entry.failure = name + " is in a cycle of references";
    } else if (substituted) {
        entry.state = State::Resolved;
        entry.resolved = std::move(resolved);
        entry.size = countValues(entry.resolved);
    } else {
        entry.state = State::Failed;
        entry.failure = std::move(failure);
    }
    return entry;
}

}  // namespace cssfilter::lower
