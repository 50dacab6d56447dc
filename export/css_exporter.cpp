#include "export/css_exporter.h"

#include "export/css_writer.h"
#include "export/parent_reduction.h"
#include "export/style_converter.h"
#include "export/style_name.h"
#include "base/filter_error.h"
#include "hostdata/export_container.h"
#include "hostdata/style_record.h"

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

// Records without a name, of neither kind, and the first one named
// "[NORMAL]" are not exported, but stay in the copy as possible parents.
void CssExporter::convertRecords() {
    bool normalStyleMet = false;
    for (std::size_t index = 0; index < records_.count(); ++index) {
        const ConstBytes record = records_.record(index);
        const std::uint16_t nameBytes = readU16(record, StyleRecord::kNameBytes);
        if (nameBytes <= 2) continue;
        const std::uint16_t kind = readU16(record, StyleRecord::kKind);
        if (kind != StyleRecord::KindParagraph && kind != StyleRecord::KindCharacter) continue;
        if (!normalStyleMet && nameBytes >= 9 && isNamedNormal(records_.fromRecord(index))) {
            normalStyleMet = true;
            continue;
        }
        reduceToParent(records_, index);
        convertStyle(records_.record(index), records_.fromRecord(index), styleSheet_);
    }
}

}  // namespace cssfilter
