// Lookups in the property and value keyword tables. The tables and their
// perfect hashes are generated (keywords_gen.py writes keyword_tables.inc);
// this file only probes them. Every lookup rejects by length, hashes five
// bytes and the length, probes one slot and confirms with one full compare,
// so any text gets the same answer as an exact search of the lists (of the
// lower-cased text, for the case-blind lookups), and nothing is allocated.
#include "reader/keywords.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "base/ascii.h"

namespace cssfilter {
namespace {

#include "base/keyword_tables.inc"

static_assert(std::size(kPropertyTexts) == static_cast<std::size_t>(kPropertyCount));
static_assert(std::size(kValueTexts) == static_cast<std::size_t>(kValueKeywordCount));
static_assert(std::size(kPropertyDisplacements) == std::size_t{1} << kPropertyBucketBits);
static_assert(std::size(kPropertySlots) == std::size_t{1} << kPropertySlotBits);
static_assert(std::size(kValueDisplacements) == std::size_t{1} << kValueBucketBits);
static_assert(std::size(kValueSlots) == std::size_t{1} << kValueSlotBits);

constexpr std::size_t kPropertyMinLength = 3;
constexpr std::size_t kPropertyMaxLength = 21;
constexpr std::size_t kValueMinLength = 3;
constexpr std::size_t kValueMaxLength = 20;

constexpr std::uint32_t foldByte(char c) { return static_cast<unsigned char>(c) | 0x20U; }

// The hash of keywords_gen.py: five bytes of the text, each with 0x20 set
// (a letter's lower-case form), and its length. `text` has 3 bytes or more.
constexpr std::uint32_t keyHash(std::string_view text) {
    const std::size_t n = text.size();
    const std::uint32_t front = foldByte(text[0]) | foldByte(text[1]) << 8 | foldByte(text[n - 2]) << 16 |
                                foldByte(text[n - 1]) << 24;
    const std::uint32_t rest = foldByte(text[n / 2]) | static_cast<std::uint32_t>(n) << 8;
    return front * kHashMix + rest * kRestMix;
}

// The slot a hash selects, given a table's displacements and shape.
template <std::size_t Buckets>
constexpr std::size_t slotFor(std::uint32_t hash, const std::uint16_t (&displacements)[Buckets],
                              unsigned bucketBits, unsigned slotBits) {
    const std::uint32_t displacement = displacements[hash >> (32U - bucketBits)];
    return static_cast<std::size_t>(((hash ^ displacement) * kHashMix) >> (32U - slotBits));
}

// Whether `text` is `keyword`: exactly, or with FoldCase with the letters
// of `text` in either case (keywords are lower-case letters, digits and
// "-").
template <bool FoldCase>
bool textMatches(std::string_view text, std::string_view keyword) {
    if (text.size() != keyword.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = FoldCase ? toLowerAscii(text[i]) : text[i];
        if (c != keyword[i]) return false;
    }
    return true;
}

// The value id of `text` (its length already checked), exactly or with
// the letters in any case.
template <bool FoldCase>
std::int16_t lookUpValue(std::string_view text) {
    const std::int16_t id =
        kValueSlots[slotFor(keyHash(text), kValueDisplacements, kValueBucketBits, kValueSlotBits)];
    if (id == 0) return 0;
    return textMatches<FoldCase>(text, kValueTexts[id - 1]) ? id : 0;
}

}  // namespace

std::int16_t propertyId(std::string_view name) {
    if (name.size() < kPropertyMinLength || name.size() > kPropertyMaxLength) {
        return -1;
    }
    // Every property name begins with a letter: custom properties ("--x")
    // and hacks ("*zoom") are turned away without hashing.
    if (const char first = static_cast<char>(foldByte(name[0])); first < 'a' || first > 'z') {
        return -1;
    }
    const std::int8_t id =
        kPropertySlots[slotFor(keyHash(name), kPropertyDisplacements, kPropertyBucketBits, kPropertySlotBits)];
    if (id < 0) return -1;
    return textMatches<true>(name, kPropertyTexts[id]) ? id : -1;
}

const char* propertyName(std::int16_t id) {
    if (id < 0 || id >= kPropertyCount) {
        return nullptr;
    }
    // Each entry views a whole string literal, so its data is terminated.
    return kPropertyTexts[id].data();
}

std::int16_t valueId(std::string_view text) {
    if (text.size() < kValueMinLength || text.size() > kValueMaxLength) {
        return 0;
    }
    return lookUpValue<false>(text);
}

std::int16_t valueIdIgnoringCase(std::string_view text) {
    if (text.size() < kValueMinLength || text.size() > kValueMaxLength) {
        return 0;
    }
    return lookUpValue<true>(text);
}

const char* valueKeyword(std::int16_t id) {
    if (id < 1 || id > kValueKeywordCount) {
        return nullptr;
    }
    return kValueTexts[id - 1].data();
}

}  // namespace cssfilter
