#include "lower/syntax/css_parser.h"

#include <array>
#include <iterator>
#include <utility>

#include "base/ascii.h"
#include "lower/syntax/line_counter.h"
#include "lower/syntax/read_past_scanner.h"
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

const ParseOptions kReadEverything;

enum class Nesting { TopLevel, Nested };
enum class DeclarationEnd { AtSemicolonOrBlockEnd, AtEndOfText };

class Parser {
public:
    // Reads the arena's text from `offset`, where a token starts; the pieces
    // are made in the arena. Problems go to `problems`, or nowhere when it
    // is null (reading again what was read before).
    Parser(ParseArena& arena, std::vector<SyntaxProblem>* problems, const ParseOptions& options = kReadEverything,
           std::size_t offset = 0)
        : arena_(arena),
          text_(arena.text()),
          tokenizer_(arena, offset),
          lines_(arena.text()),
          scanner_(arena.text(), tokenizer_.runsCheckedFrom()),
          memory_(arena.memory()),
          problems_(problems),
          options_(options) {
        advance();
    }

    const Token& current() const { return current_; }
    bool at(TokenKind kind) const { return current_.kind == kind; }
    void skipWhitespace() {
        while (at(TokenKind::Whitespace)) advance();
    }
    std::size_t currentStart() const { return currentStart_; }
    // The lists of the component values read from here on made in `memory`.
    void makeValueListsIn(std::pmr::memory_resource* memory) { memory_ = memory; }

    Rules consumeRuleList(Nesting nesting);
    // A block's contents alone, into `declarations`, `rules` and `order`.
    void consumeBlockContentsInto(std::span<const Declaration>& declarations, Rules& rules,
                                  std::span<const BlockItem>& order);
    // Into the lists of a rule's block (or of a block parsed alone), as
    // they are gathered.
    struct BlockLists {
        std::vector<Declaration>& declarations;
        std::vector<Rule>& rules;
        std::vector<BlockItem>& order;
    };
    void consumeBlockContents(BlockLists block, int depth);
    // Each reads into a piece made empty in the parse's memory (in the
    // place of the list it goes to, so that nothing is moved), and tells
    // whether the text held one.
    bool consumeAtRule(Rule& rule, Nesting nesting, int depth);
    // From `start`, where a token starts: the current token's start, or
    // (read by bytes) a place that the tokenizer has not read yet.
    bool consumeQualifiedRule(Rule& rule, Nesting nesting, int depth, std::size_t start);
    bool consumeQualifiedRule(Rule& rule, Nesting nesting, int depth) {
        return consumeQualifiedRule(rule, nesting, depth, currentStart());
    }
    bool consumeDeclaration(Declaration& declaration, DeclarationEnd end, int depth);
    ComponentValue consumeComponentValue(int depth);
    void consumeComponentValueInto(ComponentValue& value, int depth);
    // Reads past what consumeComponentValue would read, building nothing of
    // it; gives where that value's source ends.
    std::size_t passComponentValue(int depth);
    void passBlock(TokenKind opener, int depth);
    // The component values that start before `end`.
    ComponentValues consumeComponentValuesUpTo(std::size_t end, int depth);

private:
    // A list being read. It is gathered in a vector that the arena lends
    // and then made in the parse's memory at its final size, so that a
    // growing list leaves nothing behind there: a vector (finish()) or a
    // view of pieces never destroyed (finishInPlace()).
    template <typename Piece>
    class Gathering {
    public:
        Gathering(Parser& parser, ParseArena::ScratchLists<Piece>& lists)
            : arena_(parser.arena_), memory_(parser.memory_), lists_(lists), list_(lists.take()) {}
        ~Gathering() { lists_.giveBack(list_); }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

        std::vector<Piece>& values() { return list_; }
        std::pmr::vector<Piece> finish() {
            std::pmr::vector<Piece> made(std::make_move_iterator(list_.begin()), std::make_move_iterator(list_.end()),
                                         memory_);
            list_.clear();
            return made;
        }
        std::span<const Piece> finishInPlace() {
            std::span<const Piece> made = arena_.moveList(list_);
            list_.clear();
            return made;
        }

    private:
        ParseArena& arena_;
        std::pmr::memory_resource* memory_;
        ParseArena::ScratchLists<Piece>& lists_;
        std::vector<Piece>& list_;
    };
    class ListBuilder : public Gathering<ComponentValue> {
    public:
        explicit ListBuilder(Parser& parser)
            : Gathering(parser, parser.arena_.componentValueLists()), parser_(parser) {}
        // The next component value, read into its place at the end.
        void add(int depth) { parser_.consumeComponentValueInto(values().emplace_back(parser_.memory_), depth); }

