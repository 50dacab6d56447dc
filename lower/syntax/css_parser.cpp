#include "lower/syntax/css_parser.h"

#include <deque>
#include <iterator>
#include <span>
#include <utility>

#include "base/ascii.h"
#include "lower/syntax/tokenizer.h"

namespace cssfilter::lower {
namespace {

std::string_view withoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

TokenKind closerOf(TokenKind opener) {
    switch (opener) {
    case TokenKind::OpenCurly: return TokenKind::CloseCurly;
    case TokenKind::OpenSquare: return TokenKind::CloseSquare;
    default: return TokenKind::CloseParen;  // "(" and functions
    }
}

bool opensBlock(TokenKind kind) {
    return kind == TokenKind::OpenCurly || kind == TokenKind::OpenSquare || kind == TokenKind::OpenParen ||
           kind == TokenKind::Function;
}

bool isWhitespaceValue(const ComponentValue& value) { return value.isToken(TokenKind::Whitespace); }

template <typename Values>
void trimWhitespace(Values& values) {
    std::size_t last = values.size();
    while (last > 0 && isWhitespaceValue(values[last - 1])) --last;
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(last), values.end());
    std::size_t first = 0;
    while (first < values.size() && isWhitespaceValue(values[first])) ++first;
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(first));
}

// Where a custom property look-alike starts a prelude: "--name:".
bool startsLikeCustomProperty(std::span<const ComponentValue> prelude) {
    std::size_t i = 0;
    while (i < prelude.size() && isWhitespaceValue(prelude[i])) ++i;
    if (i >= prelude.size() || !prelude[i].isToken(TokenKind::Ident) || prelude[i].token.value.rfind("--", 0) != 0)
        return false;
    ++i;
    while (i < prelude.size() && isWhitespaceValue(prelude[i])) ++i;
    return i < prelude.size() && prelude[i].isToken(TokenKind::Colon);
}

const ParseOptions kReadEverything;

enum class Nesting { TopLevel, Nested };
enum class DeclarationEnd { AtSemicolonOrBlockEnd, AtEndOfText };

class Parser {
public:
    // The pieces are made in `memory`, which must outlive them.
    Parser(std::string_view text, std::pmr::memory_resource* memory, std::vector<SyntaxProblem>& problems,
           const ParseOptions& options = kReadEverything)
        : text_(text), tokenizer_(text), memory_(memory), problems_(problems), options_(options) {
        advance();
    }

    const Token& current() const { return current_; }
    bool at(TokenKind kind) const { return current_.kind == kind; }
    void skipWhitespace() {
        while (at(TokenKind::Whitespace)) advance();
    }

    Rules consumeRuleList(Nesting nesting);
    // Into the lists of a rule's block (or of a block parsed alone).
    struct BlockLists {
        std::pmr::vector<Declaration>& declarations;
        Rules& rules;
        std::pmr::vector<BlockItem>& order;
    };
    void consumeBlockContents(BlockLists block, int depth);
    std::optional<Rule> consumeAtRule(Nesting nesting, int depth);
    std::optional<Rule> consumeQualifiedRule(Nesting nesting, int depth);
    std::optional<Declaration> consumeDeclaration(DeclarationEnd end, int depth);
    ComponentValue consumeComponentValue(int depth);
    // Reads past what consumeComponentValue would read, building nothing of
    // it; gives where that value's source ends.
    std::size_t passComponentValue(int depth);

private:
    // A list of component values being read. It is gathered in a vector
    // that the parser reuses and then moved into the parse's memory at its
    // final size, so that a growing list leaves nothing behind there.
    class ListBuilder {
    public:
        explicit ListBuilder(Parser& parser) : parser_(parser), values_(parser.takeScratchList()) {}
        ~ListBuilder() {
            values_.clear();
            parser_.releaseScratchList();
        }
        ListBuilder(const ListBuilder&) = delete;
        ListBuilder& operator=(const ListBuilder&) = delete;

        std::vector<ComponentValue>& values() { return values_; }
        ComponentValues finish() {
            ComponentValues list(std::make_move_iterator(values_.begin()), std::make_move_iterator(values_.end()),
                                 parser_.memory_);
            values_.clear();
            return list;
        }

