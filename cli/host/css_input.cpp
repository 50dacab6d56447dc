#include "cli/host/css_input.h"

#include <algorithm>
#include <variant>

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
    if (mark.empty()) return bytes;
    return markedCopy(mark, bytes);
}

// What made an import fail, as far as the text shows; empty when it shows
// nothing more than the code's meaning says.
std::string importCause(unsigned code, ConstBytes text) {
    const std::variant<CssText, UnreadableText> read = cssTextOf(text);
    if (const auto* why = std::get_if<UnreadableText>(&read)) {
        if (code != 1 || *why == UnreadableText::Empty) return "";
        if (!looksLikeUtf16WithoutMark(text)) return unreadableTextMeaning(*why);
        return unreadableTextMeaning(*why) +
               " (the text looks like UTF-16 without a byte-order mark, which --encoding auto reads)";
    }
    if (const auto cut = cutShortOf(std::get<CssText>(read))) {
        return "at " + std::to_string(cut->where.line) + ":" + std::to_string(cut->where.column) + " a " +
               cut->terminator + " ends the text, and " + unreadText(*cut, text);
    }
    return "";
}

}  // namespace

CssInput cssInputOf(Bytes bytes, CssEncoding encoding) {
    const InputReading reading = readingOf(bytes, encoding);
    return CssInput{withMark(reading.mark, std::move(bytes)), reading.form};
}

CssInput readCssInput(const std::string& path, CssEncoding encoding) {
    return cssInputOf(readInput(path, kImportSpareBytes), encoding);
}

ImportedBlock importCssInput(const std::string& path, CssEncoding encoding) {
    std::optional<CssInput> marked;
    {
        const MappedInput mapped(path, kImportSpareBytes);
        if (mapped) {
            const ConstBytes text(mapped.data(), mapped.size());
            const InputReading reading = readingOf(text, encoding);
            if (reading.mark.empty()) {
                return namingImportCause(text, [&] { return importTerminatedCss(mapped.data(), mapped.size()); });
            }
            // The copy behind its mark is imported once the file is unmapped.
            marked = CssInput{markedCopy(reading.mark, text), reading.form};
        }
    }
    return importCssInput(marked ? std::move(*marked) : readCssInput(path, encoding));
}

ImportedBlock importCssInput(CssInput input) {
    Bytes& text = input.bytes;
    const std::size_t size = text.size();
    text.insert(text.end(), kImportSpareBytes, 0);
    return namingImportCause(ConstBytes(text.data(), size), [&] { return importTerminatedCss(text.data(), size); });
}

std::optional<CutShort> cutShortOf(const CssText& text) {
    if (text.unreadBytes == 0) return std::nullopt;
    const LineIndex lines(text.narrow);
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
    if (failure.direction() != Direction::Import) throw failure;
    const std::string cause = importCause(failure.code(), text);
    if (cause.empty()) throw failure;
    failConversion(Direction::Import, failure.code(), cause);
}

}  // namespace cssfilter::cli
