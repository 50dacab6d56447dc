// The C API's reading side: host data into records, and the records as C
// structures.
#include <cstring>
#include <limits>
#include <memory>

#include "records/c_api_records.h"
#include "records/utf16_text.h"

using namespace cssfilter;
using namespace cssfilter::records;

namespace {

// A style name must end with its zero unit inside nameBytes: a host that
// reads the records gets whole names or a failure.
void requireTerminatedNames(const HostRecords& read) {
    // Styles are checked in record order and the first offender raises the error, with the offset
    // of that record's name field in the host data. The reader only notes a missing zero in
    // nameTerminated, so this API is stricter than readHostData itself.
    for (const StyleEntry& style : read.styles) {
        if (style.nameTerminated) continue;
        throw RecordsError(RecordsErrorCode::UnterminatedName, style.offset + StyleRecord::kName,
                           "a zero unit ending the name within nameBytes " + std::to_string(style.fields.nameBytes),
                           std::to_string(style.name.size()) + " units without one");
    }
}

// A null handle and an index past the end both give null, which the callers turn into
// CSSFILTER_RECORDS_INVALID_ARGUMENT. The pointer leads into the handle's own vector, so it holds
// only as long as the handle does.
const StyleEntry* styleAt(const CssfilterRecords* records, std::uint32_t index) {
    if (records == nullptr || index >= records->styles.size()) return nullptr;
    return &records->styles[index];
}

}  // namespace

extern "C" {

CSSFILTER_RECORDS_API const char* CSSFILTER_RECORDS_CALL cssfilter_records_result_name(CssfilterRecordsResult result) {
    switch (result) {
        case CSSFILTER_RECORDS_OK: return "ok";
        case CSSFILTER_RECORDS_INVALID_ARGUMENT: return "invalid argument";
        case CSSFILTER_RECORDS_OUT_OF_MEMORY: return "out of memory";
        case CSSFILTER_RECORDS_TRUNCATED: return "truncated";
        case CSSFILTER_RECORDS_BAD_OFFSET: return "bad offset";
        case CSSFILTER_RECORDS_BAD_SIZE: return "bad size";
        case CSSFILTER_RECORDS_UNTERMINATED_NAME: return "unterminated name";
        case CSSFILTER_RECORDS_TOO_LARGE: return "too large";
        case CSSFILTER_RECORDS_BUFFER_TOO_SMALL: return "buffer too small";
        // A C caller can pass any integer as the result, so values outside the list still get a
        // printable text.
        default: return "unknown";
    }
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_read(const std::uint8_t* data, std::uint64_t size, CssfilterRecords** records,
                       CssfilterRecordsError* error) {
    // The output is cleared before anything can fail, so after an error the caller holds null and
    // not an old handle.
    if (records != nullptr) *records = nullptr;
    // Null data is allowed with size 0; it then fails in the reader as truncated. The size limit
    // matters where size_t has 32 bits: without it the cast below would cut a larger size down to
    // a wrong one.
    if (records == nullptr || (data == nullptr && size != 0) || size > std::numeric_limits<std::size_t>::max()) {
        return fail(error, RecordsErrorCode::InvalidArgument, "no data, or no place for the records");
    }
    return guarded(error, [&] {
        HostRecords read = readHostData(ConstBytes(data, static_cast<std::size_t>(size)));
        // readHostData stores a format error beside the records it had already read. Throwing it
        // here lets guarded fill in the caller's error, and the partial records are dropped: this
        // API gives all records or none.
        if (read.error) throw *read.error;
        requireTerminatedNames(read);
        // The unique_ptr owns the handle until release passes it to the caller, so an exception in
        // between leaks nothing.
        auto handle = std::make_unique<CssfilterRecords>();
        handle->source = read.kind == HostDataKind::ImporterBlock ? CSSFILTER_RECORDS_IMPORTER_BLOCK
                                                                  : CSSFILTER_RECORDS_EXPORT_CONTAINER;
        handle->styles = std::move(read.styles);
        *records = handle.release();
        return CSSFILTER_RECORDS_OK;
    });
}

CSSFILTER_RECORDS_API std::int32_t CSSFILTER_RECORDS_CALL cssfilter_records_source(const CssfilterRecords* records) {
    return records == nullptr ? 0 : records->source;
}

CSSFILTER_RECORDS_API std::uint32_t CSSFILTER_RECORDS_CALL cssfilter_records_count(const CssfilterRecords* records) {
    return records == nullptr ? 0 : static_cast<std::uint32_t>(records->styles.size());
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_style(const CssfilterRecords* records, std::uint32_t index, CssfilterStyle* style) {
    const StyleEntry* entry = styleAt(records, index);
    if (entry == nullptr || style == nullptr) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    *style = CssfilterStyle{};
    style->offset = entry->offset;
    // The name is lent, not copied: it points into the handle's string and ends with the zero that
    // c_str supplies. nameUnits leaves that zero out.
    style->name = reinterpret_cast<const std::uint16_t*>(entry->name.c_str());
    style->nameUnits = static_cast<std::uint32_t>(entry->name.size());
    style->attributeCount = static_cast<std::uint32_t>(entry->attributes.size());
    toC(entry->fields, style->fields);
    return CSSFILTER_RECORDS_OK;
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_attribute(const CssfilterRecords* records, std::uint32_t styleIndex, std::uint32_t attributeIndex,
                            CssfilterAttribute* attribute) {
    const StyleEntry* entry = styleAt(records, styleIndex);
    // Both indexes count from 0. On failure the caller's structure stays as it was.
    if (entry == nullptr || attribute == nullptr || attributeIndex >= entry->attributes.size()) {
        return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    }
    toC(entry->attributes[attributeIndex], *attribute);
    return CSSFILTER_RECORDS_OK;
}

CSSFILTER_RECORDS_API CssfilterRecordsResult CSSFILTER_RECORDS_CALL
cssfilter_records_name_utf8(const CssfilterRecords* records, std::uint32_t index, char* buffer, std::uint64_t capacity,
                            std::uint64_t* needed) {
    const StyleEntry* entry = styleAt(records, index);
    if (entry == nullptr || (buffer == nullptr && capacity != 0)) return CSSFILTER_RECORDS_INVALID_ARGUMENT;
    // There is no error structure to fill here, but the conversion allocates and may throw, so it
    // still has to run inside guarded.
    return guarded(nullptr, [&] {
        const std::string name = utf16ToUtf8(entry->name);
        // The size includes the ending zero and is set before the capacity is checked, so a caller
        // whose buffer is too small learns the right one. A name of 5 UTF-8 bytes gives 6; with a
        // capacity of 5 nothing is written to the buffer.
        if (needed != nullptr) *needed = name.size() + 1;
        // A null buffer, which the check above allows only with capacity 0, is a plain question
        // for the size and succeeds. A real buffer with capacity 0 is too small.
        if (buffer == nullptr) return CSSFILTER_RECORDS_OK;
        if (capacity < name.size() + 1) return CSSFILTER_RECORDS_BUFFER_TOO_SMALL;
        std::memcpy(buffer, name.c_str(), name.size() + 1);
        return CSSFILTER_RECORDS_OK;
    });
}

}  // extern "C"