    private:
        Parser& parser_;
    };
    // The lists of a block being read.
    struct BlockBuilder {
        explicit BlockBuilder(Parser& parser)
            : declarations(parser, parser.arena_.declarationLists()),
              rules(parser, parser.arena_.ruleLists()),
              order(parser, parser.arena_.blockItemLists()) {}
        BlockLists lists() { return {declarations.values(), rules.values(), order.values()}; }

        Gathering<Declaration> declarations;
        Gathering<Rule> rules;
        Gathering<BlockItem> order;
    };

    struct Mark {
        Tokenizer::Mark tokenizer;
        LineCounter::State lines;
    };
    Mark mark() const { return {beforeCurrent_, lines_.state()}; }
    void restore(const Mark& mark) {
        tokenizer_.restore(mark.tokenizer);
        lines_.restore(mark.lines);
        advance();
    }
    // To the token that starts at `offset`, as if read up to it.
    void moveTo(std::size_t offset) {
        tokenizer_.restore(offset);
        advance();
    }
    void advance() {
        beforeCurrent_ = tokenizer_.mark();
        currentStart_ = tokenizer_.next(current_);
        currentEnd_ = tokenizer_.offset();
    }
    std::size_t currentEnd() const { return currentEnd_; }
    std::string_view currentSource() const { return textBetween(currentStart_, currentEnd_); }
    std::string_view textBetween(std::size_t from, std::size_t to) const { return text_.substr(from, to - from); }
    std::size_t offsetOf(std::string_view piece) const { return static_cast<std::size_t>(piece.data() - text_.data()); }
    std::size_t endOf(std::string_view piece) const { return offsetOf(piece) + piece.size(); }
    SourcePosition positionHere() { return positionAt(currentStart_); }
    SourcePosition positionAt(std::size_t offset) {
        return options_.notesPositions ? lines_.positionAt(offset) : SourcePosition{};
    }

    void report(std::size_t from, SourcePosition position, std::string reason) {
        if (problems_ == nullptr) return;
        std::size_t to = currentStart();
        problems_->push_back({position, textBetween(from, to < from ? from : to), std::move(reason)});
    }
    void skipTooDeep(std::size_t openerStart, SourcePosition openerPosition, TokenKind opener);
    std::size_t skipPast(TokenKind closer);
    std::size_t skipPastByTokens(TokenKind closer);
    void consumeBlock(Rule& rule, int depth);
    void setPreludeSource(Rule& rule) const;
    bool consumeQualifiedRuleByTokens(Rule& rule, Nesting nesting, int depth, std::vector<std::string_view>& selectors);
    void acceptPrelude(Rule& rule, std::size_t start, std::size_t firstValue, std::size_t lastValueEnd,
                       const std::vector<std::string_view>& selectors, int depth);
    void consumeBadDeclarationRemnants(int depth);
    bool passDeclarationValue(Declaration& declaration, std::size_t start, DeclarationEnd end, int depth);
    bool passDeclarationValueByTokens(Declaration& declaration, std::size_t start, DeclarationEnd end, int depth);
    void keepValue(Declaration& declaration, std::size_t start, std::size_t valueStart, std::size_t lastValueEnd,
                   bool important, std::size_t beforeMarkerEnd, int depth);
    void keepScannedValue(Declaration& declaration, std::size_t start, const ReadPastScanner::Value& value, int depth);
    std::size_t readPlainDeclarations(BlockLists block, int depth, std::size_t from);
    void readBlockContentsByBytes(BlockLists block, int depth, std::size_t from);
    // A piece read into the end of `list`, taken off again when there was none.
    template <typename Piece, typename Read>
    bool readInto(std::vector<Piece>& list, Read read) {
        if (read(list.emplace_back(memory_))) return true;
        list.pop_back();
        return false;
    }

    ParseArena& arena_;
    std::string_view text_;
    Tokenizer tokenizer_;
    LineCounter lines_;
    ReadPastScanner scanner_;
    Tokenizer::Mark beforeCurrent_ = 0;  // where the tokenizer read the current token from, comments included
    std::size_t currentStart_ = 0;
    std::size_t currentEnd_ = 0;
    Token current_;
    std::pmr::memory_resource* memory_;
    std::vector<SyntaxProblem>* problems_;
    const ParseOptions& options_;
    std::vector<TokenKind> skipClosers_;  // skipPast()'s, kept for its next use
};

