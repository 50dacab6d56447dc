// What the lowering is lowering for: one medium and one page.
#pragma once

namespace cssfilter::lower {

enum class Medium { Print, Screen };

struct LoweringOptions {
    Medium medium = Medium::Print;
    double pageWidthPt = 6.5 * 72;     // a printed page's text width
    double rootFontSizePt = 16 * 0.75; // 16px, unless the sheet sets its own

    // The page has the proportions of a letter page's text area, 6.5in by
    // 9in: vh, vmin and vmax and the height and orientation media features
    // take their height from here.
    double pageHeightPt() const { return pageWidthPt * (9.0 / 6.5); }
};

}  // namespace cssfilter::lower
