/*
 * Tells the two host data formats apart by one 32-bit field.
 */
#include "records/host_data_kind.h"

#include "hostdata/importer_block.h"

namespace cssfilter::records {

HostDataKind classifyHostData(ConstBytes data) {
    // Data shorter than 8 bytes yields no value and counts as a container, whose reader then
    // reports it truncated.
    auto headerBytes = tryReadLE<std::uint32_t>(data, ImporterBlock::kHeaderSize);
    if (headerBytes && *headerBytes == ImporterBlock::kHeaderBytes) return HostDataKind::ImporterBlock;
    return HostDataKind::ExportContainer;
}

const char* hostDataKindName(HostDataKind kind) {
    return kind == HostDataKind::ImporterBlock ? "importer block" : "export container";
}

}  // namespace cssfilter::records
