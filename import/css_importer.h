// The per-call object behind WF_Import: takes the caller's CSS text, parses
// it into a style sheet and delivers one host style record per distinct
// selector text in a new movable global-memory block.
//
// Everything it makes is its own, and nothing of it is shared with another
// import, on this thread or any other: the factory and its arena, the style
// sheet, the narrow copy of a UTF-16 text, the staging buffer, what it notes
// of converted names and the output block. Only at the end of a successful
// run is the block's handle stored through outBlock; on any failure
// outBlock is not written and destruction frees the block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/converted_styles.h"
#include "import/input_text.h"
#include "import/output_block.h"
#include "import/record_builder.h"
#include "import/staging_buffer.h"
#include "import/wide_text.h"
#include "model/css_factory.h"
#include "model/stylesheet.h"
#include "platform/win32.h"

namespace cssfilter {

class CssImporter {
public:
    // Stores the arguments and makes the conversion's factory.
    CssImporter(std::uint32_t a1, std::uint32_t a2, const char* text, HGLOBAL* outBlock, std::uint32_t a5,
                std::uint32_t a6);
    CssImporter(const CssImporter&) = delete;
    CssImporter& operator=(const CssImporter&) = delete;
    ~CssImporter();

    // The whole import; completes or raises a FilterError.
    void run();

private:
    void acquireText();
    void parseText();
    void finishBlock();

    // Rule-to-style conversion (rule_to_style.cpp).
    void convertSelector(const Selector& selector);
    void convertAttributes();

    // The conversion's own factory and arena, made first and dropped last:
    // every model object of the import lives and dies under it.
    CssFactory factory_;
    // Kept as passed; not used.
    std::uint32_t a1_, a2_;
    const char* text_;  // as the caller passed it
    HGLOBAL* outBlock_;
    std::uint32_t a5_, a6_;

    // Members go in reverse order: what the conversion noted, the output
    // block (unless handed over), then the buffers, then the style sheet.
    std::unique_ptr<Stylesheet> styleSheet_;
    InputText input_;  // the text read: the caller's, or its narrow copy
    OutputBlock block_;
    std::unique_ptr<StagingBuffer> staging_;
    std::unique_ptr<RecordBuilder> record_;

    std::uint32_t recordCount_ = 0;
    // The selector's text, which lives as long as the style sheet.
    std::string_view styleName_;
    WideUnits styleNameW_;
    std::vector<std::uint8_t> styleNameBytes_;
    // The merged declarations of the current name, refilled for each name:
    // a name is converted once, so no set needs to outlive its record.
    DeclarationSet styleDecls_{std::string_view()};
    // The names converted so far and what shared rules gave.
    ConvertedStyles converted_;
};

}  // namespace cssfilter
