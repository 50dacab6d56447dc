#include "lower/values/value_tokens.h"

#include <cstdint>
#include <limits>

namespace cssfilter::lower {
namespace {

std::size_t offsetInParse(const LazyComponentValues& value) {
    return static_cast<std::size_t>(value.text().data() - value.arena()->text().data());
}

}  // namespace

bool ValueTokens::canRead(const Declaration& declaration) {
    const LazyComponentValues& value = declaration.lazyValue;
    if (value.arena() == nullptr || value.text().empty()) return false;
    // A value whose text is longer than its lazy list keeps a size of was
    // built at once, from its whole text: a declaration shorter than that
    // was not.
    if (declaration.source.size() > std::numeric_limits<std::uint32_t>::max()) return false;
    for (const char c : value.text()) {
        if (c == '(' || c == '[' || c == '{') return false;
    }
    return true;
}

ValueTokens::ValueTokens(const Declaration& declaration)
    : tokenizer_(*declaration.lazyValue.arena(), offsetInParse(declaration.lazyValue)),
      end_(offsetInParse(declaration.lazyValue) + declaration.lazyValue.text().size()) {
    read();
}

void ValueTokens::read() {
    // As the parser reads a list up to its end: the tokens that start before it.
    const std::size_t start = tokenizer_.next(current_.token);
    if (start >= end_ || current_.token.kind == TokenKind::EndOfFile) {
        done_ = true;
        return;
    }
    current_.source = tokenizer_.text().substr(start, tokenizer_.offset() - start);
    pending_ = true;
}

const ComponentValue* ValueTokens::next() {
    if (!pending_ && !done_) read();
    if (done_) return nullptr;
    pending_ = false;
    return &current_;
}

}  // namespace cssfilter::lower
