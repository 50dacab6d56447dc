/*
 * Keeps the `--encoding` words and their values in one table that both the listing and the lookup
 * walk, so a new row reaches both.
 */
#include "cli/host/css_encoding.h"

#include "base/ascii.h"

namespace cssfilter::cli {
namespace {

struct NamedEncoding {
    const char* name;
    CssEncoding encoding;
};

// The row order is the order cssEncodingNames returns.
constexpr NamedEncoding kNames[] = {
    {"auto", CssEncoding::Auto},
    {"utf-8", CssEncoding::Utf8},
    {"utf-16", CssEncoding::Utf16},
    {"ansi", CssEncoding::Ansi},
};

}  // namespace

std::vector<std::string> cssEncodingNames() {
    std::vector<std::string> names;
    for (const NamedEncoding& named : kNames) names.emplace_back(named.name);
    return names;
}

std::optional<CssEncoding> cssEncodingNamed(std::string_view name) {
    for (const NamedEncoding& named : kNames) {
        // Only letter case is forgiven: "UTF-8" matches, "utf8" does not.
        if (equalsIgnoringCase(name, named.name)) return named.encoding;
    }
    return std::nullopt;
}

}  // namespace cssfilter::cli
