#include "export/css_exporter.h"

#include "export/css_writer.h"
#include "export/exported_styles.h"
#include "export/parent_reduction.h"
#include "export/style_converter.h"
#include "base/filter_error.h"
#include "hostdata/export_container.h"

namespace cssfilter {
namespace {

// Bytes of the host record that WF_Export takes and does not otherwise use.
constexpr UINT_PTR kHostRecordBytes = 426;

}  // namespace

CssExporter::CssExporter(HGLOBAL hostBlock, HANDLE outFile, HGLOBAL* outBlock, const void* hostRecord,
                         std::uint32_t* bytesWritten)
    : hostBlock_(hostBlock), outBlock_(outBlock), hostRecord_(hostRecord), bytesWritten_(bytesWritten),
      sink_(outFile) {}

CssExporter::~CssExporter() = default;

void CssExporter::run() {
    openHost();
    exportStyles();
    sink_.flush();
    if (sink_.toMemory()) *outBlock_ = sink_.releaseBlock();
    if (bytesWritten_ != nullptr && !IsBadWritePtr(bytesWritten_, sizeof *bytesWritten_)) {
        *bytesWritten_ = sink_.totalWritten();
    }
}

ConstBytes CssExporter::hostBytes() const {
    return ConstBytes(hostLock_.bytes(hostSize_));
}

void CssExporter::openHost() {
    if (hostBlock_ == nullptr) raise(FilterError::BadInput);
    hostSize_ = GlobalSize(hostBlock_);
    if (hostSize_ <= ExportContainer::Header::kBytes) raise(FilterError::BadInput);
    hostLock_ = GlobalLockGuard(hostBlock_);
    if (!hostLock_.locked()) raise(FilterError::BadInput);
    header_ = readHostHeader(hostBytes());
    checkHostHeader(header_);

    if (hostRecord_ != nullptr && IsBadReadPtr(hostRecord_, kHostRecordBytes)) hostRecord_ = nullptr;
    if (sink_.toMemory()) {
        if (outBlock_ != nullptr && IsBadWritePtr(outBlock_, sizeof *outBlock_)) outBlock_ = nullptr;
        if (outBlock_ == nullptr) raise(FilterError::OutputFailed);
    }
    sink_.open();
}

// Every style is converted before any text is written, so a failing style
// leaves no CSS in the output.
void CssExporter::exportStyles() {
    const ConstBytes host = hostBytes();
    records_ = copyStyleRecords(host, findStyleTable(host, header_));
    convertRecords();
    writeStyleSheet(styleSheet_, sink_);
}

// The records that are not exported stay in the copy as possible parents.
void CssExporter::convertRecords() {
    for (const std::size_t index : exportedRecordIndexes(records_)) {
        reduceToParent(records_, index);
        convertStyle(records_.record(index), records_.fromRecord(index), styleSheet_);
    }
}

}  // namespace cssfilter
