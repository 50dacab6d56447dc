// Everything the preview page shows, gathered before any HTML is written:
// the styles the import produced, in record order, each with the
// declarations written for it, the CSS export writes for it, and the
// differences between the two; the pieces the reader dropped outside any
// style; and whether `convert` succeeds for the sheet as a whole.
//
// Each style is exported on its own, so that one style that export refuses
// (a name that cannot be a selector, error 11) still leaves every other
// style its CSS; the records the import makes are based on no other style,
// so on its own a style exports exactly as it does among the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/host/file_io.h"
#include "cli/preview/diff.h"
#include "cli/preview/exported_css.h"
#include "cli/preview/source_sheet.h"

namespace cssfilter::cli {

struct PreviewStyle {
    std::size_t record = 0;  // position in the importer block, from 1
    std::string name;        // UTF-8
    StyleTrip trip;
    // The declarations of every rule with exactly this selector, in source
    // order; they point into the report's source sheet.
    std::vector<const SourceDeclaration*> original;
    // The rule export writes for the style, if it writes one.
    bool hasRule = false;
    ExportedRule converted;
    std::string exportedText;      // that rule as export writes it (UTF-8)
    unsigned exportError = 0;      // the FilterError when export fails for the style
    StyleDifferences differences;
};

struct PreviewCounts {
    std::size_t styles = 0;
    std::size_t kept = 0;
    std::size_t changed = 0;
    std::size_t dropped = 0;
    std::size_t overridden = 0;
    std::size_t added = 0;
    std::size_t withoutCss = 0;
    std::size_t failed = 0;  // styles whose export fails
};

struct PreviewReport {
    std::string title;                    // the input's name
    std::unique_ptr<const SourceSheet> source;
    std::vector<PreviewStyle> styles;
    std::string convertFailure;           // empty when `convert` succeeds as a whole
    std::vector<std::string> remarks;     // anything unexpected on the way

    PreviewCounts counts() const;
};

// The report for a CSS text and the importer block WF_Import made of it.
// Raises CommandFailure when the block cannot be read.
PreviewReport previewOfImport(std::string title, std::string_view narrowText, const Bytes& importerBlock);

// The whole way from the CSS input (narrow, or UTF-16 with a byte-order
// mark): WF_Import, then previewOfImport. Raises CommandFailure when the
// import fails, with the import's code.
PreviewReport previewOfCss(std::string title, const Bytes& cssInput);

}  // namespace cssfilter::cli
