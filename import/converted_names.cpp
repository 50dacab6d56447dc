/*
 * Remembers UTF-16 names as byte-string keys in a hash table. Both contains and add get the key
 * from keyOf, which may return a view of the caller's text or of the shared scratch_, so a key is
 * good only until the next call. add therefore copies it through keep into chunk memory that lives
 * as long as the object.
 */
#include "import/converted_names.h"

#include <algorithm>
#include <cstring>

namespace cssfilter {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr char kWideKeyMarker = static_cast<char>(0x80);

// Units of the first kind of key: the terminating zero last, every unit
// before it below 0x80.
bool isAsciiForm(const WideUnits& units) {
    if (units.empty() || units.back() != 0) return false;
    return std::all_of(units.begin(), units.end() - 1, [](WCHAR unit) { return unit < 0x80; });
}

}  // namespace

bool unitsAreOwnText(std::string_view text, const WideUnits& units) {
    if (units.size() != text.size() + 1 || units.back() != 0) return false;
    unsigned differences = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The 0x80 test is needed besides the comparison: byte 0xE9 equals unit 0x00E9, yet it is
        // not ASCII.
        differences |= static_cast<unsigned>(units[i] ^ byte) | (byte & 0x80U);
    }
    return differences == 0;
}

std::optional<std::string> asciiTextOf(const WideUnits& units) {
    if (!isAsciiForm(units)) return std::nullopt;
    std::string text(units.size() - 1, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(units[i]);
    return text;
}

std::string_view ConvertedNames::keyOf(std::string_view text, const WideUnits& units, std::string& scratch) {
    scratch.clear();
    if (unitsAreOwnText(text, units)) return text;
    if (isAsciiForm(units)) {
        for (std::size_t i = 0; i + 1 < units.size(); ++i) scratch.push_back(static_cast<char>(units[i]));
        return scratch;
    }
    // The units follow low byte first, terminating zero included: 0x00E9, 0x0000 gives the bytes
    // 80 E9 00 00 00.
    scratch.push_back(kWideKeyMarker);
    for (const WCHAR unit : units) {
        const auto value = static_cast<std::uint16_t>(unit);
        scratch.push_back(static_cast<char>(value & 0xFF));
        scratch.push_back(static_cast<char>(value >> 8));
    }
    return scratch;
}

bool ConvertedNames::contains(std::string_view text, const WideUnits& units) const {
    if (units_.size() == 0) return false;
    return units_.find(keyOf(text, units, scratch_)) != nullptr;
}

void ConvertedNames::add(std::string_view text, const WideUnits& units) {
    units_.tryEmplace(keep(keyOf(text, units, scratch_)), true);
}

std::string_view ConvertedNames::keep(std::string_view bytes) {
    // The rest of the old chunk is given up, and a key above 64 KiB gets a chunk of its own size.
    // Growth of chunks_ moves only the pointers, so earlier views stay valid.
    if (bytes.size() > left_) {
        const std::size_t size = std::max(kChunkBytes, bytes.size());
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        next_ = chunks_.back().get();
        left_ = size;
    }
    char* const copy = next_;
    // An empty key may have a null data pointer, and next_ is null before the first chunk, so
    // memcpy is skipped.
    if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
    next_ += bytes.size();
    left_ -= bytes.size();
    return std::string_view(copy, bytes.size());
}

}  // namespace cssfilter
