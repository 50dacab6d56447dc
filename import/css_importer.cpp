#include "import/css_importer.h"

#include "base/filter_error.h"
#include "import/input_text.h"
#include "reader/parse_style_sheet.h"

namespace cssfilter {

CssImporter::CssImporter(std::uint32_t a1, std::uint32_t a2, const char* text, HGLOBAL* outBlock, std::uint32_t a5,
                         std::uint32_t a6)
    : a1_(a1), a2_(a2), text_(text), outBlock_(outBlock), a5_(a5), a6_(a6) {}

CssImporter::~CssImporter() = default;

void CssImporter::run() {
    acquireText();
    parseText();

    // Converting never adds rules to the style sheet, so the rule list is
    // walked where it is (by index, which would stay valid even if it grew)
    // rather than copied first.
    const auto& rules = styleSheet_->rules();
    for (std::size_t at = 0; at < rules.size(); ++at) {
        for (const auto& selector : rules[at]->selectors()) convertSelector(*selector);
    }

    finishBlock();
    *outBlock_ = block_.release();
}

// The handle pointer must take a handle (on the 32-bit host, 4 bytes).
void CssImporter::acquireText() {
    if (IsBadReadPtr(outBlock_, sizeof *outBlock_) || IsBadWritePtr(outBlock_, sizeof *outBlock_)) {
        raise(FilterError::General);
    }
    input_ = acquireInputText(text_);
    staging_ = std::make_unique<StagingBuffer>(block_);
}

void CssImporter::parseText() {
    record_.reset();
    styleSheet_ = std::make_unique<Stylesheet>();
    record_ = std::make_unique<RecordBuilder>(*staging_, *styleSheet_, converted_);
    if (parseStyleSheet(input_.text(), *styleSheet_) != ScanOutcome::Complete) raise(FilterError::General);
    if (styleSheet_->rules().empty()) raise(FilterError::General);
}

void CssImporter::finishBlock() {
    if (recordCount_ > 0) staging_->flushStaging(true);
    block_.finish(recordCount_);
}

}  // namespace cssfilter
