/*
 * Appends one rule to the sheet's text in two passes: the first adds up the exact byte count, the
 * second copies the pieces into the room made. The two must agree byte for byte, since the copying
 * checks no bounds.
 */
#include "lower/sheet/lowered_sheet_writer.h"

#include <cstring>

namespace cssfilter::lower {
namespace {

constexpr std::string_view kImportant = " !important";

// Writes into room made beforehand: one growth of the text a rule, not one
// an append.
class RoomWriter {
public:
    explicit RoomWriter(char* at) : at_(at) {}
    RoomWriter& operator<<(std::string_view text) {
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }

private:
    char* at_;
};

// Indent, name, ": ", value, optional marker, then ";\n": `margin-left` with `12pt` takes 2 + 11 +
// 2 + 4 + 0 + 2 = 21 bytes.
std::size_t lengthOf(const LoweredDeclaration& declaration) {
    return 2 + declaration.property.size() + 2 + declaration.value.size() +
           (declaration.important ? kImportant.size() : 0) + 2;
}

}  // namespace

void writeLoweredRule(std::string& out, std::string_view selectorText,
                      const std::vector<LoweredDeclaration>& declarations) {
    const bool follows = !out.empty();
    std::size_t length = (follows ? 1 : 0) + selectorText.size() + 3 + 2;
    for (const LoweredDeclaration& declaration : declarations) length += lengthOf(declaration);
    const std::size_t start = out.size();
    // May move the buffer, so the write pointer is taken only afterwards, and selectorText must
    // not view `out` itself.
    out.resize(start + length);
    RoomWriter write(out.data() + start);
    if (follows) write << "\n";
    write << selectorText << " {\n";
    for (const LoweredDeclaration& declaration : declarations) {
        write << "  " << declaration.property << ": " << declaration.value;
        if (declaration.important) write << kImportant;
        write << ";\n";
    }
    write << "}\n";
}

}  // namespace cssfilter::lower
