// Where the exported CSS text goes: an 8000-byte buffer delivered either to
// an open file, from its current position, or into a movable global-memory
// block that is always exactly one zero byte longer than the text.
//
// Text is delivered after a rule that brings the buffer to 6000 bytes or
// more, and once at the end. A rule too long for the room left is written
// in pieces: a full buffer is delivered before more text goes in, so the
// bytes delivered are those an unbounded buffer would hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/win32.h"

namespace cssfilter {

class OutputSink {
public:
    static constexpr std::size_t kBufferBytes = 8000;
    static constexpr std::size_t kFlushThreshold = 6000;

    // Allocates nothing.
    explicit OutputSink(HANDLE outFile) : outFile_(outFile) {}
    OutputSink(const OutputSink&) = delete;
    OutputSink& operator=(const OutputSink&) = delete;
    // Frees the memory block unless it was handed over.
    ~OutputSink();

    // The handle value -1 (INVALID_HANDLE_VALUE) selects memory output.
    bool toMemory() const { return reinterpret_cast<std::intptr_t>(outFile_) == -1; }

    // File output: cuts the file at its current position (FilterError 5 on
    // failure). Memory output: allocates the one-byte block (3).
    void open();

    void append(std::string_view text) {
        // Most pieces fit what is left of the buffer.
        if (text.size() <= kBufferBytes - pending_) {
            std::memcpy(buffer_.data() + pending_, text.data(), text.size());
            pending_ += text.size();
            return;
        }
        appendInPieces(text);
    }
    // After each rule: deliver once the buffer holds 6000 bytes or more.
    void endRule();
    // Delivers what is pending: WriteFile (5 when it fails or is short), or
    // the block grown to the text plus its zero byte (3 when that fails).
    void flush();

    // The memory block, which the caller owns from now on.
    HGLOBAL releaseBlock();

    std::uint32_t totalWritten() const { return totalWritten_; }
    std::size_t pending() const { return pending_; }

private:
    // A text longer than the room left: a full buffer is delivered first.
    void appendInPieces(std::string_view text);
    void deliverToFile();
    void deliverToMemory();

    HANDLE outFile_;
    HGLOBAL outMemory_ = nullptr;
    std::uint32_t totalWritten_ = 0;
    std::size_t pending_ = 0;
    std::array<char, kBufferBytes> buffer_;
};

}  // namespace cssfilter
