#include "cli/preview/source_sheet.h"

#include <algorithm>
#include <stdexcept>

#include "cli/host/line_index.h"
#include "cli/host/output_encoding.h"
#include "cli/host/plain_text.h"
#include "cli/preview/drop_words.h"
#include "model/rule.h"
#include "model/stylesheet.h"
#include "reader/declaration_parser.h"
#include "reader/parse_style_sheet.h"
#include "reader/scanner.h"
#include "reader/value_tokens.h"

namespace cssfilter::cli {
namespace {

// The reader's text is in the ANSI code page; everything kept here is UTF-8.
std::string utf8(std::string_view ansi) { return utf8OfAnsi(ansi); }

// The page numbers the lines of the text as its author's editor does.
class Positions {
public:
    explicit Positions(std::string_view text) : lines_(text, LineBreaks::LineFeed) {}
    SourcePosition at(std::size_t offset) const {
        const LineIndex::Position where = lines_.at(offset);
        return SourcePosition{offset, where.line, where.column};
    }

private:
    LineIndex lines_;
};

// Copies the reports that `keep` selects (all without it) into whichever
// list is collecting at the moment; none while no list is.
class CollectingObserver : public ReaderObserver {
public:
    using Filter = bool (*)(DropReason);
    CollectingObserver(const Positions& positions, std::vector<ReaderDrop>* sink, Filter keep = nullptr)
        : positions_(positions), sink_(sink), keep_(keep) {}

    void collectInto(std::vector<ReaderDrop>* sink) { sink_ = sink; }
    // Whether the reader told of a declaration since this was made.
    bool declarationRead() const { return declarationRead_; }

    void dropped(const DroppedPiece& piece) override {
        if (sink_ == nullptr || (keep_ != nullptr && !keep_(piece.reason))) return;
        sink_->push_back(ReaderDrop{piece.reason, utf8(piece.text), piece.property, positions_.at(piece.offset),
                                    utf8(dropWords(piece.reason, piece.text, piece.property))});
    }
    void declarationRead(const ReadDeclaration&) override { declarationRead_ = true; }

private:
    const Positions& positions_;
    std::vector<ReaderDrop>* sink_;
    Filter keep_;
    bool declarationRead_ = false;
};

// Ignores every report: the scanner keeps the source offsets of its tokens
// only for an observer.
class IgnoringObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece&) override {}
};

// The block of a rule as the scanner gathered it, with where its
// characters and its prelude stand in the text.
struct RuleBlock {
    std::size_t preludeOffset = 0;
    std::string body;
    TokenOrigins origins;
};

// The blocks of the rules the reader keeps, in source order: each block
// that follows a prelude, when neither is empty (an empty prelude has no
// selectors, an empty block makes no rule).
std::vector<RuleBlock> ruleBlocks(std::string_view text) {
    IgnoringObserver ignoring;
    Scanner scanner(&ignoring);
    std::vector<RuleBlock> blocks;
    bool preludeWaits = false;  // a prelude waits for its block
    std::size_t preludeOffset = 0;
    walkScanSteps(
        scanner, text,
        [&](ScanState before) {
            // After a step that began in a block, the text ended right after the "{".
            preludeWaits = before != ScanState::ReadingRuleBlock && !scanner.tokenText().empty();
            preludeOffset = scanner.tokenOffset();
        },
        [&](ScanState) {
            if (preludeWaits && !scanner.tokenText().empty()) {
                blocks.push_back(RuleBlock{preludeOffset, std::string(scanner.tokenText()), scanner.tokenOrigins()});
            }
            preludeWaits = false;
        });
    return blocks;
}

