// Where an offset of a text is, as line and column: worked out only for the
// pieces that keep a place (rules, declarations, problems), by counting the
// line breaks from the last place asked for. A line break is "\n", "\r\n"
// (counted at its "\n"), a lone "\r" or "\f".
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lower/syntax/component_value.h"

namespace cssfilter::lower {

class LineCounter {
public:
    // `onlyNewlines`: whether the text has neither "\r" nor "\f" (see
    // breaksLinesWithNewlinesOnly()).
    LineCounter(std::string_view text, bool onlyNewlines) : text_(text), onlyNewlines_(onlyNewlines) {}

    static bool breaksLinesWithNewlinesOnly(std::string_view text) {
        return text.find('\r') == std::string_view::npos && text.find('\f') == std::string_view::npos;
    }

    // The counter's state, to go back to when the reader goes back.
    struct State {
        std::size_t countedTo = 0;
        std::size_t lineStart = 0;
        std::uint32_t line = 1;
    };
    State state() const { return state_; }
    void restore(const State& state) { state_ = state; }

    SourcePosition positionAt(std::size_t offset) {
        if (offset < state_.countedTo) state_ = {};  // behind the count: from the start again
        const std::size_t end = offset < text_.size() ? offset : text_.size();
        if (onlyNewlines_) {
            countNewlines(end);
        } else {
            countLineBreaks(end);
        }
        state_.countedTo = offset;
        return {state_.line, static_cast<std::uint32_t>(offset - state_.lineStart + 1)};
    }

private:
    // Most texts break lines with "\n" alone: the breaks are found by the
    // library's search for a byte.
    void countNewlines(std::size_t end) {
        const char* const text = text_.data();
        const char* from = text + state_.countedTo;
        while (from < text + end) {
            const void* found = std::memchr(from, '\n', static_cast<std::size_t>(text + end - from));
            if (found == nullptr) return;
            const char* newline = static_cast<const char*>(found);
            ++state_.line;
            state_.lineStart = static_cast<std::size_t>(newline - text) + 1;
            from = newline + 1;
        }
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
    bool onlyNewlines_;  // no "\r" nor "\f" anywhere
    State state_;
};

}  // namespace cssfilter::lower