// A block or function nested deeper than the parser goes: read past it,
// keeping only its source, so that the text after it reads as it should.
void Parser::skipTooDeep(std::size_t openerStart, SourcePosition openerPosition, TokenKind opener) {
    report(openerStart, openerPosition, "nested too deeply");
    (void)skipPast(closerOf(opener));
}

// Reads past the tokens up to the `closer` that ends the block the parser
// is in, taking it too (blocks inside balanced, each by its own closer).
// Gives where that closer starts, or the end of the text.
std::size_t Parser::skipPast(TokenKind closer) {
    if (!options_.readsPastByTokens) {
        // OPTIMIZATION: the block's bytes scanned for its closer; skipPastByTokens() is the plain twin.
        const char closerByte = closer == TokenKind::CloseCurly ? '}' : closer == TokenKind::CloseSquare ? ']' : ')';
        if (const std::optional<std::size_t> found = scanner_.closerOfBlock(currentStart(), closerByte)) {
            moveTo(*found);
            if (!at(TokenKind::EndOfFile)) advance();
            return *found;
        }
    }
    return skipPastByTokens(closer);
}

// The tokens inside are read for their kinds alone; the one after the
// closer in full.
std::size_t Parser::skipPastByTokens(TokenKind closer) {
    // Kept by the parser: the blocks of the at-rules left out are many.
    std::vector<TokenKind>& closers = skipClosers_;
    closers.assign(1, closer);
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
    consumeComponentValueInto(value, depth);
    return value;
}

// Into a value already in its list (made with the parse's memory), so that
// nothing is moved: the values inside go to a list of their own.
void Parser::consumeComponentValueInto(ComponentValue& value, int depth) {
    const std::size_t start = currentStart();
    const TokenKind kind = current_.kind;
    value.token = current_;
    if (!opensBlock(kind)) {
        value.source = currentSource();
        advance();
        return;
    }
    value.kind = kind == TokenKind::Function ? ComponentValue::Kind::Function : ComponentValue::Kind::Block;
    if (depth >= kMaxNestingDepth) {
        const SourcePosition position = problems_ != nullptr ? positionHere() : SourcePosition{};
        advance();
        skipTooDeep(start, position, kind);
    } else {
        advance();
        TokenKind closer = closerOf(kind);
        ListBuilder children(*this);
        while (!at(closer) && !at(TokenKind::EndOfFile)) children.add(depth + 1);
        if (at(closer)) advance();
        value.children = children.finish();
    }
    value.source = textBetween(start, currentStart());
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
    passBlock(kind, depth);
    return currentStart();
}

// The block or function that the current token opens, at `depth`, read past
// up to and with its closer as passComponentValue() would read each value
// in it: the tokens inside for their kinds alone, the one after it in full.
void Parser::passBlock(TokenKind opener, int depth) {
    // The closers of the blocks open, the innermost last: no more than the
    // nesting allows, since a block nested deeper is passed as a whole.
    std::array<TokenKind, kMaxNestingDepth + 1> closers{};
    std::size_t open = 0;
    closers[open++] = closerOf(opener);
    advance();
    for (;;) {
        const TokenKind kind = current_.kind;
        if (kind == TokenKind::EndOfFile) return;
        if (opensBlock(kind)) {
            const int nestedDepth = depth + static_cast<int>(open);
            if (nestedDepth >= kMaxNestingDepth) {
                (void)consumeComponentValue(nestedDepth);  // which reports it and reads the token after it
                continue;
            }
            closers[open++] = closerOf(kind);
        } else if (kind == closers[open - 1] && --open == 0) {
            advance();
            return;
        }
        advance();
    }
}

ComponentValues Parser::consumeComponentValuesUpTo(std::size_t end, int depth) {
    ListBuilder values(*this);
    while (currentStart() < end && !at(TokenKind::EndOfFile)) values.add(depth);
    return values.finish();
}

