/*
 * Turns five character references back into their characters, one kind per pass over the text.
 */
#include "support/html_text.h"

#include <string_view>
#include <utility>

namespace cssfilter_test {

std::string unescapeHtml(std::string text) {
    // The ampersand goes last, or "&amp;lt;" would end as a less-than sign instead of "&lt;".
    const std::pair<const char*, const char*> references[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [reference, character] : references) {
        for (std::size_t at = text.find(reference); at != std::string::npos; at = text.find(reference, at + 1)) {
            text.replace(at, std::string_view(reference).size(), character);
        }
    }
    return text;
}

}  // namespace cssfilter_test
