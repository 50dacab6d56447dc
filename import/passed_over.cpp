#include "import/passed_over.h"

#include <string>

#include "base/property_ids.h"
#include "values/colors.h"

namespace cssfilter {

bool isPassedOver(const Declaration& declaration) {
    switch (declaration.property) {
        case Property::BorderLeftColor:
        case Property::BorderTopColor:
        case Property::BorderRightColor:
        case Property::BorderBottomColor: {
            std::string alphaText;
            return parseColor(declaration.value, alphaText) == -1;
        }
        case Property::Padding:
        case Property::PaddingLeft:
        case Property::PaddingTop:
        case Property::PaddingRight:
        case Property::PaddingBottom: return declaration.value.empty();
        default: return false;
    }
}

}  // namespace cssfilter
