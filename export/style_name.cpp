#include "export/style_name.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "base/filter_error.h"
#include "hostdata/style_record.h"

namespace cssfilter {
namespace {

constexpr WCHAR asciiLower(WCHAR unit) {
    return (unit >= u'A' && unit <= u'Z') ? static_cast<WCHAR>(unit + (u'a' - u'A')) : unit;
}

constexpr WCHAR asciiUpper(WCHAR unit) {
    return (unit >= u'a' && unit <= u'z') ? static_cast<WCHAR>(unit - (u'a' - u'A')) : unit;
}

// Whether the name, read up to its zero unit (or the end of the span),
// equals the ASCII text `expected` after `fold` of each unit. The wide
// lower-case mapping sends no other character to b, o, d or y, so ASCII
// folding is all the "body" test needs.
template <typename Fold>
bool zeroTerminatedNameIs(ConstBytes recordOnward, std::string_view expected, Fold fold) {
    for (std::size_t i = 0;; ++i) {
        const auto unit = tryReadLE<std::uint16_t>(recordOnward, StyleRecord::kName + 2 * i);
        if (!unit || *unit == 0) return i == expected.size();
        if (i == expected.size() || fold(static_cast<WCHAR>(*unit)) != static_cast<WCHAR>(expected[i])) {
            return false;
        }
    }
}

// The system's ANSI text for `name`; characters the code page lacks become
// its default character. The room is asked for first, so that code pages
// with several bytes per character lose nothing.
std::string toAnsi(const WideText& name) {
    if (name.empty() || name.size() > static_cast<std::size_t>(INT_MAX) / 4) return {};
    const int units = static_cast<int>(name.size());
    // Room for any code page's bytes of these units at once; the room is
    // asked for only if that ever falls short.
    std::string converted(4 * name.size(), '\0');
    const int direct = WideCharToMultiByte(CP_ACP, 0, name.data(), units, converted.data(),
                                           static_cast<int>(converted.size()), nullptr, nullptr);
    if (direct > 0) {
        converted.resize(static_cast<std::size_t>(direct));
        return converted;
    }
    const int needed = WideCharToMultiByte(CP_ACP, 0, name.data(), units, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string text(static_cast<std::size_t>(needed), '\0');
    const int written = WideCharToMultiByte(CP_ACP, 0, name.data(), units, text.data(), needed, nullptr, nullptr);
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return text;
}

constexpr bool cannotStandInSelector(char c) {
    return c == '#' || c == '{' || c == '}' || c == '/' || c == '@' || c == '\\';
}

}  // namespace

WideText readStyleName(ConstBytes recordOnward) {
    const std::size_t units = readU16(recordOnward, StyleRecord::kNameBytes) / 2;
    const std::size_t there = (recordOnward.size() - StyleRecord::kName) / 2;
    WideText name;
    name.reserve(std::min(units, there));
    for (std::size_t i = 0; i < units; ++i) {
        // A name that runs past the last record before its zero unit or its
        // nameBytes has no end in the host data.
        const auto unit = tryReadLE<std::uint16_t>(recordOnward, StyleRecord::kName + 2 * i);
        if (!unit) raise(FilterError::BadInput);
        if (*unit == 0) break;
        name.push_back(static_cast<WCHAR>(*unit));
    }
    return name;
}

std::string styleSelectorText(ConstBytes recordOnward) {
    std::string text = toAnsi(readStyleName(recordOnward));
    for (char& c : text) {
        if (cannotStandInSelector(c)) raise(FilterError::StyleNameNotSelector);
        if (c == ' ') c = '_';
    }
    return text;
}

std::optional<char> characterRefusedInSelector(ConstBytes recordOnward) {
    const std::string text = toAnsi(readStyleName(recordOnward));
    const auto refused = std::find_if(text.begin(), text.end(), cannotStandInSelector);
    if (refused == text.end()) return std::nullopt;
    return *refused;
}

bool isBodyStyle(ConstBytes recordOnward) {
    constexpr std::string_view body = "body";
    if (readU16(recordOnward, StyleRecord::kNameBytes) != 2 * (body.size() + 1)) return false;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const auto unit = tryReadLE<std::uint16_t>(recordOnward, StyleRecord::kName + 2 * i);
        if (!unit || asciiLower(static_cast<WCHAR>(*unit)) != static_cast<WCHAR>(body[i])) return false;
    }
    return true;
}

bool isNamedBody(ConstBytes recordOnward) { return zeroTerminatedNameIs(recordOnward, "body", asciiLower); }

bool isNamedNormal(ConstBytes recordOnward) { return zeroTerminatedNameIs(recordOnward, "[NORMAL]", asciiUpper); }

}  // namespace cssfilter