Rules Parser::consumeRuleList(Nesting nesting) {
    Gathering<Rule> gathered(*this, arena_.ruleLists());
    std::vector<Rule>& rules = gathered.values();
    for (;;) {
        switch (current_.kind) {
        case TokenKind::Whitespace: {
            if (options_.readsPastByTokens) {
                advance();
                break;
            }
            // OPTIMIZATION: the white space and comments passed by their
            // bytes, and a rule after them read from there without its
            // first token; the plain twin is advance() above.
            const std::size_t next = scanner_.whitespaceAndCommentsEnd(currentEnd());
            if (!scanner_.startsQualifiedRule(next, false)) {
                moveTo(next);
                break;
            }
            (void)readInto(rules, [&](Rule& rule) { return consumeQualifiedRule(rule, Nesting::TopLevel, 0, next); });
            break;
        }
        case TokenKind::EndOfFile: return gathered.finishInPlace();
        case TokenKind::Cdo:
        case TokenKind::Cdc:
            if (nesting == Nesting::TopLevel) {
                advance();
                break;
            }
            [[fallthrough]];
        default:
            (void)readInto(rules, [&](Rule& rule) { return consumeQualifiedRule(rule, Nesting::TopLevel, 0); });
            break;
        case TokenKind::AtKeyword:
            (void)readInto(rules, [&](Rule& rule) { return consumeAtRule(rule, Nesting::TopLevel, 0); });
            break;
        }
    }
}

void Parser::consumeBlock(Rule& rule, int depth) {
    rule.hasBlock = true;
    const std::size_t openerStart = currentStart();
    const std::size_t start = currentEnd();
    if (depth >= kMaxNestingDepth) {
        const SourcePosition position = problems_ != nullptr ? positionHere() : SourcePosition{};
        advance();
        skipTooDeep(openerStart, position, TokenKind::OpenCurly);
        return;
    }
    BlockBuilder block(*this);
    if (options_.readsPastByTokens) {
        advance();
    } else {
        // OPTIMIZATION: see readPlainDeclarations().
        readBlockContentsByBytes(block.lists(), depth + 1, currentEnd());
    }
    consumeBlockContents(block.lists(), depth + 1);
    rule.declarations = block.declarations.finishInPlace();
    rule.rules = block.rules.finishInPlace();
    rule.order = block.order.finishInPlace();
    rule.blockSource = textBetween(start, currentStart());
    if (at(TokenKind::CloseCurly)) advance();
}

void Parser::consumeBlockContentsInto(std::span<const Declaration>& declarations, Rules& rules,
                                      std::span<const BlockItem>& order) {
    BlockBuilder block(*this);
    // A "}" at this level ends nothing: it is passed over, as in a block
    // that the text runs on past.
    for (;;) {
        consumeBlockContents(block.lists(), 0);
        if (!at(TokenKind::CloseCurly)) break;
        (void)passComponentValue(0);
    }
    declarations = block.declarations.finishInPlace();
    rules = block.rules.finishInPlace();
    order = block.order.finishInPlace();
}

void Parser::consumeBlockContents(BlockLists block, int depth) {
    for (;;) {
        switch (current_.kind) {
        case TokenKind::Whitespace:
        case TokenKind::Semicolon:
            if (options_.readsPastByTokens) {
                advance();
            } else {
                // OPTIMIZATION: see readPlainDeclarations().
                readBlockContentsByBytes(block, depth, currentStart());
            }
            break;
        case TokenKind::EndOfFile:
        case TokenKind::CloseCurly: return;
        case TokenKind::AtKeyword:
            if (readInto(block.rules, [&](Rule& rule) { return consumeAtRule(rule, Nesting::Nested, depth); }))
                block.order.push_back(BlockItem::Rule);
            break;
        default: {
            // A declaration if it reads as one, else a nested rule.
            Mark start = mark();
            if (readInto(block.declarations, [&](Declaration& declaration) {
                    return consumeDeclaration(declaration, DeclarationEnd::AtSemicolonOrBlockEnd, depth);
                })) {
                block.order.push_back(BlockItem::Declaration);
                break;
            }
            restore(start);
            if (readInto(block.rules, [&](Rule& rule) { return consumeQualifiedRule(rule, Nesting::Nested, depth); }))
                block.order.push_back(BlockItem::Rule);
            break;
        }
        }
    }
}

bool Parser::consumeAtRule(Rule& rule, Nesting nesting, int depth) {
    rule.kind = Rule::Kind::At;
    rule.atName = current_.value;
    rule.position = positionHere();
    advance();
    ListBuilder prelude(*this);
    auto endPrelude = [&] {
        trimWhitespace(prelude.values());
        rule.lazyPrelude.setBuilt(arena_, prelude.finish());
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
            prelude.add(depth);
            continue;
        case TokenKind::OpenCurly:
            endPrelude();
            setPreludeSource(rule);
            if (options_.readsAtRuleBlock) rule.blockReadAnswer = options_.readsAtRuleBlock(rule);
            if (rule.blockReadAnswer.has_value() && !*rule.blockReadAnswer) {
                rule.hasBlock = true;
                std::size_t start = currentEnd();
                advance();
                rule.blockSource = textBetween(start, skipPast(TokenKind::CloseCurly));
                return true;
            }
            consumeBlock(rule, depth);
            break;
        default: prelude.add(depth); continue;
        }
        break;
    }
    setPreludeSource(rule);
    return true;
}

