/*
 * Splits CSS text into rules by taking one rule at a time off the front, until the text is used up
 * or a rule does not fit, and then keeps the remainder whole.
 */
#include "cli/preview/exported_css.h"

namespace cssfilter::cli {
namespace {

constexpr std::string_view kRuleOpen = " {";
constexpr std::string_view kDeclarationStart = "\r\n\t";
constexpr std::string_view kRuleClose = "\r\n}\r\n";

// Reads one rule at the start of `text`; returns its length, 0 if the
// layout is not met.
std::size_t readRule(std::string_view text, ExportedRule& rule) {
    const std::size_t open = text.find(kRuleOpen);
    if (open == std::string_view::npos) return 0;
    // The first line break must come right after the opening brace: for "P {" the brace text is
    // found at 1, so the break must be at 3.
    const std::size_t lineEnd = text.find("\r\n");
    if (lineEnd != open + kRuleOpen.size()) return 0;
    rule.selector = std::string(text.substr(0, open));
    std::size_t at = open + kRuleOpen.size();
    while (text.substr(at).starts_with(kDeclarationStart)) {
        at += kDeclarationStart.size();
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) return 0;
        const std::string_view line = text.substr(at, end - at);
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos || !line.ends_with(';')) return 0;
        // For "color: red;" the colon is at 5 and the size is 11, so the value takes 11 - 5 - 3 =
        // 3 characters, without the semicolon.
        rule.declarations.push_back(
            {std::string(line.substr(0, colon)), std::string(line.substr(colon + 2, line.size() - colon - 3))});
        // The line break stays unread, because the next declaration and the closing brace are both
        // matched starting with it.
        at = end;
    }
    if (!text.substr(at).starts_with(kRuleClose)) return 0;
    return at + kRuleClose.size();
}

}  // namespace

ExportedCss readExportedCss(std::string_view text) {
    ExportedCss css;
    while (!text.empty()) {
        ExportedRule rule;
        const std::size_t length = readRule(text, rule);
        if (length == 0) {
            css.unread = std::string(text);
            break;
        }
        css.rules.push_back(std::move(rule));
        text.remove_prefix(length);
    }
    return css;
}

std::string declarationText(const ExportedDeclaration& declaration) {
    return declaration.property + ": " + declaration.value;
}

}  // namespace cssfilter::cli
