// How far a text is ASCII: the length of the run of bytes below 0x80 at its
// start. Reading UTF-8 looks for the few bytes that are not ASCII in texts
// made almost entirely of ASCII, so this is the inner loop of every UTF-8
// conversion.
#pragma once

#include <cstddef>
#include <string_view>

namespace cssfilter {

// The plain loop: a byte at a time. The reference of the tests.
std::size_t asciiPrefixLengthPlain(std::string_view text);

// OPTIMIZATION: the same answer, found 32 bytes at a time: the bytes of a
// block are or-ed together (a loop the compiler turns into a few vector
// instructions) and only the block holding the first high bit is read byte
// by byte. It saves about a fifth of the instructions of importing a large
// UTF-8 style sheet (the 20 MB corpus file: 980 M → 792 M with the command's
// own UTF-8 check, which uses it too).
std::size_t asciiPrefixLength(std::string_view text);

}  // namespace cssfilter
