// Two parses of the same text told apart: the first difference between them
// in any field of their rules, declarations, values (built on first use),
// selector lists and problems, or an empty text when there is none. Views
// are compared by place when they show the text and by bytes otherwise
// (values that escapes change live in each parse's own memory). Used by the
// tests and the lowering's fuzzer to hold the reading past by bytes to the
// reading token by token.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "lower/syntax/css_parser.h"

namespace cssfilter::lower::testing {

// Walks both parses side by side and keeps the first difference in difference_, which nothing
// clears, so each comparison needs an object of its own. Both parses must have read the very
// buffer given as the text, since views into it are compared by address.
class ParseComparison {
public:
    // Only a view is kept; the text has to outlive the object.
    explicit ParseComparison(std::string_view text) : text_(text) {}

    // Nothing returns early between the two steps: once a difference is recorded, later ones no
    // longer replace it.
    std::string rules(const ParsedRules& a, const ParsedRules& b) {
        compareRules(a.rules, b.rules, "rules");
        compareProblems(a.problems, b.problems);
        return difference_;
    }
    std::string block(const ParsedBlock& a, const ParsedBlock& b) {
        compareDeclarations(a.declarations, b.declarations, "block");
        compareRules(a.rules, b.rules, "block");
        compareOrder(a.order, b.order, "block");
        compareProblems(a.problems, b.problems);
        return difference_;
    }
    // Two parses that both read no rule agree. When only one reads a rule there is nothing to
    // walk, and the message is returned without being recorded.
    std::string rule(const ParsedPiece<Rule>& a, const ParsedPiece<Rule>& b) {
        if (a.has_value() != b.has_value()) return "one reads a rule, the other none";
        if (a.has_value()) compareRule(*a, *b, "rule");
        return difference_;
    }
    std::string declaration(const ParsedPiece<Declaration>& a, const ParsedPiece<Declaration>& b) {
        if (a.has_value() != b.has_value()) return "one reads a declaration, the other none";
        if (a.has_value()) compareDeclaration(*a, *b, "declaration");
        return difference_;
    }

private:
    // Returns whether this check failed, even when an earlier difference is the one kept, so
    // callers can use it to stop before indexing lists of unequal length.
    bool differs(bool different, const std::string& where, const std::string& what) {
        if (different && difference_.empty()) difference_ = where + ": " + what;
        return different;
    }
    // An empty view never counts as in the text, so two empty views are equal wherever they point.
    bool inText(std::string_view view) const {
        return !view.empty() && view.data() >= text_.data() && view.data() + view.size() <= text_.data() + text_.size();
    }
    // Long views are cut to 80 bytes; the offset is that of the view's start in the text.
    std::string shown(std::string_view view) const {
        std::string out = "\"" + std::string(view.substr(0, 80)) + "\"";
        if (inText(view)) out += " at " + std::to_string(view.data() - text_.data());
        return out;
    }
    void compareView(std::string_view a, std::string_view b, const std::string& where) {
        // One view in the text is enough to compare by place. In "a{x:1;y:1}" the two values have
        // the same bytes but lie at 4 and 8, so they differ; so does a view into the text against
        // a copy of its bytes elsewhere.
        const bool different = inText(a) || inText(b) ? a.data() != b.data() || a.size() != b.size() : a != b;
        differs(different, where, shown(a) + " against " + shown(b));
    }
    template <typename Number>
    void compareNumber(Number a, Number b, const std::string& where) {
        differs(a != b, where, std::to_string(a) + " against " + std::to_string(b));
    }
    void comparePosition(SourcePosition a, SourcePosition b, const std::string& where) {
        compareNumber(a.line, b.line, where + " line");
        compareNumber(a.column, b.column, where + " column");
    }

