// Values of host records in the units a person reads: points for twips,
// #RRGGBB for COLORREF values, names for codes and flag bits.
#pragma once

#include <cstdint>
#include <string>

namespace cssfilter::hostblock {

// Twips as points, exactly: 240 -> "12pt", 283 -> "14.15pt", -360 -> "-18pt".
std::string pointsText(std::int64_t twips);

// A COLORREF (0x00BBGGRR) as #RRGGBB; the marker values as "none (0x...)"
// and any other value with high bits set in hexadecimal.
std::string colorText(std::uint32_t colorRef);

std::string hex32(std::uint32_t value);
// "0x00000083 faceName fontSize textColor"; just the hexadecimal value when
// no bit is set.
std::string maskText(std::uint32_t mask, const std::string& bitNames);
std::string hex16(std::uint16_t value);

// Field texts for the style record.
std::string kindText(std::uint16_t kind);
std::string fontSizeText(std::int16_t negativeTwips);
std::string fontWeightText(std::uint16_t weight);
std::string yesNoText(std::uint8_t value);
std::string alignmentText(std::uint16_t paraFlags);
std::string keepBreakText(std::uint16_t paraFlags);
std::string lineSpacingText(std::uint16_t lineSpacing);
std::string borderFlagsText(std::uint16_t borderFlags);
std::string listTypeText(std::uint16_t listType);
std::string bulletCharText(std::uint16_t unit);
std::string charMaskText(std::uint32_t mask);
std::string paraMaskText(std::uint32_t mask);
std::string frameMaskText(std::uint32_t mask);
std::string verticalAlignText(std::uint8_t value);

}  // namespace cssfilter::hostblock
