#include "cli/host/css_encoding.h"

#include <algorithm>

namespace cssfilter::cli {
namespace {

struct NamedEncoding {
    const char* name;
    CssEncoding encoding;
};

constexpr NamedEncoding kNames[] = {
    {"auto", CssEncoding::Auto},
    {"utf-8", CssEncoding::Utf8},
    {"utf-16", CssEncoding::Utf16},
    {"ansi", CssEncoding::Ansi},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

}  // namespace

std::vector<std::string> cssEncodingNames() {
    std::vector<std::string> names;
    for (const NamedEncoding& named : kNames) names.emplace_back(named.name);
    return names;
}

std::optional<CssEncoding> cssEncodingNamed(std::string_view name) {
    for (const NamedEncoding& named : kNames) {
        if (equalIgnoringCase(name, named.name)) return named.encoding;
    }
    return std::nullopt;
}

}  // namespace cssfilter::cli