    // Recurses into the children of functions and blocks, adding an index at each level, so
    // "value[1][0]" is the first child of the second value.
    void compareValues(std::span<const ComponentValue> a, std::span<const ComponentValue> b, const std::string& where) {
        // The loop below indexes both spans by the length of the first, so unequal lengths must
        // end here.
        if (differs(a.size() != b.size(), where, "values " + std::to_string(a.size()) + " against " +
                                                     std::to_string(b.size())))
            return;
        // Stops after the first value that differs, as nothing found later would be kept.
        for (std::size_t i = 0; i < a.size() && difference_.empty(); ++i) {
            const std::string at = where + "[" + std::to_string(i) + "]";
            const Token& x = a[i].token;
            const Token& y = b[i].token;
            compareNumber(static_cast<int>(a[i].kind), static_cast<int>(b[i].kind), at + " kind");
            compareNumber(static_cast<int>(x.kind), static_cast<int>(y.kind), at + " token kind");
            compareView(x.value, y.value, at + " token value");
            // NaN is unequal to itself, so without the second half two parses that both hold NaN
            // would be told apart. Here 0 and -0 count as equal.
            const bool sameNumber = x.number == y.number || (std::isnan(x.number) && std::isnan(y.number));
            differs(!sameNumber, at, "numbers differ");
            differs(x.isInteger != y.isInteger || x.isIdHash != y.isIdHash, at, "number or hash flags differ");
            compareView(a[i].source, b[i].source, at + " source");
            compareValues(a[i].children, b[i].children, at);
        }
    }

    // The order of the checks decides what is reported. The value's text and depth come before the
    // built value, so a value that starts or ends elsewhere is named as such and not as some
    // difference among its parts.
    void compareDeclaration(const Declaration& a, const Declaration& b, const std::string& where) {
        compareView(a.name, b.name, where + " name");
        compareView(a.source, b.source, where + " source");
        comparePosition(a.position, b.position, where + " position");
        differs(a.important != b.important, where, "important differs");
        compareView(a.lazyValue.text(), b.lazyValue.text(), where + " value text");
        compareNumber(a.lazyValue.depth(), b.lazyValue.depth(), where + " value depth");
        compareValues(a.value(), b.value(), where + " value");
    }
    void compareDeclarations(std::span<const Declaration> a, std::span<const Declaration> b, const std::string& where) {
        if (differs(a.size() != b.size(), where, "declarations " + std::to_string(a.size()) + " against " +
                                                     std::to_string(b.size())))
            return;
        for (std::size_t i = 0; i < a.size() && difference_.empty(); ++i)
            compareDeclaration(a[i], b[i], where + " declaration " + std::to_string(i));
    }
    void compareOrder(std::span<const BlockItem> a, std::span<const BlockItem> b, const std::string& where) {
        bool different = a.size() != b.size();
        // Unequal sizes set the flag first, which keeps the loop from running past the shorter
        // list.
        for (std::size_t i = 0; !different && i < a.size(); ++i) different = a[i] != b[i];
        differs(different, where, "the order of declarations and rules differs");
    }

    // Calls compareRules for the nested rules, which calls back here, so a whole tree is walked
    // depth first.
    void compareRule(const Rule& a, const Rule& b, const std::string& where) {
        compareNumber(static_cast<int>(a.kind), static_cast<int>(b.kind), where + " kind");
        differs(a.hasBlock != b.hasBlock, where, "hasBlock differs");
        compareView(a.atName, b.atName, where + " at-name");
        compareView(a.preludeSource, b.preludeSource, where + " prelude source");
        compareView(a.blockSource, b.blockSource, where + " block source");
        comparePosition(a.position, b.position, where + " position");
        compareView(a.lazyPrelude.text(), b.lazyPrelude.text(), where + " prelude text");
        compareNumber(a.lazyPrelude.depth(), b.lazyPrelude.depth(), where + " prelude depth");
        // Unequal counts only skip the loop over the selectors; the remaining checks still run,
        // but the difference is already recorded.
        if (!differs(a.selectorTexts.size() != b.selectorTexts.size(), where, "selector counts differ")) {
            for (std::size_t i = 0; i < a.selectorTexts.size(); ++i)
                compareView(a.selectorTexts[i], b.selectorTexts[i], where + " selector " + std::to_string(i));
        }
        compareValues(a.prelude(), b.prelude(), where + " prelude");
        compareDeclarations(a.declarations, b.declarations, where);
        compareOrder(a.order, b.order, where);
        compareRules(a.rules, b.rules, where);
    }
    // Each level adds " > " and an index to the path, so "rules > 0 > 2" is the third rule nested
    // in the first.
    void compareRules(Rules a, Rules b, const std::string& where) {
        if (differs(a.size() != b.size(), where, "rules " + std::to_string(a.size()) + " against " +
                                                     std::to_string(b.size())))
            return;
        for (std::size_t i = 0; i < a.size() && difference_.empty(); ++i)
            compareRule(a[i], b[i], where + " > " + std::to_string(i));
    }

