// The script and the stylesheets of the preview page, as text that the
// page writer puts in as it is.
#pragma once

namespace cssfilter::cli {

// The page around the styles.
extern const char* const kPageStyle;

// What every specimen shares: its neutral ground, so that the look of the
// styled element comes from its declarations alone (the grey paragraphs
// around it show its margins and indents). One stylesheet, adopted by the
// shadow tree of each specimen.
extern const char* const kSpecimenStyle;

// The two specimen templates, a paragraph between two others and a few
// words of a sentence: the element that carries the declarations is
// .styled.
extern const char* const kSpecimenTemplates;

// Shows the styles of the page's data: reads #preview-styles,
// #preview-notes and #preview-summary, and SPECIMEN_STYLE, which the page
// defines before it.
extern const char* const kPageScript;

}  // namespace cssfilter::cli
