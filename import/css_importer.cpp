#include "import/css_importer.h"

#include "filter/filter_error.h"

namespace cssfilter {

CssImporter::CssImporter(std::uint32_t a1, std::uint32_t a2, const char* text, HGLOBAL* outBlock, std::uint32_t a5,
                         std::uint32_t a6)
    : a1_(a1), a2_(a2), text_(text), outBlock_(outBlock), a5_(a5), a6_(a6) {}

CssImporter::~CssImporter() = default;

void CssImporter::run() { raise(FilterError::General); }

}  // namespace cssfilter
