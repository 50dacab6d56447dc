// The one failure of reading and building host style data outside the
// filter: the byte offset at which the data stops making sense, what was
// expected there and what was found, and a code that says which kind of
// fault it is. The codes are those of the C API (cssfilter_records.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace cssfilter::records {

enum class RecordsErrorCode : std::int32_t {
    InvalidArgument = 1,   // a null pointer, an index past the last, a value the caller must not give
    OutOfMemory = 2,
    Truncated = 3,         // a part of the data runs past the end of the data or of what holds it
    BadOffset = 4,         // an offset read from the data leads outside it
    BadSize = 5,           // a size or count field that cannot be right
    UnterminatedName = 6,  // a style name without its zero unit within nameBytes
    TooLarge = 7,          // what is built does not fit the fields that must count it
    BufferTooSmall = 8,    // the caller's buffer cannot hold what is written
};

class RecordsError : public std::runtime_error {
public:
    RecordsError(RecordsErrorCode code, std::size_t offset, std::string expected, std::string found)
        : std::runtime_error("byte " + std::to_string(offset) + ": expected " + expected + ", found " + found),
          code_(code), offset_(offset), expected_(std::move(expected)), found_(std::move(found)) {}

    RecordsErrorCode code() const { return code_; }
    std::size_t offset() const { return offset_; }
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }

private:
    RecordsErrorCode code_;
    std::size_t offset_;
    std::string expected_;
    std::string found_;
};

}  // namespace cssfilter::records
