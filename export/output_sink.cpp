/*
 * Gathers text in a fixed buffer and passes it on in chunks to a file or a growing memory block.
 * open must run before the first flush, since memory deliveries resize the block it makes, and a
 * last flush before releaseBlock, or the buffered tail is lost.
 */
#include "export/output_sink.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/filter_error.h"
#include "platform/global_lock.h"

namespace cssfilter {

OutputSink::~OutputSink() {
    if (outMemory_ != nullptr) GlobalFree(outMemory_);
}

void OutputSink::open() {
    if (!toMemory()) {
        if (!SetEndOfFile(outFile_)) raise(FilterError::OutputFailed);
        return;
    }
    outMemory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 1);
    if (outMemory_ == nullptr) raise(FilterError::OutOfMemory);
}

void OutputSink::appendInPieces(std::string_view text) {
    while (!text.empty()) {
        if (pending_ == kBufferBytes) flush();
        // With 7990 bytes pending and 25 to add, 10 go in, the full buffer is flushed, and the
        // other 15 start the next one.
        const std::size_t count = std::min(text.size(), kBufferBytes - pending_);
        std::memcpy(buffer_.data() + pending_, text.data(), count);
        pending_ += count;
        text.remove_prefix(count);
    }
}

void OutputSink::endRule() {
    if (pending_ >= kFlushThreshold) flush();
}

void OutputSink::flush() {
    // With no text at all, the block from open stays as its single zero byte.
    if (pending_ == 0) return;
    // The byte count the host receives is 32 bits wide.
    if (pending_ > std::numeric_limits<std::uint32_t>::max() - 1 - totalWritten_) {
        raise(toMemory() ? FilterError::OutOfMemory : FilterError::OutputFailed);
    }
    if (toMemory()) {
        deliverToMemory();
    } else {
        deliverToFile();
    }
    // Advanced only after delivery, because deliverToMemory uses the old total as the offset for
    // the new bytes.
    totalWritten_ += static_cast<std::uint32_t>(pending_);
    pending_ = 0;
}

void OutputSink::deliverToFile() {
    DWORD written = 0;
    const auto count = static_cast<DWORD>(pending_);
    if (!WriteFile(outFile_, buffer_.data(), count, &written, nullptr) || written != count) {
        raise(FilterError::OutputFailed);
    }
}

// The block grows to the text so far plus one byte, the allocator zeroing
// what is new, so the text always ends with a zero byte.
void OutputSink::deliverToMemory() {
    const std::size_t size = std::size_t{totalWritten_} + pending_ + 1;
    HGLOBAL grown = GlobalReAlloc(outMemory_, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // A failed GlobalReAlloc leaves the old block valid, and outMemory_ still holds it for the
    // destructor to free.
    if (grown == nullptr) raise(FilterError::OutOfMemory);
    outMemory_ = grown;
    const GlobalLockGuard locked(outMemory_);
    if (!locked.locked()) raise(FilterError::OutOfMemory);
    std::memcpy(static_cast<char*>(locked.data()) + totalWritten_, buffer_.data(), pending_);
}

HGLOBAL OutputSink::releaseBlock() {
    HGLOBAL block = outMemory_;
    outMemory_ = nullptr;
    return block;
}

}  // namespace cssfilter
