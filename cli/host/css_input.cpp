/*
 * Lays out a CSS text for the import, with its byte-order mark in front and zeros behind, and
 * explains a failed import from those same bytes. readingOf chooses the mark. Both importCssInput
 * overloads call importTerminatedCss inside namingImportCause, which passes a ConversionFailure to
 * failWithCause; that raises it again, with the text from importCause added if there is any.
 */
#include "cli/host/css_input.h"

#include <algorithm>
#include <variant>

#include "cli/host/general_failure.h"
#include "cli/host/plain_text.h"

namespace cssfilter::cli {
namespace {

// The text behind `mark`, in one copy with room for the import's zeros.
Bytes markedCopy(std::string_view mark, ConstBytes text) {
    Bytes marked;
    marked.reserve(mark.size() + text.size() + kImportSpareBytes);
    marked.insert(marked.end(), mark.begin(), mark.end());
    marked.insert(marked.end(), text.begin(), text.end());
    return marked;
}

Bytes withMark(std::string_view mark, Bytes bytes) {
    // Without a mark the buffer is handed on as it is; only a mark in front costs a copy.
    if (mark.empty()) return bytes;
    return markedCopy(mark, bytes);
}

std::string cutShortText(const CssText& read, ConstBytes text) {
    const auto cut = cutShortOf(read);
    if (!cut) return "";
    return "at " + std::to_string(cut->where.line) + ":" + std::to_string(cut->where.column) + " a " +
           cut->terminator + " ends the text, and " + unreadText(*cut, text);
}

// What made an import fail, as far as the text (and for 9, whether an
// allocation failed) shows; empty when it shows nothing more than the
// code's meaning says.
std::string importCause(const ConversionFailure& failure, ConstBytes text) {
    constexpr unsigned kGeneralFailure = 9;
    const unsigned code = failure.code();
    // Tested before the text is looked at, since no text can show a failed allocation;
    // generalFailureOf below is therefore told false.
    if (code == kGeneralFailure && failure.allocationFailed()) {
        return generalFailureMeaning(GeneralFailure::OutOfMemory);
    }
    const std::variant<CssText, UnreadableText> read = cssTextOf(text);
    if (const auto* why = std::get_if<UnreadableText>(&read)) {
        // An unreadable text explains code 1 alone, and for an empty one the code's own meaning
        // already says so.
        if (code != 1 || *why == UnreadableText::Empty) return "";
        if (!looksLikeUtf16WithoutMark(text)) return unreadableTextMeaning(*why);
        return unreadableTextMeaning(*why) +
               " (the text looks like UTF-16 without a byte-order mark, which --encoding auto reads)";
    }
    const CssText& readable = std::get<CssText>(read);
    const std::string cut = cutShortText(readable, text);
    if (code != kGeneralFailure) return cut;
    const std::string cause = generalFailureMeaning(generalFailureOf(readable, false));
    // For error 9 the general cause comes first and the early end of the text, if there is one,
    // after it.
    return cut.empty() ? cause : cause + ": " + cut;
}

}  // namespace

CssInput cssInputOf(Bytes bytes, CssEncoding encoding) {
    // Worked out while `bytes` still holds the text, which the next line moves away.
    const InputReading reading = readingOf(bytes, encoding);
    return CssInput{withMark(reading.mark, std::move(bytes)), reading.form};
}

CssInput readCssInput(const std::string& path, CssEncoding encoding) {
    return cssInputOf(readInput(path, kImportSpareBytes), encoding);
}

ImportedBlock importCssInput(const std::string& path, CssEncoding encoding) {
    // The file is read once, behind room for the longest mark; the mark
    // goes into that room and the zeros behind the text, so the text is
    // handed to the filter where it was read.
    constexpr std::size_t kLongestMark = 3;
    Bytes buffer = readInput(path, kImportSpareBytes, kLongestMark);
    const ConstBytes file = ConstBytes(buffer).subspan(kLongestMark);
    const std::string_view mark = readingOf(file, encoding).mark;
    // The mark ends exactly where the file's bytes begin. For a 10-byte file a three-byte mark
    // gives start 0 and size 13, a two-byte mark 1 and 12, no mark 3 and 10.
    const std::size_t start = kLongestMark - mark.size();
    std::copy(mark.begin(), mark.end(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
    // Taken before the zeros are added, so that they count neither as text for the import nor as
    // unread bytes in a cause.
    const std::size_t size = buffer.size() - start;
    buffer.insert(buffer.end(), kImportSpareBytes, 0);
    // Appending may move the buffer, so the pointer is taken only after the insert; `file` is not
    // used past that point.
    const std::uint8_t* text = buffer.data() + start;
    return namingImportCause(ConstBytes(text, size), [&] { return importTerminatedCss(text, size); });
}

ImportedBlock importCssInput(CssInput input) {
    Bytes& text = input.bytes;
    // The size without the zeros, as in the overload above.
    const std::size_t size = text.size();
    text.insert(text.end(), kImportSpareBytes, 0);
    return namingImportCause(ConstBytes(text.data(), size), [&] { return importTerminatedCss(text.data(), size); });
}

std::optional<CutShort> cutShortOf(const CssText& text) {
    if (text.unreadBytes == 0) return std::nullopt;
    const LineIndex lines(text.narrow);
    // The narrow text stops just before the terminator, so its end is the position where the zero
    // stood.
    return CutShort{lines.at(text.narrow.size()), text.fromUtf16 ? "zero unit" : "zero byte", text.unreadBytes};
}

std::string unreadText(const CutShort& cut, ConstBytes text) {
    const std::string unread = cut.unreadBytes == 1
                                   ? "the byte after it is not read"
                                   : "the " + plural(cut.unreadBytes, "byte", "bytes") + " after it are not read";
    if (!looksLikeUtf16WithoutMark(text)) return unread;
    return unread + " (the text looks like UTF-16 without a byte-order mark, which --encoding auto reads)";
}

void failWithCause(const ConversionFailure& failure, ConstBytes text) {
    // Causes are worked out for imports only; an export's failure goes on with its message
    // unchanged.
    if (failure.direction() != Direction::Import) throw failure;
    const std::string cause = importCause(failure, text);
    if (cause.empty()) throw failure;
    // The new failure keeps the code, and with it the exit status, while its allocationFailed
    // takes the default, false.
    failConversion(Direction::Import, failure.code(), cause);
}

}  // namespace cssfilter::cli