    private:
        Parser& parser_;
        std::vector<ComponentValue>& values_;
    };

    std::vector<ComponentValue>& takeScratchList() {
        if (scratchListsInUse_ == scratchLists_.size()) scratchLists_.emplace_back();
        return scratchLists_[scratchListsInUse_++];
    }
    void releaseScratchList() { --scratchListsInUse_; }

    struct Mark {
        Tokenizer::Mark tokenizer;
    };
    Mark mark() const { return {currentStart_}; }
    void restore(const Mark& mark) {
        tokenizer_.restore(mark.tokenizer);
        advance();
    }
    void advance() {
        currentStart_ = tokenizer_.mark();
        tokenizer_.next(current_);
    }
    std::size_t offsetOf(const Token& token) const {
        return static_cast<std::size_t>(token.source.data() - text_.data());
    }
    std::size_t currentStart() const { return offsetOf(current_); }
    std::size_t currentEnd() const { return currentStart() + current_.source.size(); }
    std::string_view textBetween(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }

    void report(std::size_t from, SourcePosition position, std::string reason) {
        std::size_t to = currentStart();
        problems_.push_back({position, textBetween(from, to < from ? from : to), std::move(reason)});
    }
    void skipTooDeep(ComponentValue& value);
    std::size_t skipPast(TokenKind closer);
    void consumeBlock(Rule& rule, int depth);
    void setPreludeSource(Rule& rule) const;
    void consumeBadDeclarationRemnants(int depth);

    std::string_view text_;
    Tokenizer tokenizer_;
    Tokenizer::Mark currentStart_;
    Token current_;
    std::pmr::memory_resource* memory_;
    // One per list being read, innermost last; a deque, so that a new one
    // leaves the references to the others valid.
    std::deque<std::vector<ComponentValue>> scratchLists_;
    std::size_t scratchListsInUse_ = 0;
    std::vector<SyntaxProblem>& problems_;
    const ParseOptions& options_;
};

// A block or function nested deeper than the parser goes: read past it,
// keeping only its source, so that the text after it reads as it should.
void Parser::skipTooDeep(ComponentValue& value) {
    report(offsetOf(value.token), value.token.position, "nested too deeply");
    (void)skipPast(closerOf(value.token.kind));
}

// Reads past the tokens up to the `closer` that ends the block the parser
// is in, taking it too (blocks inside balanced, each by its own closer).
// Gives where that closer starts, or the end of the text.
std::size_t Parser::skipPast(TokenKind closer) {
    std::vector<TokenKind> closers{closer};
    for (;;) {
        if (at(TokenKind::EndOfFile)) return text_.size();
        if (opensBlock(current_.kind)) {
            closers.push_back(closerOf(current_.kind));
        } else if (at(closers.back())) {
            closers.pop_back();
            if (closers.empty()) {
                std::size_t closerStart = currentStart();
                advance();
                return closerStart;
            }
        }
        advance();
    }
}

ComponentValue Parser::consumeComponentValue(int depth) {
    ComponentValue value(memory_);
    std::size_t start = currentStart();
    TokenKind kind = current_.kind;
    value.token = std::move(current_);
    advance();
    if (!opensBlock(kind)) {
        value.source = value.token.source;
        return value;
    }
    value.kind = kind == TokenKind::Function ? ComponentValue::Kind::Function : ComponentValue::Kind::Block;
    if (depth >= kMaxNestingDepth) {
        skipTooDeep(value);
    } else {
        TokenKind closer = closerOf(kind);
        ListBuilder children(*this);
        while (!at(closer) && !at(TokenKind::EndOfFile)) children.values().push_back(consumeComponentValue(depth + 1));
        if (at(closer)) advance();
        value.children = children.finish();
    }
    value.source = textBetween(start, currentStart());
    return value;
}

