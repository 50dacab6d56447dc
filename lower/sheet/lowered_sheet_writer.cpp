#include "lower/sheet/lowered_sheet_writer.h"

namespace cssfilter::lower {

void writeLoweredRule(std::string& out, std::string_view selectorText,
                      const std::vector<LoweredDeclaration>& declarations) {
    if (!out.empty()) out += '\n';
    out += selectorText;
    out += " {\n";
    for (const LoweredDeclaration& declaration : declarations) {
        out += "  ";
        out += declaration.property;
        out += ": ";
        out += declaration.value;
        if (declaration.important) out += " !important";
        out += ";\n";
    }
    out += "}\n";
}

}  // namespace cssfilter::lower
