/*
 * Loads test input whole and byte for byte from two roots: the corpus root, which the environment
 * can replace at run time, and the fixtures root, fixed when the tests are compiled.
 */
#include "support/corpus_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cssfilter_test {
namespace {

std::string readWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::filesystem::path corpusDir() {
    // A variable that is set but empty counts as unset.
    if (const char* override = std::getenv("CSSFILTER_CORPUS"); override != nullptr && *override != '\0') {
        return override;
    }
    return CSSFILTER_CORPUS_DIR;
}

std::string readCorpusFile(const std::string& relativePath) { return readWholeFile(corpusDir() / relativePath); }

std::string readFixtureFile(const std::string& relativePath) {
    return readWholeFile(std::filesystem::path(CSSFILTER_FIXTURES_DIR) / relativePath);
}

}  // namespace cssfilter_test
