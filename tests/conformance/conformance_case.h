// The conformance cases shared by the Linux suite and the Windows test host.
//
// Each case is a directory of tests/fixtures/conformance holding its input:
//   input.css        CSS text for WF_Import, narrow or UTF-16 with a
//                    byte-order mark; the import block it gives is then
//                    wrapped as host style data (exportContainerFor) and
//                    exported again;
//   host_block.hex   or host style data for WF_Export alone (hex notation
//                    of byte_text.h, usually written by hand with comments);
// and its expected outputs:
//   expected.txt          "import N" and/or "export N", the result codes;
//   expected_import.hex   the used bytes of the import block, on success;
//   expected_export.css   the exported text, on success.
// Expected outputs are written by the conformance_regenerate tool from the
// Linux build, and only when someone runs it; a case without expected.txt
// is pending: it runs, and its faults count, but nothing is compared.
#pragma once

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "conformance/byte_text.h"
#include "conformance/filter_driver.h"

namespace conformance {

namespace fs = std::filesystem;

struct ConformanceCase {
    std::string name;
    fs::path directory;
    std::optional<Bytes> css;        // terminated by two zero bytes
    std::optional<Bytes> hostBlock;  // from host_block.hex
    std::string loadError;
};

inline Bytes terminated(Bytes text) {
    text.push_back(0);
    text.push_back(0);
    return text;
}

inline ConformanceCase loadCase(const fs::path& directory) {
    ConformanceCase c;
    c.name = directory.filename().string();
    c.directory = directory;
    if (auto css = readFileBytes(directory / "input.css")) c.css = terminated(std::move(*css));
    if (auto hex = readFileText(directory / "host_block.hex")) {
        std::string error;
        c.hostBlock = parseHex(*hex, &error);
        if (!c.hostBlock) c.loadError = "host_block.hex: " + error;
    }
    if (c.css && c.hostBlock) c.loadError = "a case has input.css or host_block.hex, not both";
    if (!c.css && !c.hostBlock && c.loadError.empty()) c.loadError = "no input.css or host_block.hex";
    return c;
}

// Every case directory under `root`, in name order.
inline std::vector<ConformanceCase> loadCases(const fs::path& root) {
    std::vector<fs::path> directories;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        if (entry.is_directory()) directories.push_back(entry.path());
    }
    std::sort(directories.begin(), directories.end());
    std::vector<ConformanceCase> cases;
    for (const auto& d : directories) cases.push_back(loadCase(d));
    return cases;
}

struct CaseOutcome {
    bool imported = false;
    ImportOutcome importOutcome;
    bool exported = false;
    ExportOutcome exportOutcome;
    bool fileExported = false;
    ExportOutcome fileOutcome;
};

// Import (for a CSS case), then export of the result or of the given host
// data, to memory and, when `file` is given, into the middle of a file.
inline CaseOutcome runInputs(const FilterEntryPoints& filter, const std::optional<Bytes>& css,
                             const std::optional<Bytes>& hostBlock, ExportFile* file) {
    CaseOutcome outcome;
    std::optional<Bytes> host = hostBlock;
    if (css) {
        outcome.imported = true;
        outcome.importOutcome = runImport(filter, *css);
        if (outcome.importOutcome.result == 0 && outcome.importOutcome.faults.empty()) {
            host = exportContainerFor(outcome.importOutcome.block);
        }
    }
    if (host) {
        outcome.exported = true;
        outcome.exportOutcome = runMemoryExport(filter, *host);
        if (file != nullptr) {
            outcome.fileExported = true;
            outcome.fileOutcome = runFileExport(filter, *host, *file);
        }
    }
    return outcome;
}

inline CaseOutcome runCase(const FilterEntryPoints& filter, const ConformanceCase& c, ExportFile* file = nullptr) {
    return runInputs(filter, c.css, c.hostBlock, file);
}

// Contract breaches seen in a run, and a file export that disagrees with
// the memory export of the same data.
inline std::vector<std::string> faultsOf(const CaseOutcome& o) {
    std::vector<std::string> faults = o.importOutcome.faults;
    faults.insert(faults.end(), o.exportOutcome.faults.begin(), o.exportOutcome.faults.end());
    faults.insert(faults.end(), o.fileOutcome.faults.begin(), o.fileOutcome.faults.end());
    if (o.fileExported && o.exported && o.fileOutcome.faults.empty()) {
        if (o.fileOutcome.result != o.exportOutcome.result) {
            faults.push_back("file export returned " + std::to_string(o.fileOutcome.result) + ", memory export " +
                             std::to_string(o.exportOutcome.result));
        } else if (o.fileOutcome.text != o.exportOutcome.text) {
            faults.push_back("file export wrote other bytes than memory export");
        }
    }
    return faults;
}

inline std::string resultLines(const CaseOutcome& o) {
    std::string text;
    if (o.imported) text += "import " + std::to_string(o.importOutcome.result) + "\n";
    if (o.exported) text += "export " + std::to_string(o.exportOutcome.result) + "\n";
    return text;
}

inline std::string firstDifference(const Bytes& actual, const Bytes& expected) {
    std::size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i]) ++i;
    return "differs from offset " + std::to_string(i) + " (" + std::to_string(actual.size()) + " bytes, expected " +
           std::to_string(expected.size()) + ")";
}

struct Verdict {
    bool pending = false;  // no expected outputs yet
    std::vector<std::string> failures;
};

