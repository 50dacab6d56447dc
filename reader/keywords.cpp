// Lookups in the property and value keyword tables. The tables and their
// perfect hashes are generated (keywords_gen.py writes keyword_tables.inc);
// this file only probes them. Every lookup rejects by length, hashes, probes
// one slot and confirms with one full compare, so any text gets the same
// answer as an exact search of the lists, and nothing is allocated.
#include "reader/keywords.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

namespace cssfilter {
namespace {

#include "reader/keyword_tables.inc"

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

constexpr std::uint32_t fnvStep(std::uint32_t hash, char byte) {
    return (hash ^ static_cast<unsigned char>(byte)) * kFnvPrime;
}

// The slot a hash selects, given a table's displacements and shape.
template <std::size_t Buckets>
constexpr std::size_t slotFor(std::uint32_t hash, const std::uint16_t (&displacements)[Buckets],
                              unsigned bucketBits, unsigned slotBits) {
    const std::uint32_t displacement = displacements[hash >> (32U - bucketBits)];
    return static_cast<std::size_t>(((hash ^ displacement) * kHashMix) >> (32U - slotBits));
}

// "C" locale lower-casing: A to Z only; other bytes stay as they are, so a
// byte of 0x80 or more never matches a name.
constexpr char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::int16_t propertyId(std::string_view name) {
    if (name.size() < kPropertyMinLength || name.size() > kPropertyMaxLength) {
        return -1;
    }
    // Every property name begins with a letter: custom properties ("--x")
    // and hacks ("*zoom") are turned away without hashing.
    if (const char first = asciiLower(name[0]); first < 'a' || first > 'z') {
        return -1;
    }
    // Lower-case into a stack copy and hash it in the same pass.
    char lowered[kPropertyMaxLength];
    std::uint32_t hash = kFnvOffset;
    for (std::size_t i = 0; i < name.size(); ++i) {
        lowered[i] = asciiLower(name[i]);
        hash = fnvStep(hash, lowered[i]);
    }
    const std::int8_t id =
        kPropertySlots[slotFor(hash, kPropertyDisplacements, kPropertyBucketBits, kPropertySlotBits)];
    if (id < 0 || kPropertyTexts[id] != std::string_view(lowered, name.size())) {
        return -1;
    }
    return id;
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
    std::uint32_t hash = kFnvOffset;
    for (const char c : text) {
        hash = fnvStep(hash, c);
    }
    const std::int16_t id =
        kValueSlots[slotFor(hash, kValueDisplacements, kValueBucketBits, kValueSlotBits)];
    if (id == 0 || kValueTexts[id - 1] != text) {
        return 0;
    }
    return id;
}

const char* valueKeyword(std::int16_t id) {
    if (id < 1 || id > kValueKeywordCount) {
        return nullptr;
    }
    return kValueTexts[id - 1].data();
}

}  // namespace cssfilter
