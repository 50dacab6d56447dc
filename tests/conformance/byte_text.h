// Byte buffers as files and as text: whole-file reading and writing, the hex
// notation of the case files, and the FNV-1a digest that transcripts use to
// name a byte string briefly. Shared by the Linux suite and the Windows test
// host, so it uses the standard library only.
//
// Hex notation: bytes as pairs of hexadecimal digits separated by white
// space; "XX*N" stands for N bytes of XX; "#" starts a comment that runs to
// the end of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/little_endian.h"

namespace conformance {

using Bytes = std::vector<std::uint8_t>;

inline std::optional<Bytes> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool writeFileBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline std::optional<std::string> readFileText(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

inline bool writeFileText(const std::filesystem::path& path, const std::string& text) {
    return writeFileBytes(path, Bytes(text.begin(), text.end()));
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The bytes of a text in hex notation, or nothing (with a reason) when a
// token is malformed.
inline std::optional<Bytes> parseHex(const std::string& text, std::string* error = nullptr) {
    Bytes bytes;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        std::string token;
        while (tokens >> token) {
            const std::size_t star = token.find('*');
            const std::string digits = token.substr(0, star);
            unsigned long count = 1;
            bool ok = digits.size() == 2 && hexDigit(digits[0]) >= 0 && hexDigit(digits[1]) >= 0;
            if (ok && star != std::string::npos) {
                const std::string repeat = token.substr(star + 1);
                ok = !repeat.empty() && repeat.find_first_not_of("0123456789") == std::string::npos;
                if (ok) count = std::stoul(repeat);
            }
            if (!ok) {
                if (error) *error = "line " + std::to_string(lineNumber) + ": bad token '" + token + "'";
                return std::nullopt;
            }
            bytes.insert(bytes.end(), count, static_cast<std::uint8_t>(hexDigit(digits[0]) * 16 + hexDigit(digits[1])));
        }
    }
    return bytes;
}

// One line of hex for bytes [begin, end): 16 to a line, runs of eight or more
// equal bytes written as XX*N.
inline std::string formatHexLines(const Bytes& bytes, std::size_t begin, std::size_t end) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    std::size_t onLine = 0;
    auto token = [&](const std::string& t) {
        if (onLine == 16) {
            out += '\n';
            onLine = 0;
        }
        if (onLine > 0) out += ' ';
        out += t;
        ++onLine;
    };
    for (std::size_t i = begin; i < end;) {
        std::size_t run = 1;
        while (i + run < end && bytes[i + run] == bytes[i]) ++run;
        std::string pair{digits[bytes[i] >> 4], digits[bytes[i] & 15]};
        if (run >= 8) {
            token(pair + "*" + std::to_string(run));
            i += run;
        } else {
            token(pair);
            ++i;
        }
    }
    if (onLine > 0) out += '\n';
    return out;
}

// 64-bit FNV-1a, as 16 lower-case hex digits.
inline std::string digest(const Bytes& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::uint8_t b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i) {
        out[static_cast<std::size_t>(i)] = digits[hash & 15];
        hash >>= 4;
    }
    return out;
}

// Host data in test code goes through the same little-endian helpers as the
// filter's; a value past the end reads as 0.
inline std::uint32_t readU32(const Bytes& bytes, std::size_t offset) {
    return cssfilter::tryReadLE<std::uint32_t>(bytes, offset).value_or(0);
}

inline std::uint16_t readU16(const Bytes& bytes, std::size_t offset) {
    return cssfilter::tryReadLE<std::uint16_t>(bytes, offset).value_or(0);
}

using cssfilter::appendU16;
using cssfilter::appendU32;

}  // namespace conformance
