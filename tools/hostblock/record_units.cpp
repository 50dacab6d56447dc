/*
 * Turns raw integers of style and frame records into short texts. The functions keep no state and
 * can be called in any order; lengths go through pointsText, and masks and flag sets through
 * bitNames. Unknown kinds, list types and vertical alignments keep their number in the text, and
 * bitNames prints bits without a name in hexadecimal, so unexpected values stay visible in a dump.
 */
#include "tools/hostblock/record_units.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "hostdata/frame_record.h"
#include "hostdata/style_record.h"
#include "tools/hostblock/text_encoding.h"

namespace cssfilter::hostblock {
namespace {

namespace Rec = StyleRecord;

// One entry of a table for bitNames; the order of the entries is the order of the names in the
// output.
struct BitName {
    std::uint32_t bit;
    const char* name;
};

// The names of the set bits, blank-separated, then any unnamed rest in hex.
std::string bitNames(std::uint32_t value, std::initializer_list<BitName> names) {
    std::string out;
    // Collects what no entry names. With names for bits 1 and 2 only, 0x13 gives both names and
    // then 0x00000010.
    std::uint32_t rest = value;
    for (const BitName& b : names) {
        if ((value & b.bit) == 0) continue;
        if (!out.empty()) out += ' ';
        out += b.name;
        rest &= ~b.bit;
    }
    if (rest != 0) {
        if (!out.empty()) out += ' ';
        out += hex32(rest);
    }
    return out;
}

}  // namespace

std::string pointsText(std::int64_t twips) {
    const bool negative = twips < 0;
    // Negated as an unsigned number, because the smallest int64_t has no positive counterpart. The
    // sign is kept apart, as -10 twips would otherwise lose it in the division; they give
    // "-0.5pt".
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(twips) : static_cast<std::uint64_t>(twips);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 20);
    // A twip is a twentieth of a point, or 5 hundredths, so two decimals are exact and no floating
    // point is needed. 241 leaves 1 and gives "12.05pt"; 250 leaves 10, and its trailing zero is
    // dropped for "12.5pt".
    const std::uint64_t hundredths = (magnitude % 20) * 5;
    if (hundredths != 0) {
        out += '.';
        out += static_cast<char>('0' + hundredths / 10);
        if (hundredths % 10 != 0) out += static_cast<char>('0' + hundredths % 10);
    }
    return out + "pt";
}

std::string hex32(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

// The parameter hides the function bitNames here; it takes a finished text, such as the result of
// charMaskText.
std::string maskText(std::uint32_t mask, const std::string& bitNames) {
    return bitNames.empty() ? hex32(mask) : hex32(mask) + " " + bitNames;
}

std::string hex16(std::uint16_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

std::string colorText(std::uint32_t c) {
    // With a clear top byte the lowest byte is red and the third is blue, so the bytes are printed
    // in reverse: 0x000080FF becomes "#FF8000".
    if ((c >> 24) == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(c & 0xFF),
                      static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
        return text;
    }
    // The hexadecimal value stays in the text so that markers sharing the word "none" can be told
    // apart.
    if (c == Rec::kNoTextColor || c == Rec::kNoBackColor || c == Rec::kNoBackColorAlt) {
        return "none (" + hex32(c) + ")";
    }
    return hex32(c) + " (not a color)";
}

std::string kindText(std::uint16_t kind) {
    switch (kind) {
        case Rec::KindNeither: return "neither";
        case Rec::KindParagraph: return "paragraph";
        case Rec::KindCharacter: return "character";
        default: return "unknown kind " + std::to_string(kind);
    }
}

// The stored size is negative, so the sign is flipped: -240 gives "12pt". Widening first keeps the
// negation in range even for -32768. A positive stored value shows up as negative points.
std::string fontSizeText(std::int16_t negativeTwips) { return pointsText(-static_cast<std::int64_t>(negativeTwips)); }

std::string fontWeightText(std::uint16_t weight) {
    if (weight == 400) return "400 (normal)";
    if (weight == 700) return "700 (bold)";
    return std::to_string(weight);
}

// Anything but 0 counts as yes, and an unusual value is shown along with it: 255 gives "yes
// (255)".
std::string yesNoText(std::uint8_t value) {
    if (value == 0) return "no";
    if (value == 1) return "yes";
    return "yes (" + std::to_string(value) + ")";
}

std::string alignmentText(std::uint16_t paraFlags) {
    // The alignment bits are compared together as one code, not bit by bit; a pattern without a
    // case of its own reads as left.
    switch (paraFlags & Rec::ParaFlags::AlignmentBits) {
        case Rec::ParaFlags::AlignRight: return "right";
        case Rec::ParaFlags::AlignCenter: return "center";
        case Rec::ParaFlags::AlignJustify: return "justify";
        default: return "left";
    }
}

std::string keepBreakText(std::uint16_t paraFlags) {
    namespace F = Rec::ParaFlags;
    // Masked first, because bitNames would print the bits that belong to other settings as a
    // hexadecimal rest.
    const std::string names = bitNames(paraFlags & F::KeepBreakBits,
                                       {{F::KeepTogether, "keep-together"},
                                        {F::KeepWithNext, "keep-with-next"},
                                        {F::BreakBefore, "page-break-before"},
                                        {F::WidowOrphan2, "widow-orphan-2"},
                                        {F::WidowOrphan3, "widow-orphan-3"},
                                        {F::WidowOrphanMore, "widow-orphan-more"}});
    return names.empty() ? "none" : names;
}

std::string lineSpacingText(std::uint16_t lineSpacing) {
    // The low 15 bits hold the number, and the flag decides its unit: 240 reads "exactly 12pt"
    // with the flag, while 150 without it reads "150%". Both 0 and 100 count as single spacing,
    // with the stored number shown.
    const std::uint16_t value = lineSpacing & 0x7FFF;
    if (lineSpacing & Rec::kLineSpacingExact) return "exactly " + pointsText(value);
    if (value == 0 || value == 100) return "single (" + std::to_string(value) + ")";
    return std::to_string(value) + "%";
}

std::string borderFlagsText(std::uint16_t borderFlags) {
    namespace B = Rec::BorderFlags;
    // Tested before the names are collected, since this bit alone means no border; bitNames would
    // show it as just "colors-valid". Next to other bits it is listed like them.
    if (borderFlags == B::ColorsValid) return "no border (0x0200)";
    const std::string names = bitNames(borderFlags, {{B::Left, "left"},
                                                     {B::Right, "right"},
                                                     {B::Top, "top"},
                                                     {B::Bottom, "bottom"},
                                                     {B::Single, "single"},
                                                     {B::Double, "double"},
                                                     {B::ColorsValid, "colors-valid"}});
    return names.empty() ? "none" : names;
}

std::string listTypeText(std::uint16_t listType) {
    // The numbers are part of the literals, so a change to one of these constants needs its text
    // changed too.
    switch (listType) {
        case Rec::ListNone: return "1 (no numbering)";
        case Rec::ListBullet: return "2 (bullet)";
        case Rec::ListDecimal: return "3 (decimal)";
        case Rec::ListLowerAlpha: return "4 (lower-alpha)";
        case Rec::ListUpperAlpha: return "5 (upper-alpha)";
        case Rec::ListUpperRoman: return "6 (upper-roman)";
        case Rec::ListLowerRoman: return "7 (lower-roman)";
        default: return std::to_string(listType) + " (unknown)";
    }
}

std::string bulletCharText(std::uint16_t unit) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(unit));
    std::string out = code;
    // The character itself is added only if it can be shown: control characters (below 0x20, and
    // 0x7F to 0x9F) and surrogates, which are no characters on their own, stay as a code. 0x2022
    // gives "U+2022" and the bullet; 0x0007 gives only "U+0007".
    if (unit >= 0x20 && (unit < 0xD800 || unit > 0xDFFF) && unit != 0x7F && (unit < 0x80 || unit >= 0xA0)) {
        out += ' ';
        appendUtf8(out, unit);
    }
    return out;
}

