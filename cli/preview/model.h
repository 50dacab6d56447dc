// Everything the preview page shows: the styles the import produced, in
// record order, each with the declarations written for it, the CSS export
// writes for it, and the differences between the two; the pieces the
// reader dropped outside any style; and whether `convert` succeeds for the
// sheet as a whole.
//
// Each style is exported on its own, so that one style that export refuses
// (a name that cannot be a selector, error 11) still leaves every other
// style its CSS; the records the import makes are based on no other style,
// so on its own a style exports exactly as it does among the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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
    PreviewStyle() = default;
    PreviewStyle(const PreviewStyle&) = delete;
    PreviewStyle& operator=(const PreviewStyle&) = delete;
    PreviewStyle(PreviewStyle&&) noexcept = default;
    PreviewStyle& operator=(PreviewStyle&&) noexcept = default;

    std::size_t record = 0;  // position in the importer block, from 1
    std::string name;        // UTF-8
    StyleTrip trip;
    // The declarations of every rule with exactly this selector, in source
    // order (`differences` points into them, so a style is moved, never
    // copied).
    std::vector<SourceDeclaration> original;
    // The rule export writes for the style, if it writes one.
    bool hasRule = false;
    ExportedRule converted;
    std::string exportedText;      // that rule as export writes it (UTF-8)
    unsigned exportError = 0;      // the FilterError when export fails for the style
    StyleDifferences differences;
};

// The styles' declarations after the trip, each declaration counted once
// for every style that carries it.
struct PreviewCounts {
    std::size_t styles = 0;
    std::size_t kept = 0;
    std::size_t changed = 0;
    std::size_t dropped = 0;
    std::size_t overridden = 0;
    std::size_t added = 0;
    std::size_t withoutCss = 0;
    std::size_t failed = 0;  // styles whose export fails

    void count(const PreviewStyle& style);
};

// How far a preview goes, and who hears how far it has come.
struct PreviewLimits {
    // The styles shown, in record order; the rest are left out (the page
    // says so). Zero for all of them.
    std::size_t maxStyles = 0;
    // Called after each style with the number done and the number to do.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Everything but the styles, once they have all gone by.
struct PreviewEnd {
    std::size_t totalStyles = 0;       // the styles the import made
    std::string convertFailure;        // empty when `convert` succeeds as a whole
    std::vector<std::string> remarks;  // anything unexpected on the way
    PreviewCounts counts;              // of the styles shown
};

// Builds the preview one style at a time, so that a large sheet never has
// all its styles in memory at once: `source` is read first; `style` hears
// of each style in record order (the style lives only during the call).
class PreviewListener {
public:
    virtual ~PreviewListener() = default;
    virtual void source(const SourceSheet& sheet, std::size_t totalStyles) = 0;
    virtual void style(PreviewStyle&& style) = 0;
    virtual void end(const PreviewEnd& end) = 0;
};

// The styles' trip for a CSS text and the importer block WF_Import made of
// it. Raises CommandFailure when the block cannot be read.
void walkPreview(std::string narrowText, const Bytes& importerBlock, const PreviewLimits& limits,
                 PreviewListener& listener);

// The narrow text the filter reads of the CSS input (narrow, or UTF-16 or
// UTF-8 with a byte-order mark), and the block WF_Import makes of it.
// Raises CommandFailure when the import fails, with the import's code.
struct ImportedCss {
    std::string narrow;
    Bytes block;
};
ImportedCss importForPreview(const Bytes& cssInput);

struct PreviewReport {
    std::string title;                    // the input's name
    std::unique_ptr<const SourceSheet> source;
    std::vector<PreviewStyle> styles;
    PreviewEnd end;

    PreviewCounts counts() const { return end.counts; }
};

// The whole report, every style kept: for tests and small sheets.
PreviewReport previewOfImport(std::string title, std::string narrowText, const Bytes& importerBlock,
                              const PreviewLimits& limits = {});
PreviewReport previewOfCss(std::string title, const Bytes& cssInput, const PreviewLimits& limits = {});

}  // namespace cssfilter::cli
