// The transcript of one build: every conformance case, the pointer probes
// and every style sheet of the corpus, one line each. The Linux build and
// the Windows DLL under Wine each write one; they must be equal.
#pragma once

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "conformance/conformance_case.h"
#include "conformance/pointer_probes.h"

namespace conformance {

inline std::vector<std::string> transcript(const FilterEntryPoints& filter, const fs::path& cases,
                                           const fs::path& corpus, const ProbeMemory& memory, ExportFile& file) {
    std::vector<std::string> lines;
    for (const auto& c : loadCases(cases)) {
        lines.push_back(transcriptLine("case " + c.name, runCase(filter, c, &file)));
    }
    for (auto& probe : pointerProbes(filter, memory, file)) lines.push_back(std::move(probe));
    if (!corpus.empty()) {
        for (const auto& name : corpusFiles(corpus)) {
            const auto css = readFileBytes(corpus / name);
            if (!css) {
                lines.push_back("corpus " + name + ": unreadable");
                continue;
            }
            lines.push_back(transcriptLine("corpus " + name, runInputs(filter, terminated(*css), std::nullopt, &file)));
        }
    }
    return lines;
}

// The system colours of the Linux platform layer, which the Windows test
// host sets before it loads the DLL so that both builds read the same ones:
// the file system_colors.txt of the case directory, one "index 0x00bbggrr"
// line for each of the indexes 0 to 24.
constexpr int kSystemColorCount = 25;

inline std::string systemColorsFileName() { return "system_colors.txt"; }

template <typename GetColor>
std::string formatSystemColors(GetColor getColor) {
    std::string text;
    char line[32];
    for (int index = 0; index < kSystemColorCount; ++index) {
        std::snprintf(line, sizeof line, "%d 0x%08lx\n", index, static_cast<unsigned long>(getColor(index)));
        text += line;
    }
    return text;
}

inline std::vector<std::pair<int, std::uint32_t>> parseSystemColors(const std::string& text) {
    std::vector<std::pair<int, std::uint32_t>> colors;
    std::istringstream lines(text);
    int index = 0;
    std::string value;
    while (lines >> index >> value) {
        colors.emplace_back(index, static_cast<std::uint32_t>(std::stoul(value, nullptr, 16)));
    }
    return colors;
}

}  // namespace conformance
