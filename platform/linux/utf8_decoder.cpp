#include "platform/linux/utf8_decoder.h"

#include <algorithm>
#include <cstddef>

#include "base/ascii_prefix.h"

namespace cssfilter::utf8 {
namespace {

// What a lead byte promises: how many continuation bytes follow, the bits it
// carries itself, and the range the first continuation byte must fall in
// (narrower than 0x80-0xBF after E0, ED, F0 and F4, which is how overlong
// forms, surrogates and code points past U+10FFFF are kept out).
struct Lead {
    int continuations = -1;  // -1: no lead byte
    char32_t bits = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
};

Lead leadOf(unsigned char byte) {
    Lead lead;
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead.continuations = 1;
        lead.bits = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        lead.continuations = 2;
        lead.bits = byte & 0x0Fu;
        if (byte == 0xE0) lead.lowest = 0xA0;   // overlong below U+0800
        if (byte == 0xED) lead.highest = 0x9F;  // surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        lead.continuations = 3;
        lead.bits = byte & 0x07u;
        if (byte == 0xF0) lead.lowest = 0x90;   // overlong below U+10000
        if (byte == 0xF4) lead.highest = 0x8F;  // past U+10FFFF
    }
    return lead;
}

// Counts the units, and writes them when there is somewhere to write.
class UnitSink {
public:
    explicit UnitSink(char16_t* out) : out_(out) {}

    void put(char16_t unit) {
        if (out_ != nullptr) out_[count_] = unit;
        ++count_;
    }
    void putCodePoint(char32_t codePoint) {
        if (codePoint < 0x10000) {
            put(static_cast<char16_t>(codePoint));
            return;
        }
        const char32_t offset = codePoint - 0x10000;
        put(static_cast<char16_t>(0xD800 + (offset >> 10)));
        put(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
    // The run of ASCII bytes from `at` on, a unit each; returns where it ends.
    std::size_t putAsciiRun(std::string_view bytes, std::size_t at) {
        const std::size_t end = at + asciiPrefixLength(bytes.substr(at));
        if (out_ != nullptr) std::copy(bytes.data() + at, bytes.data() + end, out_ + count_);
        count_ += end - at;
        return end;
    }
    std::size_t count() const { return count_; }

private:
    char16_t* out_;
    std::size_t count_ = 0;
};

}  // namespace

Decoded decode(std::string_view bytes, char16_t* out) {
    UnitSink sink(out);
    bool hadInvalid = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        i = sink.putAsciiRun(bytes, i);
        if (i == bytes.size()) break;
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        const Lead lead = leadOf(byte);
        char32_t codePoint = lead.bits;
        int seen = 0;
        for (; seen < lead.continuations && i < bytes.size(); ++seen) {
            const auto next = static_cast<unsigned char>(bytes[i]);
            const unsigned char lowest = seen == 0 ? lead.lowest : 0x80;
            const unsigned char highest = seen == 0 ? lead.highest : 0xBF;
            if (next < lowest || next > highest) break;
            codePoint = (codePoint << 6) | (next & 0x3Fu);
            ++i;
        }
        if (lead.continuations > 0 && seen == lead.continuations) {
            sink.putCodePoint(codePoint);
        } else {
            sink.put(kReplacementCharacter);
            hadInvalid = true;
        }
    }
    return {sink.count(), hadInvalid};
}

}  // namespace cssfilter::utf8
