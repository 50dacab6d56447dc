/*
 * Reads a style sheet with the reader's own scanner and parsers and notes what became of each
 * piece. The scanner's steps drive SourceSheetReader: a selector list is held until its block
 * arrives, then the block is cut at its semicolons and each piece is parsed alone. One observer
 * receives the reports throughout, and its target list is switched so that a drop lands with the
 * declaration being read or with the sheet. LineIndex turns offsets into positions, and texts
 * become UTF-8 as they are stored.
 */
#include "cli/preview_source.h"

#include <algorithm>
#include <memory>

#include "model/rule.h"
#include "reader/declaration_parser.h"
#include "reader/scanner.h"
#include "reader/selector_parser.h"
#include "reader/value_tokens.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

// The reader's text is in the ANSI code page; everything kept here is UTF-8.
std::string utf8(std::string_view ansi) { return hostblock::ansiToUtf8(ansi); }

// Line starts of the text, so that an offset becomes line and column
// without walking the text again.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        lineStarts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') lineStarts_.push_back(i + 1);
        }
    }

    SourcePosition at(std::size_t offset) const {
        const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        const auto line = static_cast<std::size_t>(after - lineStarts_.begin());
        return SourcePosition{offset, line, offset - lineStarts_[line - 1] + 1};
    }

private:
    std::vector<std::size_t> lineStarts_;
};

// Copies every report into whichever list is collecting at the moment.
class CollectingObserver : public ReaderObserver {
public:
    explicit CollectingObserver(const LineIndex& lines) : lines_(lines) {}

    // The list is borrowed: it has to stay alive until the next call switches to another one. With
    // a null pointer, reports are ignored.
    void collectInto(std::vector<ReaderDrop>* sink) { sink_ = sink; }

    void dropped(const DroppedPiece& piece) override {
        if (sink_ == nullptr) return;
        sink_->push_back(ReaderDrop{piece.reason, utf8(piece.text), piece.property, lines_.at(piece.offset)});
    }

private:
    const LineIndex& lines_;
    std::vector<ReaderDrop>* sink_ = nullptr;
};

// The result is a view into the same characters, even when it is empty; readDeclarations relies on
// this when it subtracts pointers.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Pairs each selector list with the block that follows it, step for step as
// the reader's own driver does, and reads each block one declaration at a
// time. A block's pairs end at every ";", so reading them one by one gives
// the reader's result for the whole block, piece by piece.
class SourceSheetReader {
public:
    // Cuts the text at the first zero byte; without one, find gives npos and min picks the full
    // size. The text is only viewed, so the caller's characters must outlive the reader.
    explicit SourceSheetReader(std::string_view text)
        : text_(text.substr(0, std::min(text.size(), text.find('\0')))), lines_(text_), observer_(lines_),
          scanner_(&observer_) {}

    SourceSheet run() {
        observer_.collectInto(&sheet_.sheetDrops);
        const ScanOutcome outcome = walkScanSteps(
            scanner_, text_, [this](ScanState before) { takeSelectors(before); },
            [this](ScanState before) { finishBlock(before); });
        sheet_.readable = outcome == ScanOutcome::Complete;
        if (!sheet_.readable) return std::move(sheet_);
        // A selector list still waiting when the text ends never met a block.
        if (selectors_) dropSheetPiece(DropReason::EmptyBlock, prelude_.position.offset, prelude_.text);
        indexRules();
        return std::move(sheet_);
    }

private:
    // The text is a copy in the ANSI code page, kept so that an empty block can later be reported
    // with its prelude; dropSheetPiece converts it.
    struct Prelude {
        SourcePosition position;
        std::string text;
    };

    void takeSelectors(ScanState before) {
        if (before == ScanState::ReadingRuleBlock) {
            // The text ended right after the "{": the block never began.
            if (selectors_) dropSheetPiece(DropReason::EmptyBlock, prelude_.position.offset, prelude_.text);
            selectors_.reset();
            return;
        }
        // Without a usable selector list selectors_ stays empty, and finishBlock then treats the
        // coming block as one without selectors.
        selectors_ = parseSelectorList(scanner_.tokenText());
        prelude_ = {lines_.at(scanner_.tokenOffset()), std::string(scanner_.tokenText())};
    }

    void finishBlock(ScanState before) {
        const std::string_view body = scanner_.tokenText();
        if (!selectors_) {
            const Scanner::TokenPiece content = scanner_.tokenContent();
            // The content of an at-rule block is not reported here as a block without selectors,
            // and neither is a block with no content.
            if (before != ScanState::ReadingAtRuleBlock && !content.text.empty()) {
                dropSheetPiece(DropReason::BlockWithoutSelectors, content.offset, content.text);
            }
            return;
        }
        if (body.empty()) {
            dropSheetPiece(DropReason::EmptyBlock, prelude_.position.offset, prelude_.text);
            selectors_.reset();
            return;
        }
        SourceRule rule;
        rule.position = prelude_.position;
        for (const auto& selector : *selectors_) rule.selectors.push_back(utf8(selector->text()));
        // The list is used up, so that a following block without a prelude cannot inherit these
        // selectors.
        selectors_.reset();
        readDeclarations(body, rule);
        // The observer still points at the drops of a declaration local to readDeclarations, so it
        // has to return to the sheet's list before the scanner goes on.
        observer_.collectInto(&sheet_.sheetDrops);
        sheet_.rules.push_back(std::move(rule));
    }

