/*
 * Turns a style's list-style-type keyword into the list fields of its record. The keyword is
 * mapped to a list type and a bullet character first, then the fields for that kind are filled,
 * and each filled field gets its mask bit in the same step.
 */
#include "import/list_attributes.h"

#include "base/property_ids.h"
#include "base/value_ids.h"

namespace cssfilter {
namespace {

using namespace StyleRecord;
namespace Mask = StyleRecord::ParaMask;

struct ListChoice {
    std::uint16_t listType;
    std::uint16_t bulletChar;  // for bullets only
};

ListChoice listChoiceFor(std::int16_t keyword) {
    switch (keyword) {
        case Value::None: return {ListNone, 0};
        case Value::Disc: return {ListBullet, kBulletDisc};
        case Value::Circle: return {ListBullet, kBulletCircle};
        case Value::Square: return {ListBullet, kBulletSquare};
        case Value::LowerAlpha:
        case Value::LowerLatin: return {ListLowerAlpha, 0};
        case Value::UpperAlpha:
        case Value::UpperLatin: return {ListUpperAlpha, 0};
        case Value::UpperRoman: return {ListUpperRoman, 0};
        case Value::LowerRoman: return {ListLowerRoman, 0};
        // Any other keyword, even one that is no list style, becomes decimal numbering.
        default: return {ListDecimal, 0};
    }
}

}  // namespace

void writeList(RecordBuilder& record) {
    const std::int16_t keyword = record.propertyKeyword(Property::ListStyleType);
    // 0 stands for no keyword: the fields and the mask stay as they are.
    if (keyword == 0) return;

    const ListChoice choice = listChoiceFor(keyword);
    StyleRecordFields& fields = record.fields();
    fields.listType = choice.listType;
    record.addParaMask(Mask::ListType);
    // With none, the list type itself is still marked, but the other list fields are neither set
    // nor marked here.
    if (choice.listType == ListNone) return;

    if (choice.listType == ListBullet) {
        fields.bulletChar = choice.bulletChar;
        fields.listField223 = 0;
        fields.listField226 = 0xFFFF;
        record.addParaMask(Mask::ListField223 | Mask::BulletChar | Mask::ListField226);
    } else {
        fields.listField219 = 1;
        fields.listStart = 1;
        fields.listField223 = 32;
        record.addParaMask(Mask::ListField219 | Mask::ListField223 | Mask::ListStart);
    }
    fields.listField216 = 32;
    record.addParaMask(Mask::ListField216);
}

}  // namespace cssfilter
