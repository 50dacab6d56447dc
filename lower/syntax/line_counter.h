// Where an offset of a text is, as line and column: worked out only for the
// pieces that keep a place (rules, declarations, problems), by counting the
// line breaks from the last place asked for. A line break is "\n", "\r\n"
// (counted at its "\n"), a lone "\r" or "\f".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class LineCounter {
public:
    // `onlyNewlines`: whether the text has neither "\r" nor "\f" (see
    // breaksLinesWithNewlinesOnly()).
    LineCounter(std::string_view text, bool onlyNewlines) : text_(text), onlyNewlines_(onlyNewlines) {}
    // The same, worked out at the first place asked for: a reader that
    // asks for none never looks through the text for it.
    explicit LineCounter(std::string_view text) : text_(text) {}

    static bool breaksLinesWithNewlinesOnly(std::string_view text) {
        return text.find('\r') == std::string_view::npos && text.find('\f') == std::string_view::npos;
    }

    // The counter's state, to go back to when the reader goes back.
    struct State {
        std::size_t countedTo = 0;
        std::size_t lineStart = 0;
        std::uint32_t line = 1;
        // Texts of "\n" alone: the first "\n" from countedTo on (the text's
        // size: none), when it has been looked for.
        std::size_t nextNewline = kNotLookedFor;
    };
    State state() const { return state_; }
    void restore(const State& state) { state_ = state; }

    SourcePosition positionAt(std::size_t offset) {
        if (offset < state_.countedTo) state_ = {};  // behind the count: from the start again
        const std::size_t end = offset < text_.size() ? offset : text_.size();
        if (!onlyNewlines_.has_value()) onlyNewlines_ = breaksLinesWithNewlinesOnly(text_);
        if (*onlyNewlines_) {
            countNewlines(end);
        } else {
            countLineBreaks(end);
        }
        state_.countedTo = offset;
        return {state_.line, static_cast<std::uint32_t>(offset - state_.lineStart + 1)};
    }

private:
    static constexpr std::size_t kNotLookedFor = static_cast<std::size_t>(-1);

    // Most texts break lines with "\n" alone: the breaks are found by the
    // library's search for a byte, each once (the one past the place asked
    // for is kept for the next), so that places on one line cost no search.
    void countNewlines(std::size_t end) {
        for (;;) {
            if (state_.nextNewline == kNotLookedFor) state_.nextNewline = newlineFrom(state_.countedTo);
            if (state_.nextNewline >= end) return;
            ++state_.line;
            state_.lineStart = state_.nextNewline + 1;
            state_.countedTo = state_.lineStart;
            state_.nextNewline = kNotLookedFor;
        }
    }
    std::size_t newlineFrom(std::size_t from) const {
        if (from >= text_.size()) return text_.size();
        const void* found = std::memchr(text_.data() + from, '\n', text_.size() - from);
        return found == nullptr ? text_.size() : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    }

    void countLineBreaks(std::size_t end) {
        for (std::size_t i = state_.countedTo; i < end; ++i) {
            const char c = text_[i];
            if (static_cast<unsigned char>(c) > '\r') continue;  // most bytes: no line break can be one
            const bool breaks =
                c == '\n' || c == '\f' || (c == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'));
            if (breaks) {
                ++state_.line;
                state_.lineStart = i + 1;
            }
        }
    }

    std::string_view text_;
    std::optional<bool> onlyNewlines_;  // no "\r" nor "\f" anywhere
    State state_;
};

}  // namespace cssfilter::lower
