#include "reader/parse_style_sheet.h"

#include <optional>
#include <string>

#include "model/css_factory.h"
#include "reader/declaration_parser.h"
#include "reader/scanner.h"
#include "reader/selector_parser.h"

namespace cssfilter {
namespace {

// The prelude whose selectors are waiting for their block, kept for the
// report in case the block turns out empty.
struct PendingPrelude {
    std::size_t offset = 0;
    std::string text;
};

// Walks the scanner's steps and pairs each selector list with the block that
// follows it.
class StyleSheetReader {
public:
    StyleSheetReader(Stylesheet& sheet, ReaderObserver* observer) : sheet_(sheet), observer_(observer), scanner_(observer) {}

    ScanOutcome run(std::string_view text) {
        const ScanOutcome outcome = walkScanSteps(
            scanner_, text, [this](ScanState before) { takeSelectors(before); },
            [this](ScanState before) { finishBlock(before); });
        // A prelude whose "{" was the last thing in the text.
        if (selectors_) report(DropReason::EmptyBlock, pending_.offset, pending_.text);
        return outcome;
    }

private:
    void takeSelectors(ScanState before) {
        // Still reading a rule block after a step: the text ended right after
        // the "{", and the block never got any content.
        if (before == ScanState::ReadingRuleBlock) {
            if (selectors_) report(DropReason::EmptyBlock, pending_.offset, pending_.text);
            selectors_.reset();
            return;
        }
        selectors_ = parseSelectorList(scanner_.tokenText());
        pending_.offset = scanner_.tokenOffset();
        pending_.text.assign(scanner_.tokenText());
    }

    // An at-rule block, or a block whose prelude was empty, is thrown away
    // unread: parsing it would only build declarations that nothing keeps.
    void finishBlock(ScanState before) {
        if (!selectors_) {
            // At-rule blocks were reported when their "{" was reached.
            const Scanner::TokenPiece content = scanner_.tokenContent();
            if (before != ScanState::ReadingAtRuleBlock && !content.text.empty()) {
                report(DropReason::BlockWithoutSelectors, content.offset, content.text);
            }
            return;
        }
        std::optional<DeclarationList> declarations =
            parseDeclarationBlock(scanner_.tokenText(), observer_, &scanner_.tokenOrigins());
        if (!declarations) {
            report(DropReason::EmptyBlock, pending_.offset, pending_.text);
        } else {
            sheet_.addRule(CssFactory::current().createRule(std::move(*selectors_), std::move(*declarations)));
        }
        selectors_.reset();
    }

    void report(DropReason reason, std::size_t offset, std::string_view text) const {
        if (observer_ != nullptr) observer_->dropped(DroppedPiece{reason, offset, text});
    }

    Stylesheet& sheet_;
    ReaderObserver* observer_;
    Scanner scanner_;
    // The selectors of the last prelude, while they wait for their block.
    std::optional<SelectorList> selectors_;
    PendingPrelude pending_;
};

}  // namespace

ScanOutcome parseStyleSheet(std::string_view text, Stylesheet& sheet, ReaderObserver* observer) {
    return StyleSheetReader(sheet, observer).run(text);
}

}  // namespace cssfilter
