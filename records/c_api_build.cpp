// The C API's building side: records created and changed by the host, and
// written as an export container or an importer block.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "records/c_api_records.h"
#include "records/container_wrapper.h"
#include "records/records_writer.h"

using namespace cssfilter;
using namespace cssfilter::records;

namespace {

// Hosts fill a CssfilterRecords through these calls and then have it turned into bytes. Styles are
// addressed by their position in the list, and styleAt answers a null records pointer or an index
// past the end with null, which its callers refuse. Arguments are checked before guarded runs the
// work. Both calls that produce bytes build the whole result first and pass it to deliver, which
// also answers size queries.
StyleEntry* styleAt(CssfilterRecords* records, std::uint32_t index) {
    if (records == nullptr || index >= records->styles.size()) return nullptr;
    return &records->styles[index];
}

// Copies `bytes` to the caller's buffer when it has room; the size needed
// is stored in every case.
CssfilterRecordsResult deliver(const Bytes& bytes, std::uint8_t* buffer, std::uint64_t capacity,
                               std::uint64_t* needed) {
    // Stored before the capacity test, so a call that fails for lack of room still reports the
    // size: with 120 bytes built and a capacity of 100, needed becomes 120 and nothing is copied.
    if (needed != nullptr) *needed = bytes.size();
    if (buffer == nullptr) return CSSFILTER_RECORDS_OK;
    if (capacity < bytes.size()) {
        throw RecordsError(RecordsErrorCode::BufferTooSmall, 0, "room for " + std::to_string(bytes.size()) + " bytes",
                           std::to_string(capacity) + " bytes");
    }
    // An empty result may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
    return CSSFILTER_RECORDS_OK;
}

// A null buffer passes only with capacity 0, the form of a size query.
bool validBuffer(const std::uint8_t* buffer, std::uint64_t capacity) { return buffer != nullptr || capacity == 0; }

}  // namespace

extern "C" {

CSSFILTER_RECORDS_API CssfilterRecords* CSSFILTER_RECORDS_CALL cssfilter_records_create(void) {
    return new (std::nothrow) CssfilterRecords();
}

CSSFILTER_RECORDS_API void CSSFILTER_RECORDS_CALL cssfilter_records_free(CssfilterRecords* records) { delete records; }

CSSFILTER_RECORDS_API void CSSFILTER_RECORDS_CALL cssfilter_records_default_fields(CssfilterStyleFields* fields) {
    if (fields != nullptr) toC(importDefaults(), *fields);
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_add_style(CssfilterRecords* records, const CssfilterStyleFields* fields, const std::uint16_t* name,
                            std::uint32_t nameUnits, std::uint32_t* index) {
    // A null name is accepted with zero units and leaves the entry's name as constructed. The
    // limit on the count keeps each index within 32 bits.
    if (records == nullptr || fields == nullptr || (name == nullptr && nameUnits != 0) ||
        records->styles.size() >= std::numeric_limits<std::uint32_t>::max()) {
        return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    }
    // A zero unit inside would end the name for every reader.
    if (name != nullptr && std::find(name, name + nameUnits, std::uint16_t{0}) != name + nameUnits) {
        return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    }
    return guarded(nullptr, [&] {
        StyleEntry style;
        style.fields = fromC(*fields);
        if (name != nullptr) style.name.assign(name, name + nameUnits);
        // Appended only once fully converted, so a conversion that throws leaves the list as it
        // was. The index is written after that, 0 for the first style.
        records->styles.push_back(std::move(style));
        if (index != nullptr) *index = static_cast<std::uint32_t>(records->styles.size() - 1);
        return CSSFILTER_RECORDS_OK;
    });
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_set_fields(CssfilterRecords* records, std::uint32_t index, const CssfilterStyleFields* fields) {
    StyleEntry* style = styleAt(records, index);
    if (style == nullptr || fields == nullptr) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    return guarded(nullptr, [&] {
        // Replaces the complete set of fields, marked or not; the style's name and attributes
        // stay.
        style->fields = fromC(*fields);
        return CSSFILTER_RECORDS_OK;
    });
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL cssfilter_records_add_attribute(
    CssfilterRecords* records, std::uint32_t styleIndex, const CssfilterAttribute* attribute) {
    StyleEntry* style = styleAt(records, styleIndex);
    if (style == nullptr || attribute == nullptr) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    return guarded(nullptr, [&] {
        style->attributes.push_back(fromC(*attribute));
        return CSSFILTER_RECORDS_OK;
    });
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_write(const CssfilterRecords* records, std::int32_t format, std::uint8_t* buffer,
                        std::uint64_t capacity, std::uint64_t* needed, CssfilterRecordsError* error) {
    if (records == nullptr || !validBuffer(buffer, capacity) ||
        (format != CSSFILTER_RECORDS_EXPORT_CONTAINER && format != CSSFILTER_RECORDS_IMPORTER_BLOCK)) {
        return fail(error, RecordsErrorCode::InvalidArgument, "no records, no buffer, or an unknown format");
    }
    return guarded(error, [&] {
        // The format was checked above, so what is not the container is the importer block; a
        // further format has to be added in both places. The bytes are built afresh on each call,
        // so a size asked for earlier holds only while the records are unchanged.
        const Bytes bytes = format == CSSFILTER_RECORDS_EXPORT_CONTAINER ? buildExportContainer(records->styles)
                                                                         : buildImporterBlock(records->styles);
        return deliver(bytes, buffer, capacity, needed);
    });
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_wrap_importer_block(const std::uint8_t* block, std::uint64_t size, std::uint8_t* buffer,
                                      std::uint64_t capacity, std::uint64_t* needed, CssfilterRecordsError* error) {
    // Where size_t has 32 bits, the cast below would cut a larger size short, so it is refused
    // first.
    if ((block == nullptr && size != 0) || size > std::numeric_limits<std::size_t>::max() ||
        !validBuffer(buffer, capacity)) {
        return fail(error, RecordsErrorCode::InvalidArgument, "no block, or no buffer");
    }
    return guarded(error, [&] {
        const Bytes bytes = wrapImporterBlock(ConstBytes(block, static_cast<std::size_t>(size)));
        return deliver(bytes, buffer, capacity, needed);
    });
}

}  // extern "C"
