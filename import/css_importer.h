// The per-call object behind WF_Import: takes the caller's CSS text, parses
// it into a style sheet and delivers one host style record per distinct
// selector text in a new movable global-memory block.
//
// Everything it makes is its own until the end of a successful run: the
// style sheet, the narrow copy of a UTF-16 text, the staging buffer and the
// output block. Only then is the block's handle stored through outBlock;
// on any failure outBlock is not written and destruction frees the block.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import/converted_names.h"
#include "import/output_block.h"
#include "import/record_builder.h"
#include "import/staging_buffer.h"
#include "import/wide_text.h"
#include "model/stylesheet.h"
#include "platform/win32.h"

namespace cssfilter {

class CssImporter {
public:
    // Stores the arguments; cannot fail.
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
    bool isDuplicateName() const;
    void beginRecord();
    void useDeclarationsOfName();
    void convertAttributes();
    bool reuseRecordOfSameRule(std::uint32_t rule);
    void keepRecordOfSameRule(std::uint32_t rule);

    // Kept as passed; not used.
    std::uint32_t a1_, a2_;
    const char* text_;
    HGLOBAL* outBlock_;
    std::uint32_t a5_, a6_;

    // Members go in reverse order: the output block first (unless handed
    // over), then the buffers, then the style sheet.
    std::unique_ptr<Stylesheet> styleSheet_;
    std::unique_ptr<char[]> narrowText_;
    OutputBlock block_;
    std::unique_ptr<StagingBuffer> staging_;
    std::unique_ptr<RecordBuilder> record_;

    std::uint32_t recordCount_ = 0;
    // The selector's text, which lives as long as the style sheet.
    std::string_view styleName_;
    WideUnits styleNameW_;
    // Whether styleNameW_ is the ASCII text styleName_ widened.
    bool nameIsOwnText_ = false;
    std::vector<std::uint8_t> styleNameBytes_;
    // The merged declarations of the current name, refilled for each name:
    // a name is converted once, so no set needs to outlive its record.
    DeclarationSet styleDecls_{std::string_view()};
    // Every name that has a record, so a duplicate is found without walking
    // the records written so far.
    ConvertedNames convertedNames_;
    // The records of names that only one rule carries, for rules with
    // several selectors: what follows the name in the record of one such
    // name is what follows it in the records of the others.
    struct RecordOfRule {
        std::array<std::uint8_t, StyleRecord::kFixedBytes> fixed;
        std::vector<std::uint8_t> attributes;
    };
    std::unordered_map<std::uint32_t, RecordOfRule> recordsOfSharedRules_;
};

}  // namespace cssfilter
