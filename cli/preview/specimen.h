// One specimen of the preview: a small HTML document, shown in a sandboxed
// iframe through its srcdoc attribute, in which a sample paragraph (or a
// sample sentence with a few words in a character style) carries the
// declarations of one side of the trip. Each specimen is a document of its
// own, so no style reaches another specimen or the page around it, and the
// sandbox lets no script in it run.
#pragma once

#include <string>
#include <vector>

namespace cssfilter::cli {

enum class SpecimenShape { Paragraph, CharacterRun };

// The document, with `declarations` ("property: value", UTF-8, as written)
// as the style attribute of the styled element.
std::string specimenDocument(SpecimenShape shape, const std::vector<std::string>& declarations);

// The iframe element that shows the document; `title` names it for
// assistive technology.
std::string specimenFrame(const std::string& document, const std::string& title);

}  // namespace cssfilter::cli