    void compareProblems(const std::vector<SyntaxProblem>& a, const std::vector<SyntaxProblem>& b) {
        if (differs(a.size() != b.size(), "problems", std::to_string(a.size()) + " against " + std::to_string(b.size())))
            return;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string where = "problem " + std::to_string(i);
            comparePosition(a[i].position, b[i].position, where);
            compareView(a[i].text, b[i].text, where + " text");
            // Reasons are compared by their bytes alone, since they are messages and not views
            // into the text.
            differs(a[i].reason != b[i].reason, where, a[i].reason + " against " + b[i].reason);
        }
    }

    std::string_view text_;
    // Empty as long as nothing differs. Every recorded message holds at least ": ", so emptiness
    // can serve as the flag that ends the loops.
    std::string difference_;
};

// The first difference between reading `text` past by bytes and token by
// token, through every entry point that reads past values and preludes.
inline std::string readingsDiffer(std::string_view text) {
    ParseOptions byTokens;
    byTokens.readsPastByTokens = true;
    // Each entry point reads from the text without its byte-order mark.
    const std::string_view read = text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
    // An empty difference stays empty; with a label added, agreement would look like a difference
    // to the checks below.
    auto labelled = [](const char* entry, std::string difference) {
        return difference.empty() ? difference : std::string(entry) + ": " + difference;
    };
    // The parser gets the whole text, mark included, but offsets in the report count from behind
    // the mark: "at 5" is then byte 8 of the text. Both parses are temporaries that live until the
    // comparison has returned its own string, so the views in them stay valid throughout.
    std::string difference = labelled("style sheet", ParseComparison(read).rules(parseStyleSheet(text),
                                                                                 parseStyleSheet(text, byTokens)));
    // Each further entry point is tried only while the ones before agree, so the label names the
    // first that fails.
    if (difference.empty())
        difference = labelled("rule list", ParseComparison(read).rules(parseRuleList(text), parseRuleList(text, byTokens)));
    if (difference.empty())
        difference = labelled("block", ParseComparison(read).block(parseBlockContents(text),
                                                                   parseBlockContents(text, byTokens)));
    if (difference.empty())
        difference = labelled("one rule", ParseComparison(read).rule(parseOneRule(text), parseOneRule(text, byTokens)));
    if (difference.empty()) {
        // With every at-rule's block left out, as the lowering leaves some.
        ParseOptions leavesOut;
        // Set before the options are copied, so that both readings leave out the same blocks and
        // differ only in how they read past them.
        leavesOut.readsAtRuleBlock = [](const Rule&) { return false; };
        ParseOptions leavesOutByTokens = leavesOut;
        leavesOutByTokens.readsPastByTokens = true;
        difference = labelled("blocks left out", ParseComparison(read).rules(parseStyleSheet(text, leavesOut),
                                                                             parseStyleSheet(text, leavesOutByTokens)));
    }
    return difference;
}

}  // namespace cssfilter::lower::testing
