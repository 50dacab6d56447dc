/*
 * Tells from a single declaration whether the walks over a style's declarations skip it.
 */
#include "import/passed_over.h"

#include "base/property_ids.h"
#include "values/colors.h"

namespace cssfilter {

bool isPassedOver(const Declaration& declaration) {
    switch (declaration.property) {
        case Property::BorderLeftColor:
        case Property::BorderTopColor:
        case Property::BorderRightColor:
        // Skipping an unreadable colour lets an earlier valid one for that side stand.
        case Property::BorderBottomColor: return !parseColor(declaration.value).has_value();
        case Property::Padding:
        case Property::PaddingLeft:
        case Property::PaddingTop:
        case Property::PaddingRight:
        // Other unusable padding text still counts.
        case Property::PaddingBottom: return declaration.value.empty();
        default: return false;
    }
}

}  // namespace cssfilter
