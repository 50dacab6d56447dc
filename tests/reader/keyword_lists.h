// The committed keyword lists (base/property_names.txt and
// base/value_keywords.txt), read at test time so that the tests compare
// the compiled tables with their source rather than with a second copy.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace keywords_test {

inline std::vector<std::string> readLines(const std::string& relativePath) {
    std::ifstream in(std::string(CSSFILTER_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Index = property id.
inline const std::vector<std::string>& propertyNames() {
    static const std::vector<std::string> names = readLines("base/property_names.txt");
    return names;
}

// Index + 1 = value id.
inline const std::vector<std::string>& valueKeywords() {
    static const std::vector<std::string> keywords = readLines("base/value_keywords.txt");
    return keywords;
}

}  // namespace keywords_test
