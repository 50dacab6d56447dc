#include "reader/parse_style_sheet.h"

#include <cstring>
#include <optional>
#include <string>

#include "model/css_factory.h"
#include "reader/declaration_parser.h"
#include "reader/scanner.h"
#include "reader/selector_parser.h"

namespace cssfilter {
namespace {

// The prelude whose selectors are waiting for their block, kept for the
// observer in case the block turns out empty.
struct PendingPrelude {
    std::size_t offset = 0;
    std::string text;
};

// Walks the scanner's steps and pairs each selector list with the block that
// follows it.
class StyleSheetReader {
public:
    StyleSheetReader(Stylesheet& sheet, ReaderObserver* observer) : sheet_(sheet), observer_(observer), scanner_(observer) {}

    int run(std::string_view text) {
        const bool scanned = walkScanSteps(
            scanner_, text, [this](ScanState before) { takeSelectors(before); },
            [this](ScanState before) { finishBlock(before); });
        if (!scanned) return -1;
        // A prelude whose "{" was the last thing in the text.
        if (hasSelectors_) report(DropReason::EmptyBlock, pending_.offset, pending_.text);
        return 0;
    }

private:
    void takeSelectors(ScanState before) {
        // Still reading a rule block after a step: the text ended right after
        // the "{", and the block never got any content.
        if (before == ScanState::ReadingRuleBlock) {
            if (hasSelectors_) report(DropReason::EmptyBlock, pending_.offset, pending_.text);
            dropSelectors();
            return;
        }
        hasSelectors_ = readSelectorListInto(scanner_.tokenText(), selectorScratch_, selectors_);
        if (observer_ != nullptr) pending_ = {scanner_.tokenOffset(), std::string(scanner_.tokenText())};
    }

    // An at-rule block, or a block whose prelude was empty, is thrown away
    // unread: parsing it would only build declarations that nothing keeps.
    void finishBlock(ScanState before) {
        const std::string_view body = scanner_.tokenText();
        if (!hasSelectors_) {
            // At-rule blocks were reported when their "{" was reached.
            const Scanner::TokenPiece content = scanner_.tokenContent();
            if (before != ScanState::ReadingAtRuleBlock && !content.text.empty()) {
                report(DropReason::BlockWithoutSelectors, content.offset, content.text);
            }
            return;
        }
        // The block is read into the reused list; the rule takes the
        // elements of both lists into lists of their exact size.
        declarations_.clear();
        if (!appendDeclarationBlock(declarations_, body, observer_, &scanner_.tokenOrigins())) {
            report(DropReason::EmptyBlock, pending_.offset, pending_.text);
            dropSelectors();
            return;
        }
        sheet_.addRule(CssFactory::current().createRule(std::move(selectors_), std::move(declarations_)));
        hasSelectors_ = false;
    }

    void dropSelectors() {
        selectors_.clear();
        hasSelectors_ = false;
    }

    void report(DropReason reason, std::size_t offset, std::string_view text) const {
        if (observer_ != nullptr) observer_->dropped(DroppedPiece{reason, offset, text});
    }

    Stylesheet& sheet_;
    ReaderObserver* observer_;
    Scanner scanner_;
    // The selectors of the last prelude, while they wait for their block;
    // the list keeps its buffer from prelude to prelude, like the
    // declarations' list.
    SelectorList selectors_;
    bool hasSelectors_ = false;
    // Where selector texts are normalized, kept from prelude to prelude.
    std::string selectorScratch_;
    DeclarationList declarations_;
    PendingPrelude pending_;
};

}  // namespace

int parseStyleSheet(std::string_view text, Stylesheet& sheet, ReaderObserver* observer) {
    return StyleSheetReader(sheet, observer).run(text);
}

int parseStyleSheet(const char* text, Stylesheet& sheet, ReaderObserver* observer) {
    return parseStyleSheet(text != nullptr ? std::string_view(text, std::strlen(text)) : std::string_view(), sheet,
                           observer);
}

}  // namespace cssfilter
