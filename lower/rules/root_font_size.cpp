/*
 * Finds the root font size in points by going through the flat rules in the order given, starting
 * from the option's size. Each usable font-size replaces the one before it, and one that cannot be
 * read leaves the size as it was.
 */
#include "lower/rules/root_font_size.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/ascii.h"

namespace cssfilter::lower {
namespace {

constexpr double kBrowserFontSizePt = 12;  // 16px

// A list such as "html, body" does not count, even though it selects the root as well.
bool selectsOnlyTheRoot(std::span<const std::string_view> selectors) {
    return selectors.size() == 1 &&
           (equalsIgnoringCase(selectors.front(), "html") || equalsIgnoringCase(selectors.front(), ":root"));
}

// Accepts exactly one token besides white space, so calc(), keywords, em and a bare number give
// nothing. 20px becomes 15pt, and 62.5% becomes 7.5pt, taken of the browser's size and not of the
// option's.
std::optional<double> fontSizePt(const ComponentValues& value) {
    const ComponentValue* only = nullptr;
    for (const ComponentValue& item : value) {
        if (item.isToken(TokenKind::Whitespace)) continue;
        if (only != nullptr) return std::nullopt;
        only = &item;
    }
    if (only == nullptr || only->kind != ComponentValue::Kind::Token) return std::nullopt;
    const Token& token = only->token;
    if (token.kind == TokenKind::Percentage) return token.number / 100 * kBrowserFontSizePt;
    if (token.kind != TokenKind::Dimension) return std::nullopt;
    if (equalsIgnoringCase(token.value, "px")) return token.number * 0.75;
    if (equalsIgnoringCase(token.value, "pt")) return token.number;
    return std::nullopt;
}

}  // namespace

double rootFontSizePt(const std::vector<FlatRule>& rules, const CustomProperties& sheetScope,
                      const LoweringOptions& options) {
    double size = options.rootFontSizePt;
    for (const FlatRule& rule : rules) {
        if (!selectsOnlyTheRoot(rule.selectors)) continue;
        for (const Declaration* declaration : rule.declarations) {
            if (!equalsIgnoringCase(declaration->name, "font-size")) continue;
            // Declared outside the branch below because `value` may point to it until the size is
            // read.
            ComponentValues substituted;
            const ComponentValues* value = &declaration->value();
            std::string reason;
            if (CustomProperties::containsReference(*value)) {
                if (!sheetScope.substitute(*value, substituted, reason)) continue;
                value = &substituted;
            }
            // Zero and negative sizes are passed over, so the result is positive whenever the
            // option's size is.
            if (std::optional<double> pt = fontSizePt(*value); pt && *pt > 0) size = *pt;
        }
    }
    return size;
}

}  // namespace cssfilter::lower
