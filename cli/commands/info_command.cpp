// `cssfilter info [--json]`: GetFilterInfo called as a host calls it, with
// a whole 56-byte record reserved, and the record decoded field by field.
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>

#include "base/little_endian.h"
#include "cli/commands/command_options.h"
#include "cli/commands/commands.h"
#include "cli/host/file_io.h"
#include "cssfilter.h"

namespace cssfilter::cli {
namespace {

using Record = std::array<std::uint8_t, FILTER_INFO_BYTES>;

// The record as the filter leaves it. The bytes are preset to 0xA5, so that
// a byte the filter did not write would show.
Record filterInfoRecord() {
    Record bytes;
    bytes.fill(0xA5);
    FilterInfo info;
    // Carries the 0xA5 preset into the struct, as the filter writes to that and not to the array.
    // Both copies use sizeof info, which must not exceed the record's 56 bytes.
    std::memcpy(&info, bytes.data(), sizeof info);
    // Set after the copy, which would overwrite it, and before the call, because it tells the
    // filter how much room is reserved.
    info.size = FILTER_INFO_BYTES;
    GetFilterInfo(&info);
    std::memcpy(bytes.data(), &info, sizeof info);
    return bytes;
}

// Two digits for each byte, with a blank before every fourth byte except the first: 38 00 00 00 a5
// becomes "38000000 a5". The whole record gives 14 groups.
std::string hexText(const Record& bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
        if (i != 0 && i % 4 == 0) out += ' ';
        out += pair;
    }
    return out;
}

// An empty range counts as zero. A preset byte left at 0xA5 makes the result false.
bool allZero(ConstBytes bytes) {
    for (const std::uint8_t b : bytes) {
        if (b != 0) return false;
    }
    return true;
}

std::string zeroText(ConstBytes bytes) { return allZero(bytes) ? "zero" : "NOT zero"; }

std::string textReport(const Record& record) {
    const ConstBytes bytes(record);
    std::string out = "GetFilterInfo record, " + std::to_string(record.size()) + " bytes\n";
    // snprintf cuts a row at 159 characters, so a much longer meaning would need a larger buffer.
    // Unnamed fields have an empty meaning, and the erase removes the padding that would otherwise
    // end their rows.
    auto line = [&out](const char* offset, const char* name, const std::string& value, const char* meaning) {
        char text[160];
        std::snprintf(text, sizeof text, "  %-4s %-16s %-6s %s", offset, name, value.c_str(), meaning);
        std::string row = text;
        row.erase(row.find_last_not_of(' ') + 1);
        out += row + "\n";
    };
    // The rows cover the record without a gap: four 32-bit values up to byte 15, six bytes from
    // 16, a 16-bit value at 22 and 32 bytes from 24 to 55.
    line("0", "size", std::to_string(readU32(bytes, 0)), "bytes of the record written (the reserved size, at most 56)");
    line("4", "lowestVersion", std::to_string(readU32(bytes, 4)), "oldest host style data version WF_Export reads");
    line("8", "highestVersion", std::to_string(readU32(bytes, 8)), "newest host style data version WF_Export reads");
    line("12", "(unnamed)", std::to_string(readU32(bytes, 12)), "");
    line("16", "(6 bytes)", zeroText(bytes.subspan(16, 6)), "");
    line("22", "(unnamed)", std::to_string(readU16(bytes, 22)), "");
    line("24", "(32 bytes)", zeroText(bytes.subspan(24, 32)), "");
    return out + "  bytes " + hexText(record) + "\n";
}

std::string jsonReport(const Record& record) {
    const ConstBytes bytes(record);
    // ordered_json keeps the keys in the order they are added, which here follows the record; the
    // plain json type would sort them.
    nlohmann::ordered_json out;
    out["size"] = readU32(bytes, 0);
    out["lowestVersion"] = readU32(bytes, 4);
    out["highestVersion"] = readU32(bytes, 8);
    out["offset12"] = readU32(bytes, 12);
    out["offset22"] = readU16(bytes, 22);
    // One answer for both unnamed ranges, 16 to 21 and 24 to 55; the value at 22 between them is
    // reported on its own.
    out["otherBytesZero"] = allZero(bytes.subspan(16, 6)) && allZero(bytes.subspan(24, 32));
    out["bytes"] = hexText(record);
    return out.dump(2) + "\n";
}

struct InfoOptions {
    bool json = false;
};

int runInfo(const InfoOptions& options) {
    const Record record = filterInfoRecord();
    const std::string text = options.json ? jsonReport(record) : textReport(record);
    writeStandardOutput(text.data(), text.size());
    return 0;
}

}  // namespace

CommandRun defineInfo(CLI::App& command) {
    // Shared ownership keeps the flag's variable alive after this function returns, for the parse
    // that sets it and the run that reads it.
    auto options = std::make_shared<InfoOptions>();
    addFlag(command, "--json", options->json, "as JSON");
    return [options] { return runInfo(*options); };
}

}  // namespace cssfilter::cli
