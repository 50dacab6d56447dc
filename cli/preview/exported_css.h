// The CSS text that export writes, read back rule by rule. Export writes
// one layout only:
//
//   selector {\r\n
//   \tproperty: value;\r\n        (font-family: 'value';)
//   }\r\n
//
// so this is not a CSS parser: it splits that layout and keeps anything it
// does not recognise as an unread remainder instead of guessing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::cli {

struct ExportedDeclaration {
    std::string property;
    std::string value;  // as written, the quotes around a font-family included
};

struct ExportedRule {
    std::string selector;
    std::vector<ExportedDeclaration> declarations;
};

struct ExportedCss {
    std::vector<ExportedRule> rules;
    std::string unread;  // text from the first place the layout is not met
};

ExportedCss readExportedCss(std::string_view text);

// "property: value" as a person reads it.
std::string declarationText(const ExportedDeclaration& declaration);

}  // namespace cssfilter::cli
