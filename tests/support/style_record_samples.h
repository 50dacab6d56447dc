// A style record whose every field of the fixed part holds a value of its
// own, for tests that check where each field lands and that it comes back.
#pragma once

#include "hostdata/style_record.h"

namespace cssfilter::test_support {

// Every field a value of its own, none of them zero.
inline StyleRecordFields everyFieldSet() {
    StyleRecordFields f;
    f.recordSize = 0x01020304;
    f.kind = 2;
    f.parentIndex = -3;
    f.fontSize = -240;
    f.fontWeight = 700;
    f.italic = 1;
    f.underline = 1;
    f.strikeOut = 1;
    f.faceName = "Arial";
    f.faceNameW = u"Ari\u00E9l";
    f.textColor = 0x00112233;
    f.backColor = 0x00445566;
    f.paraFlags = 0x8021;
    f.leftIndent = -720;
    f.rightIndent = 360;
    f.firstIndent = -180;
    f.spaceBefore = 120;
    f.spaceAfter = 240;
    f.lineSpacing = 0x8000 | 283;
    f.borderFlags = 0x2F;
    f.borderWidth = 15;
    f.borderSpace = 30;
    f.listType = 3;
    f.listStart = 1;
    f.listField216 = 32;
    f.listField217 = 0x1717;
    f.listField219 = 1;
    f.listField221 = 0x2121;
    f.listField223 = 32;
    f.listField226 = 0xFFFF;
    f.bulletChar = 0x2022;
    f.borderColor = 0x00778899;
    f.paraBackColor = 0x50000000;
    f.nameBytes = 4;
    f.charMask = 0x1BF;
    f.paraMask = 0x3FFBFF;
    return f;
}

}  // namespace cssfilter::test_support
