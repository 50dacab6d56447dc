// The shared corpus of real style sheets lives outside the repository. Tests
// that need one of its files skip, with a message, on a machine without it;
// the environment variable CSSFILTER_CORPUS points elsewhere when set.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace cssfilter_test {

std::filesystem::path corpusDir();

// The file's bytes, or an empty string when the file cannot be read.
std::string readCorpusFile(const std::string& relativePath);

// A small file kept in tests/fixtures (always present).
std::string readFixtureFile(const std::string& relativePath);

}  // namespace cssfilter_test

// Reads a corpus file into `var`, or skips the test when it is missing.
#define CSSFILTER_READ_CORPUS_OR_SKIP(var, relativePath)                                          \
    const std::string var = ::cssfilter_test::readCorpusFile(relativePath);                      \
    if (var.empty()) GTEST_SKIP() << "corpus file not on this machine: "                         \
                                  << (::cssfilter_test::corpusDir() / (relativePath)).string()