// The block one declaration at a time: a block's pairs end at every ";",
// so the declaration parser, given them one by one, gives its result for
// the whole block piece by piece, each kept or dropped piece known to come
// from one declaration.
std::vector<SourceDeclaration> declarationsOf(const RuleBlock& block, const Positions& positions) {
    std::vector<SourceDeclaration> declarations;
    const std::string_view body = block.body;
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t semicolon = body.find(';', start);
        const std::size_t end = semicolon == std::string_view::npos ? body.size() : semicolon + 1;
        const std::string_view piece(body.data() + start, end - start);

        TokenOrigins pieceOrigins;
        for (std::size_t i = 0; i < piece.size(); ++i) pieceOrigins.note(i, block.origins.sourceOffset(start + i), 1);

        SourceDeclaration declaration;
        CollectingObserver observer(positions, &declaration.drops);
        const auto list = parseDeclarationBlock(piece, &observer, &pieceOrigins);
        for (const auto& kept : *list) declaration.kept.push_back({kept->property, utf8(kept->value)});
        declaration.read = observer.declarationRead();

        const std::string_view text =
            trimmed(piece.substr(0, semicolon == std::string::npos ? piece.size() : piece.size() - 1));
        const std::size_t textStart = static_cast<std::size_t>(text.data() - piece.data());
        declaration.text = utf8(text);
        declaration.position = positions.at(pieceOrigins.sourceOffset(text.empty() ? 0 : textStart));
        if (!text.empty() || !declaration.kept.empty() || !declaration.drops.empty()) {
            declarations.push_back(std::move(declaration));
        }
        start = end;
    }
    return declarations;
}

void indexRules(SourceSheet& sheet) {
    for (std::size_t i = 0; i < sheet.rules.size(); ++i) {
        for (const auto& selector : sheet.rules[i].selectors) {
            auto& indexes = sheet.rulesBySelector[selector];
            if (indexes.empty() || indexes.back() != i) indexes.push_back(i);
        }
    }
}

}  // namespace

bool isDroppedOutsideDeclarations(DropReason reason) {
    switch (reason) {
        case DropReason::AtRuleSkipped:
        case DropReason::PreludeDiscarded:
        case DropReason::BlockWithoutSelectors:
        case DropReason::EmptyBlock: return true;
        case DropReason::UnknownProperty:
        case DropReason::IncompleteDeclaration:
        case DropReason::ValueRejected:
        case DropReason::ShorthandWordUnused: break;
    }
    return false;
}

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

std::vector<const SourceDeclaration*> SourceSheet::declarationsOf(std::string_view selectorText) const {
    std::vector<const SourceDeclaration*> declarations;
    const auto found = rulesBySelector.find(selectorText);
    if (found == rulesBySelector.end()) return declarations;
    for (const std::size_t index : found->second) {
        for (const auto& declaration : rules[index].declarations) declarations.push_back(&declaration);
    }
    return declarations;
}

ReaderTally SourceSheet::tally() const {
    ReaderTally tally;
    tally.rules = rules.size();
    tally.styles = rulesBySelector.size();
    tally.droppedRules = sheetDrops.size();
    for (const SourceRule& rule : rules) {
        for (const SourceDeclaration& declaration : rule.declarations) {
            if (declaration.read) tally.countDeclaration(declaration.kept.size(), declaration.drops.size());
        }
    }
    return tally;
}

SourceSheet readSourceSheet(std::string_view narrowText) {
    const std::string_view text = narrowText.substr(0, std::min(narrowText.size(), narrowText.find('\0')));
    const Positions positions(text);
    SourceSheet sheet;

    // The reader's own pass decides what is read, which rules it keeps and
    // with which selectors, and reports what it drops outside declarations.
    Stylesheet read;
    CollectingObserver sheetDrops(positions, &sheet.sheetDrops, isDroppedOutsideDeclarations);
    sheet.readable = parseStyleSheet(text, read, &sheetDrops) == ScanOutcome::Complete;
    if (!sheet.readable) return sheet;

    const std::vector<RuleBlock> blocks = ruleBlocks(text);
    // Both walks follow the reader's scanner step for step.
    if (blocks.size() != read.rules().size()) {
        throw std::logic_error("the preview found " + std::to_string(blocks.size()) +
                               " rule blocks where the reader kept " + std::to_string(read.rules().size()) + " rules");
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        SourceRule rule;
        rule.position = positions.at(blocks[i].preludeOffset);
        for (const auto& selector : read.rules()[i]->selectors()) rule.selectors.push_back(utf8(selector->text()));
        rule.declarations = declarationsOf(blocks[i], positions);
        sheet.rules.push_back(std::move(rule));
    }
    indexRules(sheet);
    return sheet;
}

}  // namespace cssfilter::cli
