#include "cli/commands/lowered_css.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "cli/host/output_encoding.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::cli {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string_view viewOf(const Bytes& bytes, std::size_t from) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    text = text.substr(std::min(from, text.size()));
    return text.substr(0, text.find('\0'));
}

std::string utf8OfUtf16(const Bytes& bytes, bool bigEndian) {
    Bytes units(bytes.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, bytes.size())), bytes.end());
    if (bigEndian)
        for (std::size_t i = 0; i + 1 < units.size(); i += 2) std::swap(units[i], units[i + 1]);
    return hostblock::utf16ToUtf8(ConstBytes(units.data(), units.size()), 0, units.size() / 2);
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string utf8TextOf(const CssInput& input) {
    switch (input.form) {
    case TextForm::Utf8: return std::string(viewOf(input.bytes, kUtf8Mark.size()));
    case TextForm::Utf16LittleEndian: return utf8OfUtf16(input.bytes, false);
    case TextForm::Utf16BigEndian: return utf8OfUtf16(input.bytes, true);
    case TextForm::Narrow: break;
    }
    return utf8OfAnsi(viewOf(input.bytes, 0));
}

CssInput filterInputOfUtf8(const std::string& utf8) {
    CssInput input{Bytes(utf8.begin(), utf8.end()), TextForm::Narrow};
    if (!isAscii(utf8)) {
        input.bytes.insert(input.bytes.begin(), kUtf8Mark.begin(), kUtf8Mark.end());
        input.form = TextForm::Utf8;
    }
    return input;
}

LoweredCss lowerCssInput(const CssInput& original, const LowerOptions& options, DroppedPieces dropped) {
    const std::string utf8 = utf8TextOf(original);
    lower::LoweringOptions lowering = loweringOptionsOf(options);
    lowering.listsDropped = dropped == DroppedPieces::Listed;
    lower::LoweringResult lowered = lower::lowerStyleSheet(utf8, lowering);
    CssInput input = filterInputOfUtf8(lowered.css);
    return LoweredCss{std::move(input), std::move(lowered)};
}

CssInput readCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options) {
    CssInput original = readCssInput(path, encoding);
    if (!options.enabled) return original;
    return lowerCssInput(original, options, DroppedPieces::Unlisted).input;
}

ImportedBlock importCssInputFor(const std::string& path, CssEncoding encoding, const LowerOptions& options) {
    if (!options.enabled) return importCssInput(path, encoding);
    return importCssInput(readCssInputFor(path, encoding, options));
}

}  // namespace cssfilter::cli