inline Verdict judge(const ConformanceCase& c, const CaseOutcome& o) {
    Verdict verdict;
    if (!c.loadError.empty()) {
        verdict.failures.push_back(c.loadError);
        return verdict;
    }
    verdict.failures = faultsOf(o);
    const auto expectedResults = readFileText(c.directory / "expected.txt");
    if (!expectedResults) {
        verdict.pending = true;
        return verdict;
    }
    const std::string actualResults = resultLines(o);
    if (actualResults != *expectedResults) {
        verdict.failures.push_back("results are\n" + actualResults + "expected\n" + *expectedResults);
        return verdict;
    }
    if (o.imported && o.importOutcome.result == 0) {
        const auto hex = readFileText(c.directory / "expected_import.hex");
        const auto expected = hex ? parseHex(*hex) : std::nullopt;
        if (!expected) {
            verdict.failures.push_back("expected_import.hex is missing or malformed");
        } else if (o.importOutcome.block != *expected) {
            verdict.failures.push_back("import block " + firstDifference(o.importOutcome.block, *expected));
        }
    }
    if (o.exported && o.exportOutcome.result == 0) {
        const auto expected = readFileBytes(c.directory / "expected_export.css");
        if (!expected) {
            verdict.failures.push_back("expected_export.css is missing");
        } else if (o.exportOutcome.text != *expected) {
            verdict.failures.push_back("exported text " + firstDifference(o.exportOutcome.text, *expected));
        }
    }
    return verdict;
}

// A style name from a record, for the comments of the hex file: ASCII as it
// is, anything else as \uXXXX.
inline std::string recordName(const Bytes& block, std::size_t record) {
    static const char digits[] = "0123456789abcdef";
    const std::size_t nameBytes = readU16(block, record + 246);
    std::string name;
    for (std::size_t i = 0; i + 1 < nameBytes && record + 274 + i + 1 < block.size(); i += 2) {
        const std::uint16_t unit = readU16(block, record + 274 + i);
        if (unit == 0) break;
        if (unit >= 0x20 && unit < 0x7f) {
            name += static_cast<char>(unit);
        } else {
            name += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) name += digits[(unit >> shift) & 15];
        }
    }
    return name;
}

// The import block in hex, one commented paragraph per record.
inline std::string formatImportBlock(const Bytes& block) {
    std::ostringstream out;
    out << "# header: " << readU32(block, 0) << " bytes used, records from " << readU32(block, 4) << ", "
        << readU32(block, 8) << " records\n";
    out << formatHexLines(block, 0, std::min<std::size_t>(12, block.size()));
    std::size_t at = 12;
    const std::uint32_t count = readU32(block, 8);
    for (std::uint32_t k = 1; k <= count && at < block.size(); ++k) {
        const std::uint32_t size = readU32(block, at);
        if (size == 0 || size > block.size() - at) break;
        out << "# record " << k << ": " << recordName(block, at) << "\n";
        out << formatHexLines(block, at, at + size);
        at += size;
    }
    if (at < block.size()) {
        out << "# rest\n";
        out << formatHexLines(block, at, block.size());
    }
    return out.str();
}

// Writes the expected outputs of a case from an outcome (the Linux build's)
// and removes those that no longer apply.
inline bool writeExpected(const ConformanceCase& c, const CaseOutcome& o) {
    bool ok = writeFileText(c.directory / "expected.txt", resultLines(o));
    std::error_code ignored;
    if (o.imported && o.importOutcome.result == 0) {
        ok = writeFileText(c.directory / "expected_import.hex", formatImportBlock(o.importOutcome.block)) && ok;
    } else {
        fs::remove(c.directory / "expected_import.hex", ignored);
    }
    if (o.exported && o.exportOutcome.result == 0) {
        ok = writeFileBytes(c.directory / "expected_export.css", o.exportOutcome.text) && ok;
    } else {
        fs::remove(c.directory / "expected_export.css", ignored);
    }
    return ok;
}

// One transcript line: results, sizes and digests of everything a run gave,
// and its faults. Two builds that agree byte for byte write the same line.
inline std::string transcriptLine(const std::string& label, const CaseOutcome& o) {
    std::ostringstream line;
    line << label << ":";
    if (o.imported) {
        line << " import=" << o.importOutcome.result;
        if (o.importOutcome.result == 0) {
            line << " " << o.importOutcome.block.size() << "/" << digest(o.importOutcome.block);
        }
    }
    if (o.exported) {
        line << " export=" << o.exportOutcome.result;
        if (o.exportOutcome.result == 0) {
            line << " " << o.exportOutcome.text.size() << "/" << digest(o.exportOutcome.text);
        }
    }
    if (o.fileExported) line << " file=" << o.fileOutcome.result;
    for (const auto& fault : faultsOf(o)) line << " [" << fault << "]";
    return line.str();
}

// The style sheets of the corpus, in the order of its MANIFEST.tsv (the
// column "file", relative to the corpus directory).
inline std::vector<std::string> corpusFiles(const fs::path& corpus) {
    std::vector<std::string> files;
    const auto manifest = readFileText(corpus / "MANIFEST.tsv");
    if (!manifest) return files;
    std::istringstream lines(*manifest);
    std::string line;
    std::size_t column = std::string::npos;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) fields.push_back(cell);
        if (column == std::string::npos) {
            const auto it = std::find(fields.begin(), fields.end(), "file");
            if (it == fields.end()) return files;
            column = static_cast<std::size_t>(it - fields.begin());
        } else if (column < fields.size() && !fields[column].empty()) {
            files.push_back(fields[column]);
        }
    }
    return files;
}

}  // namespace conformance
