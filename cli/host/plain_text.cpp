/*
 * Words a count with its noun and narrows a view to its text.
 */
#include "cli/host/plain_text.h"

#include "base/ascii.h"

namespace cssfilter::cli {

std::string plural(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The result points into the caller's characters and must not outlive them.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace cssfilter::cli
