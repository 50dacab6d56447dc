// What the lowering is lowering for: one medium and one page.
#pragma once

namespace cssfilter::lower {

enum class Medium { Print, Screen };

struct LoweringOptions {
    Medium medium = Medium::Print;
    double pageWidthPt = 6.5 * 72;     // a printed page's text width
    double rootFontSizePt = 16 * 0.75; // 16px, unless the sheet sets its own
};

}  // namespace cssfilter::lower