std::size_t Parser::passComponentValue(int depth) {
    const TokenKind kind = current_.kind;
    if (!opensBlock(kind)) {
        std::size_t end = currentEnd();
        advance();
        return end;
    }
    if (depth >= kMaxNestingDepth) {
        (void)consumeComponentValue(depth);  // which reports it
        return currentStart();
    }
    advance();
    const TokenKind closer = closerOf(kind);
    while (!at(closer) && !at(TokenKind::EndOfFile)) (void)passComponentValue(depth + 1);
    if (at(closer)) advance();
    return currentStart();
}

Rules Parser::consumeRuleList(Nesting nesting) {
    Rules rules(memory_);
    for (;;) {
        switch (current_.kind) {
        case TokenKind::Whitespace: advance(); break;
        case TokenKind::EndOfFile: return rules;
        case TokenKind::Cdo:
        case TokenKind::Cdc:
            if (nesting == Nesting::TopLevel) {
                advance();
                break;
            }
            [[fallthrough]];
        default:
            if (auto rule = consumeQualifiedRule(Nesting::TopLevel, 0)) rules.push_back(std::move(*rule));
            break;
        case TokenKind::AtKeyword:
            if (auto rule = consumeAtRule(Nesting::TopLevel, 0)) rules.push_back(std::move(*rule));
            break;
        }
    }
}

void Parser::consumeBlock(Rule& rule, int depth) {
    rule.hasBlock = true;
    std::size_t start = currentEnd();
    SourcePosition position = current_.position;
    advance();
    if (depth >= kMaxNestingDepth) {
        ComponentValue block;
        block.token.kind = TokenKind::OpenCurly;
        block.token.source = text_.substr(start - 1, 1);
        block.token.position = position;
        skipTooDeep(block);
        return;
    }
    consumeBlockContents({rule.declarations, rule.rules, rule.order}, depth + 1);
    rule.blockSource = textBetween(start, currentStart());
    if (at(TokenKind::CloseCurly)) advance();
}

void Parser::consumeBlockContents(BlockLists block, int depth) {
    for (;;) {
        switch (current_.kind) {
        case TokenKind::Whitespace:
        case TokenKind::Semicolon: advance(); break;
        case TokenKind::EndOfFile:
        case TokenKind::CloseCurly: return;
        case TokenKind::AtKeyword:
            if (auto rule = consumeAtRule(Nesting::Nested, depth)) {
                block.rules.push_back(std::move(*rule));
                block.order.push_back(BlockItem::Rule);
            }
            break;
        default: {
            // A declaration if it reads as one, else a nested rule.
            Mark start = mark();
            if (auto declaration = consumeDeclaration(DeclarationEnd::AtSemicolonOrBlockEnd, depth)) {
                block.declarations.push_back(std::move(*declaration));
                block.order.push_back(BlockItem::Declaration);
                break;
            }
            restore(start);
            if (auto rule = consumeQualifiedRule(Nesting::Nested, depth)) {
                block.rules.push_back(std::move(*rule));
                block.order.push_back(BlockItem::Rule);
            }
            break;
        }
        }
    }
}

std::optional<Rule> Parser::consumeAtRule(Nesting nesting, int depth) {
    Rule rule(memory_);
    rule.kind = Rule::Kind::At;
    rule.atName = current_.value;
    rule.position = current_.position;
    advance();
    ListBuilder prelude(*this);
    auto endPrelude = [&] {
        trimWhitespace(prelude.values());
        rule.prelude = prelude.finish();
    };
    for (;;) {
        switch (current_.kind) {
        case TokenKind::Semicolon: advance(); [[fallthrough]];
        case TokenKind::EndOfFile: endPrelude(); break;
        case TokenKind::CloseCurly:
            if (nesting == Nesting::Nested) {
                endPrelude();
                break;
            }
            prelude.values().push_back(consumeComponentValue(depth));
            continue;
        case TokenKind::OpenCurly:
            endPrelude();
            setPreludeSource(rule);
            if (options_.readsAtRuleBlock && !options_.readsAtRuleBlock(rule)) {
                rule.hasBlock = true;
                std::size_t start = currentEnd();
                advance();
                rule.blockSource = textBetween(start, skipPast(TokenKind::CloseCurly));
                return rule;
            }
            consumeBlock(rule, depth);
            break;
        default: prelude.values().push_back(consumeComponentValue(depth)); continue;
        }
        break;
    }
    setPreludeSource(rule);
    return rule;
}

