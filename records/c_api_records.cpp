/*
 * Copies style fields and attributes between the library's typed records and the flat C
 * structures, and turns failures into C result codes. One list of member pointer pairs drives the
 * integer fields in both directions, and compile-time checks hold that list against the record
 * layout. Texts go through a separate pair of helpers that cut at the array's width and keep an
 * ending zero. The C structures are reset before they are filled, so parts without a source value
 * read as zero.
 */
#include "records/c_api_records.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace cssfilter::records {
namespace {

using C = CssfilterStyleFields;
using F = StyleRecordFields;

// Every integer field of the layout beside its C twin, so that both
// directions copy the same list; the face names are texts and go apart.
template <typename Visit>
constexpr void forEachIntegerField(Visit visit) {
    // The order of the pairs has no effect on the copying. A new integer field needs one line
    // here, and both toC and fromC then carry it.
    visit(&F::recordSize, &C::recordSize);
    visit(&F::kind, &C::kind);
    visit(&F::parentIndex, &C::parentIndex);
    visit(&F::fontSize, &C::fontSize);
    visit(&F::fontWeight, &C::fontWeight);
    visit(&F::italic, &C::italic);
    visit(&F::underline, &C::underline);
    visit(&F::strikeOut, &C::strikeOut);
    visit(&F::textColor, &C::textColor);
    visit(&F::backColor, &C::backColor);
    visit(&F::paraFlags, &C::paraFlags);
    visit(&F::leftIndent, &C::leftIndent);
    visit(&F::rightIndent, &C::rightIndent);
    visit(&F::firstIndent, &C::firstIndent);
    visit(&F::spaceBefore, &C::spaceBefore);
    visit(&F::spaceAfter, &C::spaceAfter);
    visit(&F::lineSpacing, &C::lineSpacing);
    visit(&F::borderFlags, &C::borderFlags);
    visit(&F::borderWidth, &C::borderWidth);
    visit(&F::borderSpace, &C::borderSpace);
    visit(&F::listType, &C::listType);
    visit(&F::listStart, &C::listStart);
    visit(&F::listField216, &C::listField216);
    visit(&F::listField217, &C::listField217);
    visit(&F::listField219, &C::listField219);
    visit(&F::listField221, &C::listField221);
    visit(&F::listField223, &C::listField223);
    visit(&F::listField226, &C::listField226);
    visit(&F::bulletChar, &C::bulletChar);
    visit(&F::borderColor, &C::borderColor);
    visit(&F::paraBackColor, &C::paraBackColor);
    visit(&F::nameBytes, &C::nameBytes);
    visit(&F::charMask, &C::charMask);
    visit(&F::paraMask, &C::paraMask);
}

// faceName and faceNameW, which are copied by textToC and textFromC and so are missing from the
// list above.
constexpr std::size_t kFaceNameFields = 2;
// Counts the pairs by visiting them at compile time, so the number cannot drift from the list.
constexpr std::size_t kIntegerFields = [] {
    std::size_t count = 0;
    forEachIntegerField([&count](auto, auto) { ++count; });
    return count;
}();
// Compares counts only: a field added to the layout but not to the list stops the build, while a
// pair listed twice in place of another would still add up.
static_assert(kIntegerFields + kFaceNameFields == std::size(kStyleRecordLayout),
              "every field of the layout has its twin in CssfilterStyleFields");

// The same type on both sides, so that no value is narrowed.
template <typename Field, typename Twin>
constexpr bool sameWidth(Field F::*, Twin C::*) {
    return std::is_same_v<Field, Twin>;
}
// Visits each pair at compile time; a single pair whose member types differ, even only in sign,
// stops the build.
static_assert([] {
    bool same = true;
    forEachIntegerField([&same](auto field, auto twin) { same = same && sameWidth(field, twin); });
    return same;
}());

// A C text ends at its first zero or at the record's width.
template <typename Unit, std::size_t Size, typename Text>
void textFromC(const Unit (&from)[Size], Text& to) {
    // The search covers Size - 1 units, so a C array without a zero is still read within its
    // bounds. Its last unit is never taken as text.
    const Unit* end = std::find(from, from + (Size - 1), Unit{0});
    to.clear();
    for (const Unit* unit = from; unit != end; ++unit) to.push_back(static_cast<typename Text::value_type>(*unit));
}

// Clears the whole array first, so the units behind the text are zero and not left over. At most
// Size - 1 units are kept: with Size 4, a text of five units ABCDE becomes A, B, C and a zero.
template <typename Unit, std::size_t Size, typename Text>
void textToC(const Text& from, Unit (&to)[Size]) {
    std::fill(to, to + Size, Unit{0});
    const std::size_t kept = std::min(from.size(), Size - 1);
    for (std::size_t i = 0; i < kept; ++i) to[i] = static_cast<Unit>(from[i]);
}

// Cuts a message that is too long for the fixed array and ends it with a zero in every case. The
// last byte is held back for that zero.
void copyMessage(CssfilterRecordsError& error, const char* message) {
    const std::size_t room = sizeof error.message - 1;
    const std::size_t length = std::min(std::strlen(message), room);
    std::memcpy(error.message, message, length);
    error.message[length] = '\0';
}

}  // namespace

