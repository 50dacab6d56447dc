// System colors: a fixed scheme, the classic default scheme of Windows 95
// and 98 ("Windows Standard"), since there is no desktop to ask.
//
//   index                          red green blue
//    0 COLOR_SCROLLBAR             192 192 192
//    1 COLOR_BACKGROUND              0 128 128
//    2 COLOR_ACTIVECAPTION           0   0 128
//    3 COLOR_INACTIVECAPTION       128 128 128
//    4 COLOR_MENU                  192 192 192
//    5 COLOR_WINDOW                255 255 255
//    6 COLOR_WINDOWFRAME             0   0   0
//    7 COLOR_MENUTEXT                0   0   0
//    8 COLOR_WINDOWTEXT              0   0   0
//    9 COLOR_CAPTIONTEXT           255 255 255
//   10 COLOR_ACTIVEBORDER          192 192 192
//   11 COLOR_INACTIVEBORDER        192 192 192
//   12 COLOR_APPWORKSPACE          128 128 128
//   13 COLOR_HIGHLIGHT               0   0 128
//   14 COLOR_HIGHLIGHTTEXT         255 255 255
//   15 COLOR_BTNFACE               192 192 192
//   16 COLOR_BTNSHADOW             128 128 128
//   17 COLOR_GRAYTEXT              128 128 128
//   18 COLOR_BTNTEXT                 0   0   0
//   19 COLOR_INACTIVECAPTIONTEXT   192 192 192
//   20 COLOR_BTNHIGHLIGHT          255 255 255
//   21 COLOR_3DDKSHADOW              0   0   0
//   22 COLOR_3DLIGHT               192 192 192
//   23 COLOR_INFOTEXT                0   0   0
//   24 COLOR_INFOBK                255 255 225
//
// Any other index gives 0.
#include <array>

#include "platform/win32.h"

namespace {

constexpr COLORREF rgb(unsigned red, unsigned green, unsigned blue) {
    return red | (green << 8) | (blue << 16);
}

constexpr std::array<COLORREF, COLOR_INFOBK + 1> classicScheme = {
    rgb(192, 192, 192),  // COLOR_SCROLLBAR
    rgb(0, 128, 128),    // COLOR_BACKGROUND
    rgb(0, 0, 128),      // COLOR_ACTIVECAPTION
    rgb(128, 128, 128),  // COLOR_INACTIVECAPTION
    rgb(192, 192, 192),  // COLOR_MENU
    rgb(255, 255, 255),  // COLOR_WINDOW
    rgb(0, 0, 0),        // COLOR_WINDOWFRAME
    rgb(0, 0, 0),        // COLOR_MENUTEXT
    rgb(0, 0, 0),        // COLOR_WINDOWTEXT
    rgb(255, 255, 255),  // COLOR_CAPTIONTEXT
    rgb(192, 192, 192),  // COLOR_ACTIVEBORDER
    rgb(192, 192, 192),  // COLOR_INACTIVEBORDER
    rgb(128, 128, 128),  // COLOR_APPWORKSPACE
    rgb(0, 0, 128),      // COLOR_HIGHLIGHT
    rgb(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    rgb(192, 192, 192),  // COLOR_BTNFACE
    rgb(128, 128, 128),  // COLOR_BTNSHADOW
    rgb(128, 128, 128),  // COLOR_GRAYTEXT
    rgb(0, 0, 0),        // COLOR_BTNTEXT
    rgb(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
    rgb(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    rgb(0, 0, 0),        // COLOR_3DDKSHADOW
    rgb(192, 192, 192),  // COLOR_3DLIGHT
    rgb(0, 0, 0),        // COLOR_INFOTEXT
    rgb(255, 255, 225),  // COLOR_INFOBK
};

}  // namespace

extern "C" {

DWORD GetSysColor(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= classicScheme.size()) return 0;
    return classicScheme[static_cast<std::size_t>(index)];
}

}  // extern "C"