// From the prelude's first value that is not white space to its last.
void Parser::setPreludeSource(Rule& rule) const {
    const ComponentValues& prelude = rule.prelude;
    std::size_t first = 0;
    std::size_t last = prelude.size();
    while (first < last && isWhitespaceValue(prelude[first])) ++first;
    while (last > first && isWhitespaceValue(prelude[last - 1])) --last;
    if (first == last) return;
    std::string_view end = prelude[last - 1].source;
    rule.preludeSource = textBetween(offsetOf(prelude[first].token),
                                     static_cast<std::size_t>(end.data() - text_.data()) + end.size());
}

std::optional<Rule> Parser::consumeQualifiedRule(Nesting nesting, int depth) {
    Rule rule(memory_);
    rule.position = current_.position;
    std::size_t start = currentStart();
    ListBuilder prelude(*this);
    for (;;) {
        switch (current_.kind) {
        case TokenKind::EndOfFile:
            report(start, rule.position, "a selector without a block");
            return std::nullopt;
        case TokenKind::Semicolon:
            if (nesting == Nesting::Nested) {
                report(start, rule.position, "neither a declaration nor a rule");
                return std::nullopt;
            }
            break;
        case TokenKind::CloseCurly:
            if (nesting == Nesting::Nested) {
                report(start, rule.position, "neither a declaration nor a rule");
                return std::nullopt;
            }
            break;
        case TokenKind::OpenCurly:
            if (startsLikeCustomProperty(prelude.values())) {
                if (nesting == Nesting::Nested) {
                    consumeBadDeclarationRemnants(depth);
                } else {
                    consumeBlock(rule, depth);
                }
                report(start, rule.position, "a custom property where a rule belongs");
                return std::nullopt;
            }
            rule.prelude = prelude.finish();
            setPreludeSource(rule);
            consumeBlock(rule, depth);
            return rule;
        default: break;
        }
        prelude.values().push_back(consumeComponentValue(depth));
    }
}

void Parser::consumeBadDeclarationRemnants(int depth) {
    while (!at(TokenKind::EndOfFile) && !at(TokenKind::Semicolon) && !at(TokenKind::CloseCurly))
        (void)consumeComponentValue(depth);
}

std::optional<Declaration> Parser::consumeDeclaration(DeclarationEnd end, int depth) {
    if (!at(TokenKind::Ident)) return std::nullopt;
    Declaration declaration(memory_);
    declaration.name = current_.value;
    declaration.position = current_.position;
    std::size_t start = currentStart();
    advance();
    skipWhitespace();
    if (!at(TokenKind::Colon)) return std::nullopt;
    advance();
    skipWhitespace();
    bool custom = declaration.name.rfind("--", 0) == 0;
    // The value of a declaration that the caller drops for its name is read past.
    bool builds = custom || !options_.readsDeclarationValue || options_.readsDeclarationValue(declaration.name);
    std::size_t passedEnd = start + declaration.name.size();  // where a value read past ends
    bool hasCurlyBlock = false;
    bool hasOther = false;
    ListBuilder value(*this);
    for (;;) {
        if (at(TokenKind::EndOfFile)) break;
        if (end == DeclarationEnd::AtSemicolonOrBlockEnd && (at(TokenKind::Semicolon) || at(TokenKind::CloseCurly)))
            break;
        bool curly = at(TokenKind::OpenCurly);
        bool whitespace = at(TokenKind::Whitespace);
        // A "{}" block is a value only when it is the whole value: anything
        // else with one is a nested rule (its prelude read as a declaration).
        if (!custom && !whitespace && (hasCurlyBlock || (curly && hasOther))) return std::nullopt;
        if (builds) {
            value.values().push_back(consumeComponentValue(depth));
        } else {
            std::size_t valueEndHere = passComponentValue(depth);
            if (!whitespace) passedEnd = valueEndHere;
        }
        hasCurlyBlock = hasCurlyBlock || curly;
        hasOther = hasOther || (!curly && !whitespace);
    }
    if (!builds) {
        declaration.source = textBetween(start, passedEnd);
        return declaration;
    }
    trimWhitespace(value.values());
    declaration.value = value.finish();
    std::size_t valueEnd = declaration.value.empty()
                               ? start + declaration.name.size()
                               : static_cast<std::size_t>(declaration.value.back().source.data() - text_.data()) +
                                     declaration.value.back().source.size();
    // "!important" at the end, in any letter case, white space allowed.
    ComponentValues& values = declaration.value;
    if (!values.empty() && values.back().isToken(TokenKind::Ident) &&
        equalsIgnoringCase(values.back().token.value, "important")) {
        std::size_t bang = values.size() - 1;
        while (bang > 0 && isWhitespaceValue(values[bang - 1])) --bang;
        if (bang > 0 && values[bang - 1].isToken(TokenKind::Delim) && values[bang - 1].token.value == "!") {
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(bang - 1), values.end());
            trimWhitespace(values);
            declaration.important = true;
        }
    }
    declaration.source = textBetween(start, valueEnd);
    return declaration;
}

}  // namespace

