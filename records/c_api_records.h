// What stands behind the C API's handle, and the conversions between the C
// structures of cssfilter_records.h and the typed records of this library.
// Internal to the C API.
#pragma once

#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "cssfilter_records.h"
#include "records/host_records.h"

struct CssfilterRecords {
    std::int32_t source = 0;  // CSSFILTER_RECORDS_IMPORTER_BLOCK, _EXPORT_CONTAINER or 0
    std::vector<cssfilter::records::StyleEntry> styles;
};

namespace cssfilter::records {

void toC(const StyleRecordFields& from, CssfilterStyleFields& to);
StyleRecordFields fromC(const CssfilterStyleFields& from);
void toC(const AttributeEntry& from, CssfilterAttribute& to);
AttributeEntry fromC(const CssfilterAttribute& from);

// The failure as the caller's error structure (which may be null), and its
// code as the result.
CssfilterRecordsResult fail(CssfilterRecordsError* error, const RecordsError& failure);
CssfilterRecordsResult fail(CssfilterRecordsError* error, RecordsErrorCode code, const char* message);
void clearError(CssfilterRecordsError* error);

// Runs `body`, turning what it throws into a result: RecordsError into its
// code, std::bad_alloc into CSSFILTER_RECORDS_OUT_OF_MEMORY. No exception
// crosses the C interface.
template <typename Body>
CssfilterRecordsResult guarded(CssfilterRecordsError* error, Body body) noexcept {
    try {
        clearError(error);
        return body();
    } catch (const RecordsError& failure) {
        return fail(error, failure);
    } catch (const std::bad_alloc&) {
        return fail(error, RecordsErrorCode::OutOfMemory, "out of memory");
    } catch (const std::length_error&) {
        return fail(error, RecordsErrorCode::TooLarge, "more than this process can hold");
    } catch (...) {
        return fail(error, RecordsErrorCode::InvalidArgument, "a value the records cannot hold");
    }
}

}  // namespace cssfilter::records