// From the prelude's first value that is not white space to its last.
void Parser::setPreludeSource(Rule& rule) const {
    const ComponentValues& prelude = rule.prelude();
    std::size_t first = 0;
    std::size_t last = prelude.size();
    while (first < last && isWhitespaceValue(prelude[first])) ++first;
    while (last > first && isWhitespaceValue(prelude[last - 1])) --last;
    if (first == last) return;
    rule.preludeSource = textBetween(offsetOf(prelude[first].source), endOf(prelude[last - 1].source));
}

// The prelude is read past, not built: noted are where it starts and ends,
// where its values that are not white space do, and whether it starts like
// a custom property ("--name:").
bool Parser::consumeQualifiedRule(Rule& rule, Nesting nesting, int depth, std::size_t start) {
    rule.position = positionAt(start);
    // The selectors, each from its first value that is not white space to
    // its last (none: an empty view), when there are commas outside blocks.
    Gathering<std::string_view> selectors(*this, arena_.selectorLists());
    if (!options_.readsPastByTokens) {
        // OPTIMIZATION: the prelude's bytes scanned; consumeQualifiedRuleByTokens() is the plain twin.
        if (const std::optional<ReadPastScanner::Prelude> prelude =
                scanner_.prelude(start, depth, nesting == Nesting::Nested, selectors.values())) {
            moveTo(prelude->block);
            acceptPrelude(rule, start, prelude->firstStart, prelude->lastEnd, selectors.values(), depth);
            return true;
        }
    }
    if (currentStart() != start) moveTo(start);
    return consumeQualifiedRuleByTokens(rule, nesting, depth, selectors.values());
}

bool Parser::consumeQualifiedRuleByTokens(Rule& rule, Nesting nesting, int depth,
                                          std::vector<std::string_view>& selectors) {
    const std::size_t start = currentStart();
    std::size_t firstValue = std::string_view::npos;
    std::size_t lastValueEnd = start;
    int valuesSeen = 0;
    bool customPropertyName = false;
    bool likeCustomProperty = false;
    std::size_t selectorStart = std::string_view::npos;
    std::size_t selectorEnd = start;
    auto endSelector = [&] {
        selectors.push_back(selectorStart == std::string_view::npos ? std::string_view()
                                                                    : textBetween(selectorStart, selectorEnd));
    };
    for (;;) {
        switch (current_.kind) {
        case TokenKind::EndOfFile:
            report(start, rule.position, "a selector without a block");
            return false;
        case TokenKind::Semicolon:
            if (nesting == Nesting::Nested) {
                report(start, rule.position, "neither a declaration nor a rule");
                return false;
            }
            break;
        case TokenKind::CloseCurly:
            if (nesting == Nesting::Nested) {
                report(start, rule.position, "neither a declaration nor a rule");
                return false;
            }
            break;
        case TokenKind::OpenCurly:
            if (likeCustomProperty) {
                if (nesting == Nesting::Nested) {
                    consumeBadDeclarationRemnants(depth);
                } else {
                    consumeBlock(rule, depth);
                }
                report(start, rule.position, "a custom property where a rule belongs");
                return false;
            }
            if (!selectors.empty()) endSelector();
            acceptPrelude(rule, start, firstValue, lastValueEnd, selectors, depth);
            return true;
        default: break;
        }
        if (at(TokenKind::Whitespace)) {
            advance();
            continue;
        }
        const std::size_t valueStart = currentStart();
        if (valuesSeen == 0) {
            customPropertyName = at(TokenKind::Ident) && current_.value.starts_with("--");
        } else if (valuesSeen == 1) {
            likeCustomProperty = customPropertyName && at(TokenKind::Colon);
        }
        ++valuesSeen;
        const bool comma = at(TokenKind::Comma);
        lastValueEnd = passComponentValue(depth);
        if (firstValue == std::string_view::npos) firstValue = valueStart;
        if (comma) {
            endSelector();
            selectorStart = std::string_view::npos;
        } else {
            if (selectorStart == std::string_view::npos) selectorStart = valueStart;
            selectorEnd = lastValueEnd;
        }
    }
}