void toC(const StyleRecordFields& from, CssfilterStyleFields& to) {
    to = CssfilterStyleFields{};
    forEachIntegerField([&](auto field, auto twin) { to.*twin = from.*field; });
    textToC(from.faceName, to.faceName);
    textToC(from.faceNameW, to.faceNameW);
}

StyleRecordFields fromC(const CssfilterStyleFields& from) {
    StyleRecordFields to;
    forEachIntegerField([&](auto field, auto twin) { to.*field = from.*twin; });
    textFromC(from.faceName, to.faceName);
    textFromC(from.faceNameW, to.faceNameW);
    return to;
}

void toC(const AttributeEntry& from, CssfilterAttribute& to) {
    // The reset also zeroes the frame part, which is what a caller sees when hasFrame is 0 and the
    // function returns early.
    to = CssfilterAttribute{};
    to.offset = from.offset;
    to.attrSize = from.fields.attrSize;
    to.attrType = from.fields.attrType;
    to.attrCode = from.fields.attrCode;
    to.valueType = from.fields.valueType;
    to.attrValue = from.fields.attrValue;
    to.hasFrame = from.frame ? 1 : 0;
    if (!from.frame) return;
    const FrameFields& frame = *from.frame;
    // std::copy does not check the room at its target, so the arrays of the C frame must be as
    // long as those of FrameFields.
    std::copy(frame.borderWidths.begin(), frame.borderWidths.end(), to.frame.borderWidths);
    std::copy(frame.padding.begin(), frame.padding.end(), to.frame.padding);
    to.frame.frameBackColor = frame.frameBackColor;
    to.frame.verticalAlign = frame.verticalAlign;
    std::copy(frame.borderColors.begin(), frame.borderColors.end(), to.frame.borderColors);
    to.frame.frameMask = frame.frameMask;
}

// The offset in the C structure is not taken over. An attribute without a frame leaves `frame`
// empty, whatever the C structure's frame part holds.
AttributeEntry fromC(const CssfilterAttribute& from) {
    AttributeEntry to;
    to.fields = {from.attrSize, from.attrType, from.attrCode, from.valueType, from.attrValue};
    // The C structure has no flag for a value, so its presence is worked out from the value type:
    // a type that takes no value bytes has none.
    to.hasValue = AttributeRecord::valueBytes(from.valueType) != 0;
    if (from.hasFrame == 0) return to;
    FrameFields& frame = to.frame.emplace();
    std::copy(std::begin(from.frame.borderWidths), std::end(from.frame.borderWidths), frame.borderWidths.begin());
    std::copy(std::begin(from.frame.padding), std::end(from.frame.padding), frame.padding.begin());
    frame.frameBackColor = from.frame.frameBackColor;
    frame.verticalAlign = from.frame.verticalAlign;
    std::copy(std::begin(from.frame.borderColors), std::end(from.frame.borderColors), frame.borderColors.begin());
    frame.frameMask = from.frame.frameMask;
    return to;
}

void clearError(CssfilterRecordsError* error) {
    if (error == nullptr) return;
    *error = CssfilterRecordsError{};
}

CssfilterRecordsResult fail(CssfilterRecordsError* error, const RecordsError& failure) {
    // The code is cast, not mapped, so the numbers of RecordsErrorCode and CssfilterRecordsResult
    // must stay equal.
    const auto code = static_cast<CssfilterRecordsResult>(failure.code());
    if (error != nullptr) {
        error->code = code;
        error->offset = failure.offset();
        copyMessage(*error, failure.what());
    }
    return code;
}

// For failures that belong to no place in the data; the offset is given as 0.
CssfilterRecordsResult fail(CssfilterRecordsError* error, RecordsErrorCode code, const char* message) {
    if (error != nullptr) {
        error->code = static_cast<CssfilterRecordsResult>(code);
        error->offset = 0;
        copyMessage(*error, message);
    }
    return static_cast<CssfilterRecordsResult>(code);
}

}  // namespace cssfilter::records
