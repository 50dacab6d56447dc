// Bytes placed so that the last one is the last byte of a readable page and
// the page after it is inaccessible: any read past the end faults at once,
// even where AddressSanitizer is not there to see it.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace cssfilter::hostile {

class PageEndBuffer {
public:
    explicit PageEndBuffer(std::string_view bytes) {
        const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t readable = (bytes.size() + page - 1) / page * page;
        mappingBytes_ = (readable == 0 ? page : readable) + page;
        void* mapping = ::mmap(nullptr, mappingBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) throw std::runtime_error("mmap failed");
        mapping_ = static_cast<char*>(mapping);
        char* guard = mapping_ + mappingBytes_ - page;
        if (::mprotect(guard, page, PROT_NONE) != 0) throw std::runtime_error("mprotect failed");
        data_ = guard - bytes.size();
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    }
    PageEndBuffer(const PageEndBuffer&) = delete;
    PageEndBuffer& operator=(const PageEndBuffer&) = delete;
    ~PageEndBuffer() { ::munmap(mapping_, mappingBytes_); }

    const char* data() const { return data_; }

private:
    char* mapping_ = nullptr;
    std::size_t mappingBytes_ = 0;
    char* data_ = nullptr;
};

}  // namespace cssfilter::hostile
