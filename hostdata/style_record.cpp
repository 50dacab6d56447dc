/*
 * Moves the fixed part of a style record to and from StyleRecordFields by expanding one readField
 * or writeField for each entry of kStyleRecordLayout. The public functions check the size, narrow
 * the span to a fixed extent and pass kEveryField to the fold expressions. Both directions take
 * offset and member from the same entry, so they cannot drift apart. isMarked stands beside this
 * and answers from the two mask words whether a field counts as set.
 */
#include "hostdata/style_record.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/filter_error.h"

namespace cssfilter {
namespace {

// A text ends at its first zero unit or after `count` units.
template <typename Text>
void readText(ConstBytes record, std::size_t offset, std::size_t count, Text& text) {
    using Unit = typename Text::value_type;
    // Needed because callers may reuse `fields`: without it the new text would be appended to the
    // old one.
    text.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const auto unit = readLE<std::make_unsigned_t<Unit>>(record, offset + i * sizeof(Unit));
        if (unit == 0) break;
        text.push_back(static_cast<Unit>(unit));
    }
}

// Writes no terminator and no padding; the caller must have zeroed the record. A text of exactly
// `count` units fills the field without a zero, which readText accepts because it also stops at
// `count`.
template <typename Text>
void writeText(MutableBytes record, std::size_t offset, std::size_t count, const Text& text) {
    using Unit = typename Text::value_type;
    const std::size_t kept = std::min(text.size(), count);
    for (std::size_t i = 0; i < kept; ++i) {
        writeLE<std::make_unsigned_t<Unit>>(record, offset + i * sizeof(Unit),
                                            static_cast<std::make_unsigned_t<Unit>>(text[i]));
    }
}

// Turns a width in bytes into characters: faceNameW has 64 bytes and 2-byte units, so 32.
template <typename Value>
constexpr std::size_t unitsOf(const FieldLayout& field) {
    return field.width / sizeof(typename Value::value_type);
}

// The reader and the writer walk the layout at compile time, field by
// field, so that every offset, width and member is a constant: serialising
// a record is then a run of plain stores, done once for every record the
// importer writes.
// The fixed part with its size in its type, so that no bounds check of a
// field is left to run.
using FixedPart = std::span<const std::uint8_t, StyleRecord::kFixedBytes>;
using MutableFixedPart = std::span<std::uint8_t, StyleRecord::kFixedBytes>;

template <std::size_t Index>
void readField(FixedPart record, StyleRecordFields& fields) {
    constexpr const FieldLayout& field = kStyleRecordLayout[Index];
    // The variant is a constant, so its index is known at compile time and std::get yields the
    // exact member pointer. Its type then selects the integer or the text branch.
    constexpr auto member = std::get<field.member.index()>(field.member);
    auto& value = fields.*member;
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_integral_v<Value>) {
        value = static_cast<Value>(readLE<std::make_unsigned_t<Value>>(record, field.offset));
    } else {
        readText(record, field.offset, unitsOf<Value>(field), value);
    }
}

template <std::size_t Index>
void writeField(const StyleRecordFields& fields, MutableFixedPart fixedPart) {
    constexpr const FieldLayout& field = kStyleRecordLayout[Index];
    constexpr auto member = std::get<field.member.index()>(field.member);
    const auto& value = fields.*member;
    using Value = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_integral_v<Value>) {
        using Bits = std::make_unsigned_t<Value>;
        // Signed fields go out as their two's complement bits: a fontSize of -240 is stored as
        // 0xFF10, and the cast in readField turns it back into -240.
        writeLE<Bits>(fixedPart, field.offset, static_cast<Bits>(value));
    } else {
        writeText(fixedPart, field.offset, unitsOf<Value>(field), value);
    }
}

template <std::size_t... Index>
void readFields(FixedPart record, StyleRecordFields& fields, std::index_sequence<Index...>) {
    (readField<Index>(record, fields), ...);
}

template <std::size_t... Index>
void writeFields(const StyleRecordFields& fields, MutableFixedPart fixedPart, std::index_sequence<Index...>) {
    (writeField<Index>(fields, fixedPart), ...);
}

// Counts the table itself, so a new entry is read and written without a change here.
constexpr auto kEveryField = std::make_index_sequence<std::size(kStyleRecordLayout)>();

}  // namespace

// Fields not set here stay zero or empty, both masks included, so none of these defaults is marked
// as set.
StyleRecordFields importDefaults() {
    StyleRecordFields fields;
    fields.textColor = StyleRecord::kNoTextColor;
    fields.backColor = StyleRecord::kNoBackColor;
    fields.borderFlags = StyleRecord::BorderFlags::ColorsValid;
    fields.paraBackColor = StyleRecord::kNoBackColor;
    return fields;
}

void readStyleRecordFields(ConstBytes record, StyleRecordFields& fields) {
    // Must come before first<>(), which is undefined on a shorter span. The values themselves are
    // not checked: recordSize and nameBytes come back as stored.
    if (record.size() < StyleRecord::kFixedBytes) raise(FilterError::BadInput);
    readFields(record.first<StyleRecord::kFixedBytes>(), fields, kEveryField);
}

StyleRecordFields readStyleRecordFields(ConstBytes record) {
    StyleRecordFields fields;
    readStyleRecordFields(record, fields);
    return fields;
}

void writeStyleRecordFields(const StyleRecordFields& fields, MutableBytes fixedPart) {
    if (fixedPart.size() < StyleRecord::kFixedBytes) raise(FilterError::General);
    const MutableFixedPart fixed = fixedPart.first<StyleRecord::kFixedBytes>();
    // Gives the reserved bytes their zeros and pads face names shorter than their field.
    std::ranges::fill(fixed, std::uint8_t{0});
    writeFields(fields, fixed, kEveryField);
}

// One matching bit is enough: paraFlags, which has two, counts as marked when either is set.
// Fields without a mask, such as kind or nameBytes, reach the final return.
bool isMarked(const FieldLayout& field, std::uint32_t charMask, std::uint32_t paraMask) {
    switch (field.mask.word) {
        case MaskWord::CharMask: return (charMask & field.mask.bits) != 0;
        case MaskWord::ParaMask: return (paraMask & field.mask.bits) != 0;
        case MaskWord::None: break;
    }
    return true;
}

}  // namespace cssfilter
