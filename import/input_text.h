// The caller's CSS text as one zero-terminated narrow text in the system's
// ANSI code page.
//
// A text that starts with a UTF-16 byte-order mark (bytes FF FE for little-
// endian, FE FF for big-endian) is converted, one byte per unit. A narrow
// text that starts with the UTF-8 byte-order mark (EF BB BF) is UTF-8: it
// is read into UTF-16 (an ill-formed sequence becomes U+FFFD) and converted
// from there as a UTF-16 text is. Any other text is narrow already and is
// used in place. The caller's bytes are only
// read, never changed: a big-endian text is swapped in a copy.
#pragma once

#include <memory>
#include <utility>

namespace cssfilter {

// The narrow text the importer reads: the caller's text itself, or a
// converted copy that this object owns (the text stays where it is when the
// object moves).
class InputText {
public:
    InputText() = default;
    // The caller's own text, used in place.
    static InputText inPlace(const char* text) { return InputText(text, nullptr); }
    // A converted text, zero-terminated, owned from now on.
    static InputText converted(std::unique_ptr<char[]> text) {
        const char* const start = text.get();
        return InputText(start, std::move(text));
    }

    const char* text() const { return text_; }
    bool isConverted() const { return converted_ != nullptr; }

private:
    InputText(const char* text, std::unique_ptr<char[]> converted)
        : text_(text), converted_(std::move(converted)) {}

    const char* text_ = nullptr;
    std::unique_ptr<char[]> converted_;
};

// The text to read from `text`. FilterError 1 for a null or empty text, a
// narrow text that cannot be read up to its zero byte, and a UTF-16 or
// UTF-8 text that cannot be converted.
InputText acquireInputText(const char* text);

}  // namespace cssfilter
