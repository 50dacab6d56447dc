/*
 * Turns a CSS file's bytes into UTF-8 text, runs the lowering on it and packs the lowered text as
 * input for the filter. readingOf settles how the bytes are read, utf8TextOf yields a view of them
 * or of a converted string, and lowerUtf8 works on that view, so the viewed memory has to live
 * until it returns. readCssInputFor and importCssInputFor take this path only when
 * `options.enabled` is set; otherwise they go straight to the plain reading and import.
 */
#include "cli/commands/lowered_css.h"

#include <algorithm>
#include <utility>

#include "base/ascii_prefix.h"
#include "cli/host/file_io.h"
#include "cli/host/output_encoding.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view viewOf(ConstBytes bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Without a zero byte find gives npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

// The bytes of `file` after the byte-order mark of `reading.form`: where
// the command puts the mark in front, all of them.
ConstBytes afterMark(ConstBytes file, const InputReading& reading) {
    // The form's mark length less what `reading.mark` would add is what already stands in the
    // file. For UTF-8 with an empty `reading.mark` that is 3 - 0 = 3 bytes to skip, with the
    // three-byte mark 3 - 3 = 0. The two min calls keep the unsigned subtraction from wrapping and
    // the subspan inside a short file.
    const std::size_t markLength = reading.form == TextForm::Utf8 ? kUtf8Mark.size() : isUtf16(reading.form) ? 2 : 0;
    const std::size_t inFile = markLength - std::min(markLength, reading.mark.size());
    return file.subspan(std::min(inFile, file.size()));
}

std::string utf8OfUtf16(ConstBytes text, bool bigEndian) {
    Bytes units(text.begin(), text.end());
    // Little-endian text goes to utf16ToUtf8 unchanged, so big-endian pairs are swapped first. A
    // trailing odd byte is neither swapped nor counted: 5 bytes make 2 units.
    if (bigEndian)
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
    return hostblock::utf16ToUtf8(ConstBytes(units.data(), units.size()), 0, units.size() / 2);
}

bool isAscii(std::string_view text) { return asciiPrefixLength(text) == text.size(); }

lower::LoweringResult lowerUtf8(std::string_view utf8, const LowerOptions& options, DroppedPieces dropped) {
    lower::LoweringOptions lowering = loweringOptionsOf(options);
    lowering.listsDropped = dropped == DroppedPieces::Listed;
    return lower::lowerStyleSheet(utf8, lowering);
}

}  // namespace

std::string_view utf8TextOf(ConstBytes file, const InputReading& reading, std::string& converted) {
    const ConstBytes text = afterMark(file, reading);
    switch (reading.form) {
    case TextForm::Utf8: return viewOf(text);
    case TextForm::Utf16LittleEndian: converted = utf8OfUtf16(text, false); return converted;
    case TextForm::Utf16BigEndian: converted = utf8OfUtf16(text, true); return converted;
    case TextForm::Narrow: break;
    }
    const std::string_view ansi = viewOf(text);
    // ASCII bytes are the same in Windows-1252 and UTF-8, so the view into the file serves without
    // a conversion.
    if (isAscii(ansi)) return ansi;
    converted = utf8OfAnsi(ansi);
    return converted;
}

CssInput filterInputOfUtf8(std::string_view utf8) {
    const bool ascii = isAscii(utf8);
    // Unmarked narrow text would be read in the ANSI code page, where the two UTF-8 bytes of one
    // accented letter become two characters.
    const std::string_view mark = ascii ? std::string_view() : kUtf8Mark;
    CssInput input{Bytes(), ascii ? TextForm::Narrow : TextForm::Utf8};
    input.bytes.reserve(mark.size() + utf8.size() + kImportSpareBytes);
    input.bytes.insert(input.bytes.end(), mark.begin(), mark.end());
    input.bytes.insert(input.bytes.end(), utf8.begin(), utf8.end());
    return input;
}

lower::LoweringResult lowerCssFile(const std::string& path, CssEncoding encoding, const LowerOptions& options,
                                   DroppedPieces dropped) {
    const InputText file = readInputText(path);
    // Declared here, like `file`, because the view passed to lowerUtf8 may point into either of
    // them.
    std::string converted;
    const ConstBytes bytes = file.bytes();
    return lowerUtf8(utf8TextOf(bytes, readingOf(bytes, encoding), converted), options, dropped);
}

LoweredCss lowerCssFileForFilter(const std::string& path, CssEncoding encoding, const LowerOptions& options,
                                 DroppedPieces dropped) {
    lower::LoweringResult lowering = lowerCssFile(path, encoding, options, dropped);
    // This copies the lowered text, so it has to come before the string is emptied below.
    CssInput input = filterInputOfUtf8(lowering.css);
    // Handed on as `input`: its memory is given back before the import.
    std::string().swap(lowering.css);
    return LoweredCss{std::move(input), std::move(lowering)};
}

CssInput readCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options) {
    if (!options.enabled) return readCssInput(path, encoding);
    return lowerCssFileForFilter(path, encoding, options, DroppedPieces::Unlisted).input;
}

ImportedBlock importCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options) {
    if (!options.enabled) return importCssInput(path, encoding);
    return importCssInput(readCssInputFor(path, encoding, options));
}

}  // namespace cssfilter::cli
