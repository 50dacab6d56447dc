/*
 * Puts one input through both the C++ reader and the C API and compares their verdicts. Accepted
 * input is then written as an importer block, read back, compared style by style and written a
 * second time. checkRecordsReader drives this and returns a message at the first mismatch; the
 * helpers before it free handles, build blocks and compare styles. Input refused by both sides
 * passes too, as long as the C API reports the refusal in the expected form.
 */
#include "fuzz/records_checks.h"

#include <cstring>
#include <memory>
#include <vector>

#include "cssfilter_records.h"
#include "records/host_records.h"

namespace cssfilter::fuzzing {
namespace {

struct FreeRecords {
    void operator()(CssfilterRecords* records) const { cssfilter_records_free(records); }
};
using RecordsHandle = std::unique_ptr<CssfilterRecords, FreeRecords>;

bool namesTerminated(const records::HostRecords& read) {
    for (const records::StyleEntry& style : read.styles) {
        if (!style.nameTerminated) return false;
    }
    return true;
}

// Calls the writer twice: with a null buffer to learn the size, then with a buffer of exactly that
// size. The returned bytes mean something only while `fault` is empty, since a failed second call
// still returns the buffer.
std::vector<std::uint8_t> importerBlockOf(const CssfilterRecords* records, std::string& fault) {
    std::uint64_t needed = 0;
    CssfilterRecordsError error{};
    if (cssfilter_records_write(records, CSSFILTER_RECORDS_IMPORTER_BLOCK, nullptr, 0, &needed, &error) != 0) {
        fault = std::string("records that were read are not written: ") + error.message;
        return {};
    }
    std::vector<std::uint8_t> bytes(needed);
    if (cssfilter_records_write(records, CSSFILTER_RECORDS_IMPORTER_BLOCK, bytes.data(), bytes.size(), &needed,
                                &error) != 0 ||
        needed != bytes.size()) {
        fault = "the size asked for is not the size written";
    }
    return bytes;
}

bool sameStyle(const CssfilterRecords* a, const CssfilterRecords* b, std::uint32_t index) {
    CssfilterStyle first{};
    CssfilterStyle second{};
    if (cssfilter_records_style(a, index, &first) != 0 || cssfilter_records_style(b, index, &second) != 0) return false;
    for (std::uint32_t field = 0; field < cssfilter_records_field_count(); ++field) {
        std::int64_t x = 0;
        std::int64_t y = 0;
        // Comparing the results as well as the values catches a field that is given on one side
        // only.
        if (cssfilter_records_field_value(&first.fields, field, &x) != cssfilter_records_field_value(&second.fields, field, &y) ||
            x != y) {
            return false;
        }
    }
    // The lengths are compared before the name bytes, so the last memcmp runs only when one length
    // fits both: 5 units compare 10 bytes.
    if (std::strcmp(first.fields.faceName, second.fields.faceName) != 0 ||
        std::memcmp(first.fields.faceNameW, second.fields.faceNameW, sizeof first.fields.faceNameW) != 0 ||
        first.nameUnits != second.nameUnits || first.attributeCount != second.attributeCount ||
        std::memcmp(first.name, second.name, 2 * std::size_t{first.nameUnits}) != 0) {
        return false;
    }
    for (std::uint32_t i = 0; i < first.attributeCount; ++i) {
        CssfilterAttribute x{};
        CssfilterAttribute y{};
        cssfilter_records_attribute(a, index, i, &x);
        cssfilter_records_attribute(b, index, i, &y);
        // An attribute may lie elsewhere in the written block than in the input, so its offset is
        // no difference.
        x.offset = y.offset = 0;
        if (std::memcmp(&x, &y, sizeof x) != 0) return false;
    }
    return true;
}

}  // namespace

std::string checkRecordsReader(ConstBytes data) {
    const records::HostRecords read = records::readHostData(data);
    // An offset equal to the size is allowed: it points just after the last byte.
    if (read.error && read.error->offset() > data.size()) return "a fault placed past the end of the data";

    CssfilterRecords* handle = nullptr;
    CssfilterRecordsError error{};
    const CssfilterRecordsResult result = cssfilter_records_read(data.data(), data.size(), &handle, &error);
    // Takes ownership before the first return that follows, so each later exit frees the records.
    const RecordsHandle records(handle);
    // The C++ reader only flags an unterminated name, while the C API is expected to refuse it, so
    // both conditions make up the verdict compared here.
    const bool sound = !read.error && namesTerminated(read);
    if ((result == CSSFILTER_RECORDS_OK) != sound) return "the C API and the reader disagree";
    if (result != CSSFILTER_RECORDS_OK) {
        if (handle != nullptr) return "records given with a failure";
        if (error.code != result || std::strncmp(error.message, "byte ", 5) != 0) return "an unclear error";
        return {};
    }
    if (cssfilter_records_count(handle) != read.styles.size()) return "the C API counts other styles";

    // Written and read again: the same records, and the same bytes again.
    std::string fault;
    const std::vector<std::uint8_t> block = importerBlockOf(handle, fault);
    if (!fault.empty()) return fault;
    CssfilterRecords* again = nullptr;
    if (cssfilter_records_read(block.data(), block.size(), &again, &error) != CSSFILTER_RECORDS_OK) {
        return std::string("the block written is not read: ") + error.message;
    }
    const RecordsHandle reread(again);
    if (cssfilter_records_count(again) != cssfilter_records_count(handle)) return "a style lost when written";
    for (std::uint32_t i = 0; i < cssfilter_records_count(handle); ++i) {
        if (!sameStyle(handle, again, i)) return "style " + std::to_string(i) + " changed when written";
    }
    if (importerBlockOf(again, fault) != block) return "the block written twice differs";
    // Not always empty: a second write with a wrong size sets `fault` but can still return equal
    // bytes.
    return fault;
}

}  // namespace cssfilter::fuzzing
