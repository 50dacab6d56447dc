#include "import/converted_names.h"

#include <algorithm>
#include <cstring>

namespace cssfilter {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

}  // namespace

void ConvertedNames::add(const WideUnits& units) { units_.tryEmplace(keep(bytesOf(units)), true); }

std::string_view ConvertedNames::keep(std::string_view bytes) {
    if (bytes.size() > left_) {
        const std::size_t size = std::max(kChunkBytes, bytes.size());
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next_ = chunks_.back().get();
        left_ = size;
    }
    char* const copy = next_;
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    next_ += bytes.size();
    left_ -= bytes.size();
    return std::string_view(copy, bytes.size());
}

}  // namespace cssfilter
