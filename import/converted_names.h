// The UTF-16 names that already have a record, for the importer's duplicate
// test (two texts may convert to the same units): a hash table of keys that
// stand for the units one to one.
//
// The key of an ASCII name, whose units are its own bytes widened, is its
// narrow text itself, so asking about one builds no key. Keys that are
// added are copied into chunks that this object keeps.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/wide_text.h"
#include "model/text_table.h"

namespace cssfilter {

// Whether the units are those of an ASCII text: one unit per byte of
// `text`, equal to it and below 0x80, and then the terminating zero.
bool unitsAreOwnText(std::string_view text, const WideUnits& units);

// The text whose bytes are these units, when they are all below 0x80 before
// the terminating zero; nothing otherwise.
std::optional<std::string> asciiTextOf(const WideUnits& units);

class ConvertedNames {
public:
    // Whether a record was made for a name with these units.
    bool contains(const WideUnits& units) const { return contains(std::string_view(), units); }
    // The same, for the units of `text`: a hint that spares building the
    // key when the units are the text's own bytes.
    bool contains(std::string_view text, const WideUnits& units) const;
    // Notes the units of a name that gets a record.
    void add(const WideUnits& units) { add(std::string_view(), units); }
    // The same, with the hint of `contains`.
    void add(std::string_view text, const WideUnits& units);

private:
    // The key of `units`: units that end in the terminating zero unit and are
    // all below 0x80 otherwise give one byte per unit before the zero; all
    // other units give a 0x80 byte (which no key of the first kind holds)
    // followed by the units' bytes. Equal keys mean equal units. When the
    // first kind of key is `text` itself it is returned as it is; otherwise
    // it is built in `scratch`.
    static std::string_view keyOf(std::string_view text, const WideUnits& units, std::string& scratch);
    // A copy of `bytes` that stays where it is.
    std::string_view keep(std::string_view bytes);

    TextTable<bool> units_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
    mutable std::string scratch_;
};

}  // namespace cssfilter
