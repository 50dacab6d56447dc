// The three exported functions. Each conversion runs in the frame of
// conversion_frame.h around its converter object; GetFilterInfo copies the
// information record into the caller's memory after checking it.
#include <algorithm>
#include <cstring>

#include "cssfilter.h"
#include "export/css_exporter.h"
#include "filter/conversion_frame.h"
#include "filter/filter_info.h"
#include "base/little_endian.h"
#include "import/css_importer.h"
#include "platform/win32.h"

namespace cssfilter {

std::array<std::uint8_t, kFilterInfoBytes> buildFilterInfo(std::uint32_t reservedSize) {
    std::array<std::uint8_t, kFilterInfoBytes> record{};
    writeU32(record, 0, std::min<std::uint32_t>(reservedSize, kFilterInfoBytes));
    writeU32(record, 4, kLowestHostVersion);
    writeU32(record, 8, kHighestHostVersion);
    writeU32(record, 12, 1);
    writeU16(record, 22, 47);
    return record;
}

}  // namespace cssfilter

extern "C" {

CSSFILTER_API void CSSFILTER_CALL GetFilterInfo(FilterInfo* info) {
    if (info == nullptr || IsBadReadPtr(info, 4)) return;
    std::uint32_t reserved = 0;
    std::memcpy(&reserved, info, sizeof reserved);  // little-endian on every target
    const auto record = cssfilter::buildFilterInfo(reserved);
    const std::uint32_t size = std::min<std::uint32_t>(reserved, cssfilter::kFilterInfoBytes);
    if (size < 4 || IsBadWritePtr(info, size)) return;
    std::memcpy(info, record.data(), size);
}

CSSFILTER_API uint16_t CSSFILTER_CALL WF_Import(uint32_t a1, uint32_t a2, const char* cssText, HGLOBAL* outBlock,
                                                uint32_t a5, uint32_t a6) {
    return cssfilter::runConversion<cssfilter::CssImporter>(a1, a2, cssText, outBlock, a5, a6);
}

CSSFILTER_API uint16_t CSSFILTER_CALL WF_Export(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock,
                                                const void* hostRecord, uint32_t* bytesWritten) {
    return cssfilter::runConversion<cssfilter::CssExporter>(hostBlock, outFile, outBlock, hostRecord, bytesWritten);
}

}  // extern "C"
