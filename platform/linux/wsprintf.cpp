// wsprintfA: formatted text of at most 1024 characters plus the zero.
//
// The conversions are those of Windows' wsprintfA that the filter's texts
// need: %s (and %hs), %c, %d, %i, %u, %x, %X and %%, with the flags '-', '0'
// and '#', a width, a precision and the length modifiers h and l. As on
// Windows, l denotes 32 bits: an argument with l is read as a 32-bit value
// on every platform, and h reads the promoted int and keeps 16 bits.
// Anything else (floating point, %n, %p, '*', wide strings) is not a
// conversion of wsprintfA; its text is copied to the output as it stands and
// no argument is read for it.
//
// Integers are formatted here, as printf formats them (the filter formats
// colours with "%02hx" when its library is loaded, and snprintf cost more
// than the rest of that start); %s and %c by snprintf with a format
// assembled from the parsed directive. Either way the argument is read
// with the type that the directive names.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/win32.h"

namespace {

constexpr std::size_t outputLimit = 1024;
constexpr int numberLimit = static_cast<int>(outputLimit) + 1;  // larger values change nothing
// An integer's text: padding or zeros up to numberLimit, a prefix, digits.
constexpr std::size_t kIntegerTextBytes = 2 * static_cast<std::size_t>(numberLimit) + 16;

struct Directive {
    bool leftAlign = false;
    bool zeroPad = false;
    bool alternate = false;  // '#': 0x before hexadecimal digits
    int width = -1;
    int precision = -1;
    char length = 0;  // 'h', 'l' or none
    char conversion = 0;
    std::size_t textLength = 0;  // the directive's characters after the '%'
};

int readNumber(const char*& at) {
    int value = 0;
    while (*at >= '0' && *at <= '9') {
        value = std::min(value * 10 + (*at - '0'), numberLimit);
        ++at;
    }
    return value;
}

// The directive whose text follows a '%', or nothing when it isn't one.
std::optional<Directive> parseDirective(const char* text) {
    Directive d;
    const char* at = text;
    for (;; ++at) {
        if (*at == '-') d.leftAlign = true;
        else if (*at == '0') d.zeroPad = true;
        else if (*at == '#') d.alternate = true;
        else break;
    }
    if (*at >= '0' && *at <= '9') d.width = readNumber(at);
    if (*at == '.') {
        ++at;
        d.precision = readNumber(at);
    }
    if (*at == 'h' || *at == 'l') d.length = *at++;
    d.conversion = *at;
    d.textLength = static_cast<std::size_t>(at - text) + 1;
    switch (d.conversion) {
        case 'd': case 'i': case 'u': case 'x': case 'X': return d;
        case 'c': case 's': return d.length == 'l' ? std::nullopt : std::optional<Directive>(d);
        default: return std::nullopt;
    }
}

// Appends the decimal digits of a non-negative `value` at `at`.
char* appendDecimal(char* at, int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) *at++ = digits[--count];
    return at;
}

// The snprintf format of a text directive: "%", '-', the width, the
// precision and "s". Assembled by hand: formatting it with snprintf cost
// more than the conversion itself. Width and precision are at most
// numberLimit, so the format fits.
void buildTextFormat(const Directive& d, char (&format)[32]) {
    char* at = format;
    *at++ = '%';
    if (d.leftAlign) *at++ = '-';
    if (d.width >= 0) at = appendDecimal(at, d.width);
    if (d.precision >= 0) {
        *at++ = '.';
        at = appendDecimal(at, d.precision);
    }
    *at++ = 's';
    *at = 0;
}

