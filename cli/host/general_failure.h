// What made WF_Import fail with 9, general failure, which the filter gives
// for several causes: an empty text, an HTML document, a text without a
// style rule, and any unexpected failure inside it, running out of memory
// among them. The command tells them apart from the text and from whether
// an allocation failed while the filter ran (AllocationWatch).
#pragma once

#include <string>

#include "cli/host/css_text.h"

namespace cssfilter::cli {

enum class GeneralFailure { OutOfMemory, EmptyText, HtmlDocument, NoStyleRule, Unexpected };

// The cause, for a text that the filter could read (error 1 otherwise).
GeneralFailure generalFailureOf(const CssText& text, bool allocationFailed);

// The cause in words, e.g. "the text is an HTML document, not a style sheet".
std::string generalFailureMeaning(GeneralFailure cause);

// Notes, while it lives, whether an allocation of the program failed: the
// filter's own objects come from operator new, and the conversion turns
// that failure into 9 like every other unexpected one. The program runs
// one conversion at a time, so one new-handler serves.
class AllocationWatch {
public:
    AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;
    ~AllocationWatch();

    bool allocationFailed() const;

private:
    void (*previous_)();
};

}  // namespace cssfilter::cli
