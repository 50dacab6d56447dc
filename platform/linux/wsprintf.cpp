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
// Each conversion is formatted by snprintf with a format assembled from the
// parsed directive, so that the argument is always read with the type that
// the directive names.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

#include "platform/win32.h"

namespace {

constexpr std::size_t outputLimit = 1024;
constexpr int numberLimit = static_cast<int>(outputLimit) + 1;  // larger values change nothing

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

// The snprintf format of a directive, for an argument of `conversion`:
// "%", the flags, the width, the precision and the conversion. Assembled by
// hand: formatting it with snprintf cost more than the conversion itself.
// Width and precision are at most numberLimit, so the format fits.
void buildFormat(const Directive& d, char conversion, char (&format)[32]) {
    const bool numeric = conversion != 's';
    const bool hexadecimal = conversion == 'x' || conversion == 'X';
    char* at = format;
    *at++ = '%';
    if (d.leftAlign) *at++ = '-';
    if (numeric && d.zeroPad) *at++ = '0';
    if (hexadecimal && d.alternate) *at++ = '#';
    if (d.width >= 0) at = appendDecimal(at, d.width);
    if (d.precision >= 0) {
        *at++ = '.';
        at = appendDecimal(at, d.precision);
    }
    *at++ = conversion;
    *at = 0;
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
            int value = va_arg(arguments, int);
            buildFormat(d, 'd', spec);
            output.format(spec, d.length == 'h' ? static_cast<short>(value) : value);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            auto value = va_arg(arguments, unsigned);
            buildFormat(d, d.conversion, spec);
            output.format(spec, d.length == 'h' ? static_cast<unsigned short>(value) : value);
            break;
        }
        case 'c': {
            char text[2] = {static_cast<char>(va_arg(arguments, int)), 0};
            Directive asText = d;  // a one-character text: only '-' and the width apply
            asText.zeroPad = false;
            asText.alternate = false;
            asText.precision = -1;
            buildFormat(asText, 's', spec);
            output.format(spec, static_cast<const char*>(text));
            break;
        }
        default: {
            const char* text = va_arg(arguments, const char*);
            buildFormat(d, 's', spec);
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