// The text printf gives for an integer of `magnitude` (negative when
// `negative`) in base 10 or 16 under directive `d`: at least `precision`
// digits (none for a zero with precision 0), "-" or "0x" / "0X" ('#', for
// a nonzero hexadecimal value) in front, padded to the width with spaces
// (after the text with '-') or, with '0' and no precision, with zeros
// between the prefix and the digits. Writes to `out`, which has room for
// two numberLimit runs and a prefix; gives the length.
std::size_t formatInteger(const Directive& d, bool negative, std::uint32_t magnitude, char* out) {
    const bool hexadecimal = d.conversion == 'x' || d.conversion == 'X';
    const char* const digitsOf = d.conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    const std::uint32_t base = hexadecimal ? 16 : 10;
    char reversed[12];
    std::size_t digits = 0;
    for (std::uint32_t left = magnitude; left != 0; left /= base) reversed[digits++] = digitsOf[left % base];
    const std::size_t wanted = d.precision >= 0 ? static_cast<std::size_t>(d.precision) : 1;
    const std::size_t leadingZeros = wanted > digits ? wanted - digits : 0;

    char prefix[2];
    std::size_t prefixLength = 0;
    if (negative) prefix[prefixLength++] = '-';
    if (hexadecimal && d.alternate && magnitude != 0) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = d.conversion;
    }
    const std::size_t length = prefixLength + leadingZeros + digits;
    const std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    const std::size_t padding = width > length ? width - length : 0;
    const bool zeroPadding = d.zeroPad && !d.leftAlign && d.precision < 0;

    char* at = out;
    if (padding != 0 && !d.leftAlign && !zeroPadding) at = std::fill_n(at, padding, ' ');
    at = std::copy(prefix, prefix + prefixLength, at);
    if (padding != 0 && zeroPadding) at = std::fill_n(at, padding, '0');
    at = std::fill_n(at, leadingZeros, '0');
    while (digits > 0) *at++ = reversed[--digits];
    if (padding != 0 && d.leftAlign) at = std::fill_n(at, padding, ' ');
    return static_cast<std::size_t>(at - out);
}

class Output {
public:
    explicit Output(char* out) : out_(out) { out_[0] = 0; }

    void append(const char* text, std::size_t count) {
        count = std::min(count, outputLimit - used_);
        std::memcpy(out_ + used_, text, count);
        used_ += count;
        out_[used_] = 0;
    }

    // snprintf writes only what it produces, so `out` needs room only for the
    // text that comes out, never for the whole limit.
    template <typename Value>
    void format(const char* spec, Value value) {
        int produced = std::snprintf(out_ + used_, outputLimit + 1 - used_, spec, value);
        if (produced > 0) used_ = std::min(used_ + static_cast<std::size_t>(produced), outputLimit);
        out_[used_] = 0;
    }

    bool full() const { return used_ == outputLimit; }
    int length() const { return static_cast<int>(used_); }

private:
    char* out_;
    std::size_t used_ = 0;
};

void formatArgument(const Directive& d, std::va_list& arguments, Output& output) {
    char spec[32];
    switch (d.conversion) {
        case 'd':
        case 'i': {
            const int argument = va_arg(arguments, int);
            const int value = d.length == 'h' ? static_cast<short>(argument) : argument;
            // The magnitude of the most negative value too, without overflow.
            const std::uint32_t magnitude =
                value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
            char text[kIntegerTextBytes];
            output.append(text, formatInteger(d, value < 0, magnitude, text));
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const auto argument = va_arg(arguments, unsigned);
            const std::uint32_t value = d.length == 'h' ? static_cast<unsigned short>(argument) : argument;
            char text[kIntegerTextBytes];
            output.append(text, formatInteger(d, false, value, text));
            break;
        }
        case 'c': {
            char text[2] = {static_cast<char>(va_arg(arguments, int)), 0};
            Directive asText = d;  // a one-character text: only '-' and the width apply
            asText.precision = -1;
            buildTextFormat(asText, spec);
            output.format(spec, static_cast<const char*>(text));
            break;
        }
        default: {
            const char* text = va_arg(arguments, const char*);
            buildTextFormat(d, spec);
            output.format(spec, text != nullptr ? text : "(null)");
            break;
        }
    }
}

}  // namespace

extern "C" {

int wsprintfA(LPSTR out, LPCSTR format, ...) {
    if (out == nullptr) return 0;
    Output output(out);
    if (format == nullptr) return 0;
    std::va_list arguments;
    va_start(arguments, format);
    const char* at = format;
    while (*at != 0 && !output.full()) {
        const char* percent = std::strchr(at, '%');
        std::size_t literal = percent == nullptr ? std::strlen(at) : static_cast<std::size_t>(percent - at);
        output.append(at, literal);
        at += literal;
        if (*at == 0) break;
        if (at[1] == '%') {
            output.append("%", 1);
            at += 2;
            continue;
        }
        std::optional<Directive> directive = parseDirective(at + 1);
        if (!directive) {
            output.append("%", 1);  // not a conversion: the text follows as it stands
            ++at;
            continue;
        }
        formatArgument(*directive, arguments, output);
        at += 1 + directive->textLength;
    }
    va_end(arguments);
    return output.length();
}

}  // extern "C"