// At the "{" of a qualified rule whose prelude runs from `start`.
void Parser::acceptPrelude(Rule& rule, std::size_t start, std::size_t firstValue, std::size_t lastValueEnd,
                           const std::vector<std::string_view>& selectors, int depth) {
    rule.lazyPrelude.defer(&arena_, start, currentStart() - start, depth);
    if (firstValue != std::string_view::npos) rule.preludeSource = textBetween(firstValue, lastValueEnd);
    if (!selectors.empty()) rule.selectorTexts = arena_.keepList(selectors);
    consumeBlock(rule, depth);
}

void Parser::consumeBadDeclarationRemnants(int depth) {
    while (!at(TokenKind::EndOfFile) && !at(TokenKind::Semicolon) && !at(TokenKind::CloseCurly))
        (void)passComponentValue(depth);
}

bool Parser::consumeDeclaration(Declaration& declaration, DeclarationEnd end, int depth) {
    if (!at(TokenKind::Ident)) return false;
    declaration.name = current_.value;
    declaration.position = positionHere();
    const std::size_t start = currentStart();
    advance();
    skipWhitespace();
    if (!at(TokenKind::Colon)) return false;
    return passDeclarationValue(declaration, start, end, depth);
}

// OPTIMIZATION: the declarations of a block's contents read by their bytes
// from `from`, where a token starts, with the white space, ";" and comments
// between them, for as long as each is plain: a name that stands for itself
// and its ":" (ReadPastScanner::declarationStart()), and a value that the
// scanner reads. Gives where the tokens go on (`from` when nothing was
// read): at what ends the block, a rule, or a declaration that is not
// plain, which consumeDeclaration(), the plain twin, reads from its name.
std::size_t Parser::readPlainDeclarations(BlockLists block, int depth, std::size_t from) {
    for (;;) {
        const std::size_t start = scanner_.separatorsEnd(from);
        const std::optional<ReadPastScanner::DeclarationStart> declared = scanner_.declarationStart(start);
        if (!declared) return start;
        const std::string_view name(text_.data() + start, declared->nameEnd - start);
        const std::optional<ReadPastScanner::Value> value =
            scanner_.declarationValue(declared->colonEnd, depth, name.starts_with("--"));
        if (!value) return start;
        Declaration& declaration = block.declarations.emplace_back(memory_);
        declaration.name = name;
        declaration.position = positionAt(start);
        keepScannedValue(declaration, start, *value, depth);
        block.order.push_back(BlockItem::Declaration);
        from = value->end;
    }
}

// The contents of a block by their bytes from `from` as far as they go:
// its plain declarations, and a rule that starts after them for sure (which
// the tokens would find is not a declaration); the tokens go on from there.
void Parser::readBlockContentsByBytes(BlockLists block, int depth, std::size_t from) {
    const std::size_t next = readPlainDeclarations(block, depth, from);
    if (!scanner_.startsQualifiedRule(next, true)) {
        moveTo(next);
        return;
    }
    if (readInto(block.rules, [&](Rule& rule) { return consumeQualifiedRule(rule, Nesting::Nested, depth, next); }))
        block.order.push_back(BlockItem::Rule);
}

// A value, read past: its component values are built when first asked
// for, from where it starts to where the last of them ends, the priority
// marker ("!" and "important", white space between allowed) left out. A
// custom property's value may hold "{}" blocks anywhere.
// At the declaration's ":".
bool Parser::passDeclarationValue(Declaration& declaration, std::size_t start, DeclarationEnd end, int depth) {
    if (end == DeclarationEnd::AtSemicolonOrBlockEnd && !options_.readsPastByTokens) {
        // OPTIMIZATION: the value's bytes scanned, from right after the ":";
        // passDeclarationValueByTokens() is the plain twin.
        if (const std::optional<ReadPastScanner::Value> value =
                scanner_.declarationValue(currentEnd(), depth, declaration.name.starts_with("--"))) {
            moveTo(value->end);
            keepScannedValue(declaration, start, *value, depth);
            return true;
        }
    }
    advance();
    skipWhitespace();
    return passDeclarationValueByTokens(declaration, start, end, depth);
}

