// Named property ids, so that code reads `Property::FontFamily` rather than 42.
// The values are the positions of the names in the property table
// (reader/keywords.h); a test checks each against propertyId.
#pragma once

#include <cstdint>

namespace cssfilter::Property {

// Gives the property ids as plain 16-bit signed numbers. The enum is unscoped, so its values
// convert to integers without a cast, and the enclosing namespace is what keeps short names such
// as Left, Clear or Float from spilling into cssfilter.
enum : std::int16_t {
    // Background is 0, so an id must not be tested for truth to find out whether there is a
    // property.
    Background = 0, BackgroundAttachment = 1, BackgroundColor = 2, BackgroundImage = 3,
    BackgroundPosition = 4, BackgroundRepeat = 5, Border = 6, BorderBottom = 7,
    BorderBottomColor = 8, BorderBottomStyle = 9, BorderBottomWidth = 10, BorderCollapse = 11,
    BorderColor = 12, BorderLeft = 13, BorderLeftColor = 14, BorderLeftStyle = 15,
    BorderLeftWidth = 16, BorderRight = 17, BorderRightColor = 18, BorderRightStyle = 19,
    BorderRightWidth = 20, BorderSpacing = 21, BorderStyle = 22, BorderTop = 23,
    BorderTopColor = 24, BorderTopStyle = 25, BorderTopWidth = 26, BorderWidth = 27,
    // The names stand in alphabetical order and the values have no gaps. A name inserted between
    // Color and Content would take 33, move Content to 34 and every later id up by one, so the
    // table and this list must change together.
    Bottom = 28, CaptionSide = 29, Clear = 30, Clip = 31, Color = 32, Content = 33,
    CounterIncrement = 34, CounterReset = 35, Cursor = 36, Direction = 37, Display = 38,
    EmptyCells = 39, Float = 40, Font = 41, FontFamily = 42, FontSize = 43,
    FontSizeAdjust = 44, FontStretch = 45, FontStyle = 46, FontVariant = 47, FontWeight = 48,
    Height = 49, Left = 50, LetterSpacing = 51, LineHeight = 52, ListStyle = 53,
    ListStyleImage = 54, ListStylePosition = 55, ListStyleType = 56, Margin = 57,
    MarginBottom = 58, MarginLeft = 59, MarginRight = 60, MarginTop = 61, MarkerOffset = 62,
    MaxHeight = 63, MaxWidth = 64, MinHeight = 65, MinWidth = 66, Opacity = 67, Orphans = 68,
    Outline = 69, OutlineColor = 70, OutlineStyle = 71, OutlineWidth = 72, Overflow = 73,
    Padding = 74, PaddingBottom = 75, PaddingLeft = 76, PaddingRight = 77, PaddingTop = 78,
    Page = 79, PageBreakAfter = 80, PageBreakBefore = 81, PageBreakInside = 82, Position = 83,
    Quotes = 84, Right = 85, Size = 86, TableLayout = 87, TextAlign = 88, TextDecoration = 89,
    TextDecorationColor = 90, TextIndent = 91, TextShadow = 92, TextTransform = 93, Top = 94,
    UnicodeBidi = 95, VerticalAlign = 96, Visibility = 97, WhiteSpace = 98, Widows = 99,
    // The highest id; a table indexed by these values needs 103 entries.
    Width = 100, WordSpacing = 101, ZIndex = 102,
};

}  // namespace cssfilter::Property
