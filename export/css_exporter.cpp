#include "export/css_exporter.h"

#include "filter/filter_error.h"

namespace cssfilter {

CssExporter::CssExporter(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock, const void* hostRecord,
                         std::uint32_t* bytesWritten)
    : hostBlock_(hostBlock), outFile_(outFile), outBlock_(outBlock), hostRecord_(hostRecord),
      bytesWritten_(bytesWritten) {}

CssExporter::~CssExporter() = default;

void CssExporter::run() { raise(FilterError::General); }

}  // namespace cssfilter