// Apart from faceName, the names are the keys of the decoder's fieldTexts table, so a mask bit can
// be matched with its field line. An empty mask gives an empty text, which maskText relies on.
std::string charMaskText(std::uint32_t mask) {
    namespace M = Rec::CharMask;
    return bitNames(mask, {{M::Face, "faceName"},
                           {M::Size, "fontSize"},
                           {M::Weight, "fontWeight"},
                           {M::Italic, "italic"},
                           {M::Underline, "underline"},
                           {M::StrikeOut, "strikeOut"},
                           {M::TextColor, "textColor"},
                           {M::BackColor, "backColor"}});
}

// The names match the field names except for alignment and keepBreakFlags: these two bits mark
// separate parts of the one paraFlags field.
std::string paraMaskText(std::uint32_t mask) {
    namespace M = Rec::ParaMask;
    return bitNames(mask, {{M::Alignment, "alignment"},
                           {M::LeftIndent, "leftIndent"},
                           {M::RightIndent, "rightIndent"},
                           {M::FirstIndent, "firstIndent"},
                           {M::SpaceBefore, "spaceBefore"},
                           {M::SpaceAfter, "spaceAfter"},
                           {M::LineSpacing, "lineSpacing"},
                           {M::BorderFlags, "borderFlags"},
                           {M::BorderWidth, "borderWidth"},
                           {M::BorderSpace, "borderSpace"},
                           {M::ListType, "listType"},
                           {M::ListStart, "listStart"},
                           {M::ListField217, "listField217"},
                           {M::ListField221, "listField221"},
                           {M::ListField223, "listField223"},
                           {M::BulletChar, "bulletChar"},
                           {M::ListField226, "listField226"},
                           {M::ListField216, "listField216"},
                           {M::ListField219, "listField219"},
                           {M::KeepBreakFlags, "keepBreakFlags"},
                           {M::BorderColor, "borderColor"}});
}

// Sides run left, top, right, bottom here, but left, right, top, bottom in borderFlagsText; the
// output follows each table.
std::string frameMaskText(std::uint32_t mask) {
    namespace M = FrameRecord::FrameMask;
    return bitNames(mask, {{M::BorderLeft, "border-left"},
                           {M::BorderTop, "border-top"},
                           {M::BorderRight, "border-right"},
                           {M::BorderBottom, "border-bottom"},
                           {M::PaddingLeft, "padding-left"},
                           {M::PaddingTop, "padding-top"},
                           {M::PaddingRight, "padding-right"},
                           {M::PaddingBottom, "padding-bottom"},
                           {M::ColorLeft, "color-left"},
                           {M::ColorTop, "color-top"},
                           {M::ColorRight, "color-right"},
                           {M::ColorBottom, "color-bottom"},
                           {M::BackColor, "frameBackColor"},
                           {M::VerticalAlign, "verticalAlign"}});
}

std::string verticalAlignText(std::uint8_t value) {
    switch (value) {
        case 0: return "top";
        case 1: return "middle";
        case 2: return "bottom";
        default: return std::to_string(value) + " (unknown)";
    }
}

}  // namespace cssfilter::hostblock
