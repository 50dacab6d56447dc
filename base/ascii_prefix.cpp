/*
 * Counts the leading bytes below 0x80, whole blocks first, then single bytes from the first block
 * that fails or is incomplete.
 */
#include "base/ascii_prefix.h"

namespace cssfilter {
namespace {

constexpr bool isAsciiByte(char c) { return static_cast<unsigned char>(c) < 0x80; }

constexpr std::size_t kBlockBytes = 32;

bool blockIsAscii(const char* block) {
    unsigned char any = 0;
    for (std::size_t i = 0; i < kBlockBytes; ++i) any |= static_cast<unsigned char>(block[i]);
    return any < 0x80;
}

}  // namespace

std::size_t asciiPrefixLengthPlain(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() && isAsciiByte(text[length])) ++length;
    return length;
}

std::size_t asciiPrefixLength(std::string_view text) {
    // For 70 ASCII bytes, two blocks give 64 and the plain loop adds the last 6; the size test
    // keeps block reads inside the text.
    std::size_t blocks = 0;
    while (blocks + kBlockBytes <= text.size() && blockIsAscii(text.data() + blocks)) blocks += kBlockBytes;
    return blocks + asciiPrefixLengthPlain(text.substr(blocks));
}

}  // namespace cssfilter
