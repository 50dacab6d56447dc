// The names that already have a record, for the importer's duplicate test:
// a selector text met before is a duplicate at once; a new text is also
// compared by its UTF-16 units, since two texts may convert to the same
// units. Both sets are hash tables of views: the texts are the selectors'
// own (they live as long as the style sheet), the units are copied into
// chunks that this object keeps.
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
    // Whether a record was made for this very text.
    bool containsText(std::string_view text) const { return texts_.find(text) != nullptr; }
    // Whether a record was made for a name with these units.
    bool containsUnits(const WideUnits& units) const { return units_.find(bytesOf(units)) != nullptr; }
    // Notes a name that gets a record; `text` must outlive this object.
    void add(std::string_view text, const WideUnits& units);

private:
    // The units' bytes, for comparing names only.
    static std::string_view bytesOf(const WideUnits& units) {
        return std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(WCHAR));
    }
    // A copy of `bytes` that stays where it is.
    std::string_view keep(std::string_view bytes);

    TextTable<bool> texts_;
    TextTable<bool> units_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace cssfilter
