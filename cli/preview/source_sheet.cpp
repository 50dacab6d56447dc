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

// Lines are counted as `check` counts them.
SourcePosition positionAt(const LineIndex& lines, std::size_t offset) {
    const LineIndex::Position where = lines.at(offset);
    return SourcePosition{offset, where.line, where.column};
}

// Copies the reports that `keep` selects (all without it) into whichever
// list is collecting at the moment; none while no list is. Counts the
// declarations as the reader tells of them.
class CollectingObserver : public ReaderObserver {
public:
    using Filter = bool (*)(DropReason);
    CollectingObserver(const LineIndex& lines, std::vector<ReaderDrop>* sink, Filter keep = nullptr)
        : lines_(lines), sink_(sink), keep_(keep) {}

    const ReaderTally& tally() const { return tally_; }
    bool declarationRead() const { return tally_.declarations != 0; }

    void dropped(const DroppedPiece& piece) override {
        if (sink_ == nullptr || (keep_ != nullptr && !keep_(piece.reason))) return;
        sink_->push_back(ReaderDrop{piece.reason, utf8(piece.text), piece.property, positionAt(lines_, piece.offset),
                                    utf8(dropWords(piece.reason, piece.text, piece.property))});
    }
    void declarationRead(const ReadDeclaration& declaration) override {
        tally_.countDeclaration(declaration.kept, declaration.dropped);
    }

private:
    const LineIndex& lines_;
    std::vector<ReaderDrop>* sink_;
    Filter keep_;
    ReaderTally tally_;
};

// Ignores every report: the scanner keeps the source offsets of its tokens
// only for an observer.
class IgnoringObserver : public ReaderObserver {
public:
    void dropped(const DroppedPiece&) override {}
};

// Where the prelude of each rule the reader keeps starts, in source order:
// each block that follows a prelude, when neither is empty (an empty
// prelude has no selectors, an empty block makes no rule).
std::vector<RulePlace> rulePlaces(std::string_view text) {
    IgnoringObserver ignoring;
    Scanner scanner(&ignoring);
    std::vector<RulePlace> preludes;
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
            if (preludeWaits && !scanner.tokenText().empty()) preludes.push_back({preludeOffset, scanner.cursor()});
            preludeWaits = false;
        });
    return preludes;
}

// The block of a rule as the scanner gathers it, with where its characters
// stand in the text.
struct RuleBlock {
    std::string body;
    TokenOrigins origins;  // from `base` on
    std::size_t base = 0;
};

// The block of the rule at `place`: the scan from its prelude is the scan
// of the whole text, since nothing before a prelude's first kept character
// leaves anything behind for it.
RuleBlock ruleBlockAt(std::string_view text, const RulePlace& place) {
    IgnoringObserver ignoring;
    Scanner scanner(&ignoring);
    RuleBlock block;
    block.base = place.prelude;
    if (!scanner.setInput(text.substr(place.prelude, place.blockEnd - place.prelude))) return block;
    scanner.setScanState(ScanState::ReadingPrelude);
    while (!scanner.atEnd() && scanner.scanState() != ScanState::ReadingRuleBlock) scanner.scanStep();
    if (scanner.scanState() != ScanState::ReadingRuleBlock) return block;
    scanner.scanStep();
    block.body = scanner.tokenText();
    block.origins = scanner.tokenOrigins();
    return block;
}

// The block one declaration at a time: a block's pairs end at every ";",
// so the declaration parser, given them one by one, gives its result for
// the whole block piece by piece, each kept or dropped piece known to come
// from one declaration.
std::vector<SourceDeclaration> declarationsOfBlock(const RuleBlock& block, const LineIndex& lines) {
    std::vector<SourceDeclaration> declarations;
    const std::string_view body = block.body;
    std::size_t start = 0;
    while (start < body.size()) {
        const std::size_t semicolon = body.find(';', start);
        const std::size_t end = semicolon == std::string_view::npos ? body.size() : semicolon + 1;
        const std::string_view piece(body.data() + start, end - start);

        TokenOrigins pieceOrigins;
        for (std::size_t i = 0; i < piece.size(); ++i) {
            pieceOrigins.note(i, block.base + block.origins.sourceOffset(start + i), 1);
        }

        SourceDeclaration declaration;
        CollectingObserver observer(lines, &declaration.drops);
        const auto list = parseDeclarationBlock(piece, &observer, &pieceOrigins);
        for (const auto& kept : *list) declaration.kept.push_back({kept->property, utf8(kept->value)});
        declaration.read = observer.declarationRead();

        const std::string_view text =
            trimmed(piece.substr(0, semicolon == std::string::npos ? piece.size() : piece.size() - 1));
        const std::size_t textStart = static_cast<std::size_t>(text.data() - piece.data());
        declaration.text = utf8(text);
        declaration.position = positionAt(lines, pieceOrigins.sourceOffset(text.empty() ? 0 : textStart));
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

// The reader reads up to the first zero byte.
std::string_view cutAtZero(std::string& text) {
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.erase(zero);
    return text;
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

std::vector<SourceDeclaration> SourceSheet::declarationsOfRule(std::size_t rule) const {
    return declarationsOfBlock(ruleBlockAt(text_, places_.at(rule)), lines_);
}

std::vector<SourceDeclaration> SourceSheet::declarationsOf(std::string_view selectorText) const {
    std::vector<SourceDeclaration> declarations;
    const auto found = rulesBySelector.find(selectorText);
    if (found == rulesBySelector.end()) return declarations;
    for (const std::size_t index : found->second) {
        for (SourceDeclaration& declaration : declarationsOfRule(index)) declarations.push_back(std::move(declaration));
    }
    return declarations;
}

std::vector<const SourceDeclaration*> pointersTo(const std::vector<SourceDeclaration>& declarations) {
    std::vector<const SourceDeclaration*> pointers;
    pointers.reserve(declarations.size());
    for (const SourceDeclaration& declaration : declarations) pointers.push_back(&declaration);
    return pointers;
}

SourceSheet::SourceSheet(std::string narrowText)
    : text_(std::move(narrowText)), lines_(cutAtZero(text_)) {
    // The reader's own pass decides what is read, which rules it keeps and
    // with which selectors, reports what it drops outside declarations, and
    // tells of every declaration.
    Stylesheet read;
    CollectingObserver observer(lines_, &sheetDrops, isDroppedOutsideDeclarations);
    readable = parseStyleSheet(text_, read, &observer) == ScanOutcome::Complete;
    if (!readable) return;
    tally_ = observer.tally();
    tally_.droppedRules = sheetDrops.size();

    places_ = rulePlaces(text_);
    // Both walks follow the reader's scanner step for step.
    if (places_.size() != read.rules().size()) {
        throw std::logic_error("the preview found " + std::to_string(places_.size()) +
                               " rule blocks where the reader kept " + std::to_string(read.rules().size()) + " rules");
    }
    rules.reserve(places_.size());
    for (std::size_t i = 0; i < places_.size(); ++i) {
        SourceRule rule;
        rule.position = positionAt(lines_, places_[i].prelude);
        for (const auto& selector : read.rules()[i]->selectors()) rule.selectors.push_back(utf8(selector->text()));
        rules.push_back(std::move(rule));
    }
    indexRules(*this);
    tally_.rules = rules.size();
    tally_.styles = rulesBySelector.size();
}

}  // namespace cssfilter::cli