    // In "color:red; margin:0" the first ";" is at 9, so the pieces are 0 to 10 and 10 to 19. The
    // ";" stays with its piece for the parser and is cut off only for the stored text.
    void readDeclarations(std::string_view body, SourceRule& rule) {
        const TokenOrigins& origins = scanner_.tokenOrigins();
        std::size_t start = 0;
        while (start < body.size()) {
            const std::size_t semicolon = body.find(';', start);
            const std::size_t end = semicolon == std::string_view::npos ? body.size() : semicolon + 1;
            const std::string_view piece(body.data() + start, end - start);

            TokenOrigins pieceOrigins;
            // The parser counts from the start of the piece, the scanner's origins from the start
            // of the block, so the places are noted again, shifted by start.
            for (std::size_t i = 0; i < piece.size(); ++i) pieceOrigins.note(i, origins.sourceOffset(start + i), 1);

            SourceDeclaration declaration;
            observer_.collectInto(&declaration.drops);
            const auto list = parseDeclarationBlock(piece, &observer_, &pieceOrigins);
            for (const auto& kept : *list) declaration.kept.push_back({kept->property, utf8(kept->value)});

            const std::string_view text = trimmed(piece.substr(0, semicolon == std::string::npos ? piece.size()
                                                                                                 : piece.size() - 1));
            const std::size_t textStart = static_cast<std::size_t>(text.data() - piece.data());
            declaration.text = utf8(text);
            // An all-blank piece trims to an empty view at its end, where no character has an
            // origin, so the piece's first character gives the position.
            declaration.position = lines_.at(pieceOrigins.sourceOffset(text.empty() ? 0 : textStart));
            // Stray semicolons and blanks leave no entry unless the reader kept or reported
            // something for them.
            if (!text.empty() || !declaration.kept.empty() || !declaration.drops.empty()) {
                rule.declarations.push_back(std::move(declaration));
            }
            start = end;
        }
    }

    void dropSheetPiece(DropReason reason, std::size_t offset, std::string_view text) {
        sheet_.sheetDrops.push_back(ReaderDrop{reason, utf8(text), -1, lines_.at(offset)});
    }

    void indexRules() {
        for (std::size_t i = 0; i < sheet_.rules.size(); ++i) {
            for (const auto& selector : sheet_.rules[i].selectors) {
                auto& indexes = sheet_.rulesBySelector[selector];
                // Rules are visited in rising order, so looking at the last index is enough: ".a,
                // .a" in rule 3 enters 3 once.
                if (indexes.empty() || indexes.back() != i) indexes.push_back(i);
            }
        }
    }

    // The order of these members matters: they are constructed from top to bottom, lines_ reads
    // text_, observer_ refers to lines_, and scanner_ is given observer_.
    std::string_view text_;
    LineIndex lines_;
    CollectingObserver observer_;
    Scanner scanner_;
    SourceSheet sheet_;
    std::optional<SelectorList> selectors_;
    Prelude prelude_;
};

}  // namespace

// Collects name characters until the first ":", so "Fo nt-Size: 1pt" gives "font-size". Reaching
// the end without a ":" discards what was collected.
std::string SourceDeclaration::propertyName() const {
    std::string name;
    for (const char c : text) {
        if (c == ':') return name;
        const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDigit(c) || c == '-' || c == '*';
        if (nameChar) name += toLowerAscii(c);
    }
    return {};
}

std::string SourceDeclaration::valueText() const {
    const std::size_t colon = text.find(':');
    return colon == std::string::npos ? std::string() : std::string(trimmed(std::string_view(text).substr(colon + 1)));
}

// The pointers lead into the rules of this sheet and are good only while the sheet lives and its
// rules stay unchanged. An unknown selector gives an empty list.
std::vector<const SourceDeclaration*> SourceSheet::declarationsOf(std::string_view selectorText) const {
    std::vector<const SourceDeclaration*> declarations;
    const auto found = rulesBySelector.find(selectorText);
    if (found == rulesBySelector.end()) return declarations;
    for (const std::size_t index : found->second) {
        for (const auto& declaration : rules[index].declarations) declarations.push_back(&declaration);
    }
    return declarations;
}

SourceSheet readSourceSheet(std::string_view narrowText) { return SourceSheetReader(narrowText).run(); }

}  // namespace cssfilter::cli