ParsedRules parseStyleSheet(std::string_view utf8, const ParseOptions& options) {
    ParsedRules result;
    Parser parser(withoutByteOrderMark(utf8), result.memory.get(), result.problems, options);
    result.rules = parser.consumeRuleList(Nesting::TopLevel);
    return result;
}

ParsedRules parseRuleList(std::string_view utf8) {
    ParsedRules result;
    Parser parser(withoutByteOrderMark(utf8), result.memory.get(), result.problems);
    result.rules = parser.consumeRuleList(Nesting::Nested);
    return result;
}

ParsedBlock parseBlockContents(std::string_view utf8) {
    ParsedBlock result;
    Parser parser(withoutByteOrderMark(utf8), result.memory.get(), result.problems);
    // A "}" at this level ends nothing: it is passed over, as in a block
    // that the text runs on past.
    for (;;) {
        parser.consumeBlockContents({result.declarations, result.rules, result.order}, 0);
        if (!parser.at(TokenKind::CloseCurly)) return result;
        (void)parser.consumeComponentValue(0);
    }
}

std::optional<Rule> parseOneRule(std::string_view utf8) {
    std::vector<SyntaxProblem> problems;
    Parser parser(withoutByteOrderMark(utf8), std::pmr::new_delete_resource(), problems);
    parser.skipWhitespace();
    if (parser.at(TokenKind::EndOfFile)) return std::nullopt;
    std::optional<Rule> rule = parser.at(TokenKind::AtKeyword) ? parser.consumeAtRule(Nesting::TopLevel, 0)
                                                               : parser.consumeQualifiedRule(Nesting::TopLevel, 0);
    parser.skipWhitespace();
    if (!parser.at(TokenKind::EndOfFile)) return std::nullopt;
    return rule;
}

std::optional<Declaration> parseOneDeclaration(std::string_view utf8) {
    std::vector<SyntaxProblem> problems;
    Parser parser(withoutByteOrderMark(utf8), std::pmr::new_delete_resource(), problems);
    parser.skipWhitespace();
    return parser.consumeDeclaration(DeclarationEnd::AtEndOfText, 0);
}

ComponentValues parseComponentValueList(std::string_view utf8) {
    std::vector<SyntaxProblem> problems;
    Parser parser(withoutByteOrderMark(utf8), std::pmr::new_delete_resource(), problems);
    ComponentValues values;
    while (!parser.at(TokenKind::EndOfFile)) values.push_back(parser.consumeComponentValue(0));
    return values;
}

std::optional<ComponentValue> parseOneComponentValue(std::string_view utf8) {
    std::vector<SyntaxProblem> problems;
    Parser parser(withoutByteOrderMark(utf8), std::pmr::new_delete_resource(), problems);
    parser.skipWhitespace();
    if (parser.at(TokenKind::EndOfFile)) return std::nullopt;
    ComponentValue value = parser.consumeComponentValue(0);
    parser.skipWhitespace();
    if (!parser.at(TokenKind::EndOfFile)) return std::nullopt;
    return value;
}

}  // namespace cssfilter::lower
