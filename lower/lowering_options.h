// What the lowering is lowering for: one medium and one page.
#pragma once

namespace cssfilter::lower {

enum class Medium { Print, Screen };

struct LoweringOptions {
    Medium medium = Medium::Print;
    double pageWidthPt = 6.5 * 72;     // a printed page's text width
    double rootFontSizePt = 16 * 0.75; // 16px, unless the sheet sets its own
    // Whether the result lists every piece left out, with its reason (as
    // check shows them). The lowered text is the same either way; without
    // the list a large sheet's lowering needs far less memory.
    bool listsDropped = true;
    // Whether the reader reads past values and preludes token by token
    // only, never by their bytes (the same result, slower: for comparing).
    bool readsPastByTokens = false;

    // The page has the proportions of a letter page's text area, 6.5in by
    // 9in: vh, vmin and vmax and the height and orientation media features
    // take their height from here.
    double pageHeightPt() const { return pageWidthPt * (9.0 / 6.5); }
};

}  // namespace cssfilter::lower
