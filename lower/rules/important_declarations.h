// `!important` for the filter, which reads the last value of a property of
// a selector text and knows no priority: a declaration with !important wins
// over a later one without it for the same selector text and property, so
// the later one is left out of the lowered sheet.
#pragma once

#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lower/values/declaration_lowering.h"

namespace cssfilter::lower {

class ImportantDeclarations {
public:
    // Whether `declaration`, in a rule of `selectorText`, stays (asked in
    // cascade order). The selector text and the declaration's property must
    // outlive this record of them.
    bool keeps(std::string_view selectorText, const LoweredDeclaration& declaration);

private:
    // Given !important, a few for each selector text: the declarations' own
    // views of the property names, which live as long as the program; memory_
    // holds the table and these lists, so that no entry is a heap allocation
    // of its own.
    using Properties = std::pmr::vector<std::string_view>;

    // The entry of `selectorText`; null when it has none and `makes` is false.
    Properties* propertiesOf(std::string_view selectorText, bool makes);

    std::pmr::monotonic_buffer_resource memory_;
    std::pmr::unordered_map<std::string_view, Properties> bySelector_{&memory_};
    // The declarations of a rule are asked about one after another: the
    // entry of the last selector text asked about (the same view) is kept.
    std::string_view lastSelector_;
    Properties* lastProperties_ = nullptr;
    bool hasLast_ = false;
};

}  // namespace cssfilter::lower
