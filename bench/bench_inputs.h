// The style sheets the benchmarks and the whole-process comparison run on:
// files of the shared corpus, the corpus concatenated, and copies of one
// sheet whose class names are made distinct per copy, so that the number of
// distinct selectors grows with the size of the text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cssfilter::bench {

// The corpus folder: $CSSFILTER_CORPUS when set, else the one beside the
// repository.
std::filesystem::path corpusDir();

// A file's bytes in one string of their exact size, or an empty string when
// it cannot be read.
std::string readFile(const std::filesystem::path& path);

// A corpus file's bytes, or an empty string when it cannot be read.
std::string readCorpusFile(const std::string& relativePath);

// Every .css file of the corpus, in the byte order of their paths, one after
// the other, the whole list `passes` times. Empty when the corpus is not
// there.
std::string concatenatedCorpus(int passes = 1);

// `copies` copies of `sheet`; in copy k every class name of a selector gets
// the suffix "-ck" (".btn" becomes ".btn-c3"). Declaration blocks, comments
// and at-rule preludes are copied unchanged.
std::string distinctCopies(std::string_view sheet, int copies);

// Paths of the corpus files the benchmarks name.
inline constexpr const char* kBootstrap = "bootstrap/dist/css/bootstrap.css";
inline constexpr const char* kBulma = "bulma/css/bulma.css";

}  // namespace cssfilter::bench
