// Text that a page holds as HTML, read back as the text it shows: the
// character references that the preview's escaping writes undone.
#pragma once

#include <string>

namespace cssfilter_test {

std::string unescapeHtml(std::string text);

}  // namespace cssfilter_test
