/*
 * Empties a rule's lists in a fixed order, which std::vector leaves unspecified.
 */
#include "model/rule.h"

namespace cssfilter {

Rule::~Rule() {
    while (!declarations_.empty()) declarations_.pop_back();
    while (!selectors_.empty()) selectors_.pop_back();
}

}  // namespace cssfilter
