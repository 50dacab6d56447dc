// The UTF-16 names that already have a record, for the importer's duplicate
// test (two texts may convert to the same units): a hash table of views of
// the units, which are copied into chunks that this object keeps.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "import/wide_text.h"
#include "model/text_table.h"

namespace cssfilter {

class ConvertedNames {
public:
    // Whether a record was made for a name with these units.
    bool contains(const WideUnits& units) const { return units_.find(bytesOf(units)) != nullptr; }
    // Notes the units of a name that gets a record.
    void add(const WideUnits& units);

private:
    // The units' bytes, for comparing names only.
    static std::string_view bytesOf(const WideUnits& units) {
        return std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(WCHAR));
    }
    // A copy of `bytes` that stays where it is.
    std::string_view keep(std::string_view bytes);

    TextTable<bool> units_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace cssfilter