bool Parser::passDeclarationValueByTokens(Declaration& declaration, std::size_t start, DeclarationEnd end,
                                          int depth) {
    // The last three values that are not white space, the last first.
    struct Passed {
        std::size_t end = 0;
        bool isImportant = false;
        bool isBang = false;
    };
    Passed last[3];
    int passed = 0;
    std::size_t valueStart = std::string_view::npos;
    bool hasCurlyBlock = false;
    bool hasOther = false;
    const bool customProperty = declaration.name.starts_with("--");
    for (;;) {
        if (at(TokenKind::EndOfFile)) break;
        if (end == DeclarationEnd::AtSemicolonOrBlockEnd && (at(TokenKind::Semicolon) || at(TokenKind::CloseCurly)))
            break;
        const bool curly = at(TokenKind::OpenCurly);
        const bool whitespace = at(TokenKind::Whitespace);
        // A "{}" block is a value only when it is the whole value: anything
        // else with one is a nested rule (its prelude read as a declaration).
        if (!customProperty && !whitespace && (hasCurlyBlock || (curly && hasOther))) return false;
        const std::size_t here = currentStart();
        const bool isImportant = at(TokenKind::Ident) && equalsIgnoringCase(current_.value, "important");
        const bool isBang = at(TokenKind::Delim) && current_.value == "!";
        const std::size_t valueEndHere = passComponentValue(depth);
        if (!whitespace) {
            if (passed == 0) valueStart = here;
            last[2] = last[1];
            last[1] = last[0];
            last[0] = {valueEndHere, isImportant, isBang};
            ++passed;
        }
        hasCurlyBlock = hasCurlyBlock || curly;
        hasOther = hasOther || (!curly && !whitespace);
    }
    const bool important = passed >= 2 && last[0].isImportant && last[1].isBang;
    keepValue(declaration, start, valueStart, passed > 0 ? last[0].end : std::string_view::npos, important,
              passed >= 3 ? last[2].end : std::string_view::npos, depth);
    return true;
}

void Parser::keepScannedValue(Declaration& declaration, std::size_t start, const ReadPastScanner::Value& value,
                              int depth) {
    keepValue(declaration, start, value.firstStart, value.lastEnd, value.important, value.beforeMarkerEnd, depth);
}

// The declaration from `start`, whose values that are not white space run
// from `valueStart` to `lastValueEnd` (none: npos), the value before the
// priority marker, if any, ending at `beforeMarkerEnd` (none: npos).
void Parser::keepValue(Declaration& declaration, std::size_t start, std::size_t valueStart,
                       std::size_t lastValueEnd, bool important, std::size_t beforeMarkerEnd, int depth) {
    const bool hasValue = valueStart != std::string_view::npos;
    const std::size_t sourceEnd = hasValue ? lastValueEnd : start + declaration.name.size();
    declaration.source = textBetween(start, sourceEnd);
    // The value of a declaration that the caller drops for its name stays empty.
    if (!hasValue || (options_.readsDeclarationValue && !options_.readsDeclarationValue(declaration.name))) return;
    std::size_t valueEnd = sourceEnd;
    if (important) {
        declaration.important = true;
        valueEnd = beforeMarkerEnd != std::string_view::npos ? beforeMarkerEnd : valueStart;
    }
    declaration.lazyValue.defer(&arena_, valueStart, valueEnd - valueStart, depth);
}

// The component values of the arena's text from `offset` (where a token
// starts) up to `end`, read at `depth`, their lists made in `memory`.
ComponentValues valuesOfText(ParseArena& arena, std::size_t offset, std::size_t end, int depth,
                             std::pmr::memory_resource* memory) {
    Parser parser(arena, nullptr, kReadEverything, offset);
    parser.makeValueListsIn(memory);
    return parser.consumeComponentValuesUpTo(end, depth);
}

}  // namespace

// The list of a value with nothing in it, shared: it is never changed.
const ComponentValues& emptyComponentValues() {
    static const ComponentValues empty;
    return empty;
}

void LazyComponentValues::defer(ParseArena* arena, std::size_t offset, std::size_t size, int depth) {
    release();
    arena_ = arena;
    textStart_ = arena->text().data() + offset;
    textSize_ = static_cast<std::uint32_t>(size);
    depth_ = static_cast<std::uint8_t>(depth);
    // A text longer than the size kept can hold is built at once.
    if (size != textSize_) setBuilt(*arena, valuesOfText(*arena, offset, offset + size, depth, arena->memory()));
}

void LazyComponentValues::setBuilt(ParseArena& arena, ComponentValues values) {
    release();
    values_ = values.empty() ? &emptyComponentValues() : &arena.make<ComponentValues>(std::move(values));
    state_ = State::Built;
}

void LazyComponentValues::setBuilt(ComponentValues values) {
    release();
    if (values.empty()) {
        values_ = &emptyComponentValues();
        state_ = State::Built;
        return;
    }
    values_ = new ComponentValues(std::move(values));
    state_ = State::Owned;
}

LazyComponentValues& LazyComponentValues::operator=(const LazyComponentValues& other) {
    if (this != &other) *this = LazyComponentValues(other);
    return *this;
}

