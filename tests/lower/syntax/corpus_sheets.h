// The corpus's style sheets, by their paths as the manifest lists them
// (none when the corpus is not on this machine).
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/corpus_files.h"

namespace cssfilter::lower::testing {

inline std::vector<std::string> corpusSheetPaths() {
    std::vector<std::string> paths;
    std::istringstream lines(cssfilter_test::readCorpusFile("MANIFEST.tsv"));
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        // package, version, license, path, …
        std::istringstream fields(line);
        std::string field;
        for (int column = 0; column < 4; ++column) std::getline(fields, field, '\t');
        paths.push_back(field);
    }
    return paths;
}

}  // namespace cssfilter::lower::testing
