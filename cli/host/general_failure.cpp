#include "cli/host/general_failure.h"

#include <new>

#include "model/stylesheet.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter::cli {
namespace {

bool failedAllocation = false;

// Called by operator new when it finds no memory: notes it, then fails as
// operator new does without a handler.
void noteFailedAllocation() {
    failedAllocation = true;
    throw std::bad_alloc();
}

}  // namespace

GeneralFailure generalFailureOf(const CssText& text, bool allocationFailed) {
    if (allocationFailed) return GeneralFailure::OutOfMemory;
    if (text.narrow.empty()) return GeneralFailure::EmptyText;
    Stylesheet sheet;
    if (parseStyleSheet(std::string_view(text.narrow), sheet) != ScanOutcome::Complete) {
        // A text with something in it that the reader does not scan at all.
        return GeneralFailure::HtmlDocument;
    }
    return sheet.rules().empty() ? GeneralFailure::NoStyleRule : GeneralFailure::Unexpected;
}

std::string generalFailureMeaning(GeneralFailure cause) {
    switch (cause) {
        case GeneralFailure::OutOfMemory: return "out of memory while the filter read the text";
        case GeneralFailure::EmptyText: return "the text is empty";
        case GeneralFailure::HtmlDocument:
            return "the text is an HTML document, not a style sheet (it begins with <!DOCTYPE or <html)";
        case GeneralFailure::NoStyleRule: return "no style rule found (only comments, white space and at-rules)";
        case GeneralFailure::Unexpected: break;
    }
    return "an unexpected failure inside the filter";
}

AllocationWatch::AllocationWatch() : previous_(std::set_new_handler(noteFailedAllocation)) {
    failedAllocation = false;
}

AllocationWatch::~AllocationWatch() { std::set_new_handler(previous_); }

bool AllocationWatch::allocationFailed() const { return failedAllocation; }

}  // namespace cssfilter::cli
