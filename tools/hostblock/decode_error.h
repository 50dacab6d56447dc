// The one failure of the tools that read host data: the byte offset at which
// the data stops making sense, what was expected there and what was found.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace cssfilter::hostblock {

class DecodeError : public std::runtime_error {
public:
    DecodeError(std::size_t offset, std::string expected, std::string found)
        : std::runtime_error("byte " + std::to_string(offset) + ": expected " + expected + ", found " + found),
          offset_(offset), expected_(std::move(expected)), found_(std::move(found)) {}

    std::size_t offset() const { return offset_; }
    const std::string& expected() const { return expected_; }
    const std::string& found() const { return found_; }

private:
    std::size_t offset_;
    std::string expected_;
    std::string found_;
};

}  // namespace cssfilter::hostblock
