// The three exported functions. Each conversion runs in the frame of
// conversion_frame.h around its converter object; GetFilterInfo copies the
// information record into the caller's memory after checking it.
//
// The values a conversion hands back through the host's pointers (the
// output block's handle, the byte count) are copied here into the host's
// memory with memcpy: a host lays out its own memory and need not align them.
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

namespace {

// A value that the host receives through a pointer of its own. The
// converter stores it into an aligned copy, given to it in place of the
// host's pointer when `accepted` (otherwise it sees null, as for a null
// pointer); the copy goes to the host's bytes once the conversion has
// succeeded.
template <typename Value>
class HostOutput {
public:
    HostOutput(Value* host, bool accepted) : host_(accepted ? host : nullptr) {}

    Value* forConverter() { return host_ == nullptr ? nullptr : &copy_; }
    const Value& value() const { return copy_; }
    void deliver() const { std::memcpy(host_, &copy_, sizeof copy_); }

private:
    Value* host_;
    Value copy_{};
};

bool readableAndWritable(void* p, UINT_PTR bytes) {
    return !IsBadReadPtr(p, bytes) && !IsBadWritePtr(p, bytes);
}

}  // namespace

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
    HostOutput<HGLOBAL> block(outBlock, readableAndWritable(outBlock, sizeof *outBlock));
    const std::uint16_t result =
        cssfilter::runConversion<cssfilter::CssImporter>(a1, a2, cssText, block.forConverter(), a5, a6);
    if (result == 0) block.deliver();
    return result;
}

CSSFILTER_API uint16_t CSSFILTER_CALL WF_Export(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock,
                                                const void* hostRecord, uint32_t* bytesWritten) {
    // The exporter stores a block only for memory output, and the count
    // where the host's pointer to it is writable at the end.
    HostOutput<HGLOBAL> block(outBlock, outBlock != nullptr && !IsBadWritePtr(outBlock, sizeof *outBlock));
    HostOutput<std::uint32_t> count(bytesWritten, bytesWritten != nullptr);
    const std::uint16_t result = cssfilter::runConversion<cssfilter::CssExporter>(
        hostBlock, outFile, block.forConverter(), hostRecord, count.forConverter());
    if (result != 0) return result;
    if (block.value() != nullptr) block.deliver();  // memory output
    if (bytesWritten != nullptr && !IsBadWritePtr(bytesWritten, sizeof *bytesWritten)) count.deliver();
    return result;
}

}  // extern "C"
