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
// Each directive is formatted by snprintf with a format assembled from the
// parsed directive, without its length modifier: the argument is read with
// the type that the directive names and, for h, cut to 16 bits first.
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

// The snprintf format of a directive: "%", its flags, width and precision
// and the conversion, without a length modifier. '#' is kept only where
// it means something (hexadecimal); texts take only '-', the width and the
// precision. Width and precision are at most numberLimit, so it fits.
void buildFormat(const Directive& d, char (&format)[32]) {
    const bool text = d.conversion == 's';
    const bool hexadecimal = d.conversion == 'x' || d.conversion == 'X';
    std::snprintf(format, sizeof format, "%%%s%s%s", d.leftAlign ? "-" : "", d.zeroPad && !text ? "0" : "",
                  d.alternate && hexadecimal ? "#" : "");
    std::size_t used = std::strlen(format);
    if (d.width >= 0) used += static_cast<std::size_t>(std::snprintf(format + used, sizeof format - used, "%d", d.width));
    if (d.precision >= 0) {
        used += static_cast<std::size_t>(std::snprintf(format + used, sizeof format - used, ".%d", d.precision));
    }
    std::snprintf(format + used, sizeof format - used, "%c", d.conversion);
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
    char format[32];
    switch (d.conversion) {
        case 'd':
        case 'i': {
            const int argument = va_arg(arguments, int);
            buildFormat(d, format);
            output.format(format, d.length == 'h' ? static_cast<short>(argument) : argument);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            const auto argument = va_arg(arguments, unsigned);
            buildFormat(d, format);
            output.format(format, d.length == 'h' ? static_cast<unsigned short>(argument) : argument);
            break;
        }
        case 'c': {
            // A one-character text: only '-' and the width apply.
            const char text[2] = {static_cast<char>(va_arg(arguments, int)), 0};
            Directive asText = d;
            asText.conversion = 's';
            asText.precision = -1;
            buildFormat(asText, format);
            output.format(format, static_cast<const char*>(text));
            break;
        }
        default: {
            const char* text = va_arg(arguments, const char*);
            buildFormat(d, format);
            output.format(format, text != nullptr ? text : "(null)");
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