void LazyComponentValues::build() const {
    ParseArena* arena = arena_;
    if (arena == nullptr || textSize_ == 0) {
        values_ = &emptyComponentValues();
        state_ = State::Built;
        return;
    }
    const std::size_t start = static_cast<std::size_t>(textStart_ - arena->text().data());
    const std::size_t end = start + textSize_;
    if (state_ == State::ToBuildPassing) {
        ComponentValues values = valuesOfText(*arena, start, end, depth_, arena->passingMemory());
        values_ = values.empty() ? &emptyComponentValues() : &arena->makePassing<ComponentValues>(std::move(values));
        state_ = State::BuiltPassing;
        arena->notePassingBuild(*this);
        return;
    }
    ComponentValues values = valuesOfText(*arena, start, end, depth_, arena->memory());
    values_ = values.empty() ? &emptyComponentValues() : &arena->make<ComponentValues>(std::move(values));
    state_ = State::Built;
}

std::vector<std::string_view> selectorTextsOf(const Rule& qualifiedRule) {
    // One selector (or none read): the prelude is all of it.
    if (qualifiedRule.selectorTexts.empty()) return {qualifiedRule.preludeSource};
    return {qualifiedRule.selectorTexts.begin(), qualifiedRule.selectorTexts.end()};
}

ParsedRules parseStyleSheet(std::string_view utf8, const ParseOptions& options) {
    ParsedRules result;
    result.memory->setText(withoutByteOrderMark(utf8));
    Parser parser(*result.memory, &result.problems, options);
    result.rules = parser.consumeRuleList(Nesting::TopLevel);
    return result;
}

ParsedRules parseRuleList(std::string_view utf8, const ParseOptions& options) {
    ParsedRules result;
    result.memory->setText(withoutByteOrderMark(utf8));
    Parser parser(*result.memory, &result.problems, options);
    result.rules = parser.consumeRuleList(Nesting::Nested);
    return result;
}

ParsedBlock parseBlockContents(std::string_view utf8, const ParseOptions& options) {
    ParsedBlock result;
    result.memory->setText(withoutByteOrderMark(utf8));
    Parser parser(*result.memory, &result.problems, options);
    parser.consumeBlockContentsInto(result.declarations, result.rules, result.order);
    return result;
}

ParsedPiece<Rule> parseOneRule(std::string_view utf8, const ParseOptions& options) {
    ParsedPiece<Rule> result;
    result.memory->setText(withoutByteOrderMark(utf8));
    std::vector<SyntaxProblem> problems;
    Parser parser(*result.memory, &problems, options);
    parser.skipWhitespace();
    if (parser.at(TokenKind::EndOfFile)) return result;
    Rule& rule = result.piece.emplace(result.memory->memory());
    const bool read = parser.at(TokenKind::AtKeyword) ? parser.consumeAtRule(rule, Nesting::TopLevel, 0)
                                                      : parser.consumeQualifiedRule(rule, Nesting::TopLevel, 0);
    parser.skipWhitespace();
    if (!read || !parser.at(TokenKind::EndOfFile)) result.piece.reset();
    return result;
}

ParsedPiece<Declaration> parseOneDeclaration(std::string_view utf8, const ParseOptions& options) {
    ParsedPiece<Declaration> result;
    result.memory->setText(withoutByteOrderMark(utf8));
    std::vector<SyntaxProblem> problems;
    Parser parser(*result.memory, &problems, options);
    parser.skipWhitespace();
    Declaration& declaration = result.piece.emplace(result.memory->memory());
    if (!parser.consumeDeclaration(declaration, DeclarationEnd::AtEndOfText, 0)) result.piece.reset();
    return result;
}

ParsedValues parseComponentValueList(std::string_view utf8) {
    ParsedValues result;
    result.memory->setText(withoutByteOrderMark(utf8));
    std::vector<SyntaxProblem> problems;
    Parser parser(*result.memory, &problems);
    result.values = parser.consumeComponentValuesUpTo(result.memory->text().size(), 0);
    return result;
}

ParsedPiece<ComponentValue> parseOneComponentValue(std::string_view utf8) {
    ParsedPiece<ComponentValue> result;
    result.memory->setText(withoutByteOrderMark(utf8));
    std::vector<SyntaxProblem> problems;
    Parser parser(*result.memory, &problems);
    parser.skipWhitespace();
    if (parser.at(TokenKind::EndOfFile)) return result;
    ComponentValue value = parser.consumeComponentValue(0);
    parser.skipWhitespace();
    if (parser.at(TokenKind::EndOfFile)) result.piece = std::move(value);
    return result;
}

}  // namespace cssfilter::lower
