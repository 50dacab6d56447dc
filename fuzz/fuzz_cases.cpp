/*
 * Runs imports and exports on fuzz input and judges the results by rules that hold for any input,
 * and by comparing runs that must agree. Each of the four public checks counts the live global
 * blocks first, turns its input into a text or a host container, makes its calls through the
 * harness and returns the first fault, or an empty string. The helpers before them predict result
 * codes from the input alone, so that a wrong code is found even when the output is well formed.
 * The leak check comes last and is reached only when nothing else failed.
 */
#include "fuzz/fuzz_cases.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>

#include "fuzz/block_checks.h"
#include "fuzz/export_input.h"
#include "fuzz/harness.h"
#include "fuzz/host_container.h"
#include "hostdata/style_record.h"
#include "platform/test_hooks.h"

namespace cssfilter::fuzzing {
namespace {

namespace Rec = StyleRecord;

template <typename... Parts>
std::string describe(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// The text and a few zero bytes after it: whatever its first two bytes are,
// a UTF-16 reading of it also finds a terminating zero unit inside.
Bytes terminated(ConstBytes input) {
    Bytes text(input.begin(), input.end());
    // Two zeros wouldn't do for an odd length. After 3 bytes, the pair at 2 and 3 mixes the last
    // byte with a zero, and only the pair at 4 and 5 is a zero unit.
    text.insert(text.end(), 4, 0);
    return text;
}

// The pointer is valid only while the bytes live and keep their size.
const char* asText(const Bytes& bytes) { return reinterpret_cast<const char*>(bytes.data()); }

bool startsWithUtf16Mark(ConstBytes text) {
    // Accepts both byte orders.
    return text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF));
}

// The import reads a narrow text that begins so as UTF-8, not as the bytes
// of the code page.
bool startsWithUtf8Mark(ConstBytes text) {
    return text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF;
}

bool startsWithLower(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    // Folds only the text, and only A to Z, so the prefix must be given in lower case.
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool hasHtmlPrologue(std::string_view text) {
    return startsWithLower(text, "<html") || startsWithLower(text, "<!doctype");
}

// Every global block that a check made or received is freed again.
class LiveBlocks {
public:
    // Must be constructed before the first call of a check, since blocks that already exist then
    // are not counted against it.
    LiveBlocks() : before_(platform_testing::liveGlobalBlocks()) {}
    std::string leaked() const {
        const std::size_t now = platform_testing::liveGlobalBlocks();
        return now == before_ ? std::string{} : describe(now - before_, " global blocks left behind");
    }

private:
    std::size_t before_;
};

// The import's result and block, as every import must give them.
std::string checkImportOutcome(const ImportOutcome& outcome) {
    // Code 3 is missing on purpose: it is accepted only by checkImportUnderMemoryFailure, where
    // memory is made to fail.
    if (outcome.code != 0 && outcome.code != 1 && outcome.code != 9) return describe("import returned ", outcome.code);
    // Tests both directions: success without a block is as wrong as a failure with one.
    if (outcome.stored != (outcome.code == 0)) return describe("import stored a block with code ", outcome.code);
    if (outcome.code == 0) return checkImporterBlock(outcome.block);
    return {};
}

// The same import with global memory failing after a few successes: it
// either fails with code 3 or gives the block of the undisturbed run.
std::string checkImportUnderMemoryFailure(const Bytes& text, const ImportOutcome& undisturbed, long successes) {
    const ImportOutcome outcome = importText(asText(text), successes);
    if (outcome.code == 3) return outcome.stored ? "a failed import stored a block" : "";
    // A run that never reached the failing allocation must match completely, in code and in every
    // byte of the block.
    if (outcome.code != undisturbed.code || outcome.block != undisturbed.block) {
        return describe("with memory failing after ", successes, " successes the import returned ", outcome.code);
    }
    return {};
}

// Depends on nothing but the input, so the same input always fails memory at the same point and a
// fault can be reproduced. The multiplication wraps at 32 bits.
std::uint32_t mix(ConstBytes input) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t byte : input) hash = (hash ^ byte) * 16777619u;
    return hash;
}

// --- what the export will make of the style names ---------------------------

bool isForbiddenInSelector(std::uint16_t unit) {
    // A space isn't listed, although checkExportedText rejects one in a selector: a name with a
    // space is predicted to export with code 0.
    return unit == '#' || unit == '{' || unit == '}' || unit == '/' || unit == '@' || unit == '\\';
}

// Ignores case for a to z only, so [Normal] matches, and the length must be the same.
bool isNormalStyleName(const std::u16string& name) {
    constexpr std::u16string_view normal = u"[NORMAL]";
    if (name.size() != normal.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char16_t unit = name[i];
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
        if (unit != normal[i]) return false;
    }
    return true;
}

struct NamePrediction {
    // Empty when the records leave the result open; callers then skip the comparison.
    std::optional<std::uint16_t> code;  // 0 or 11 when the names decide it
    bool parentOutside = false;         // an exported style names a parent past the table
};

// Walks the records as the export does: which styles are exported, and
// whether one of them has a name that can't become a selector. Names without
// their terminating zero leave the outcome open.
NamePrediction predictNames(ConstBytes records, std::uint16_t count) {
    NamePrediction prediction;
    bool normalSeen = false;
    bool nameFault = false;
    std::size_t at = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        const auto size = tryReadLE<std::uint32_t>(records, at);
        // A broken chain ends the prediction with nothing decided, and also drops a parentOutside
        // found earlier.
        if (!size || *size < Rec::kName + 2 || !fitsIn(records.size(), at, *size)) return {};
        ConstBytes record = records.subspan(at, *size);
        // Advances before any of the skips below, so that each of them goes on with the next
        // record.
        at += *size;
        const StyleRecordFields fields = readStyleRecordFields(record);
        const std::uint16_t nameBytes = fields.nameBytes;
        const std::uint16_t kind = fields.kind;
        // Records with an empty name or of another kind aren't exported, so their names and
        // parents can't affect the result.
        if (nameBytes <= 2 || (kind != 1 && kind != 2)) continue;
        std::u16string name;
        bool terminated = false;
        // Stops at the first zero unit, at the end of nameBytes or at the end of the record,
        // whichever comes first.
        for (std::size_t unit = 0; unit < nameBytes / 2u && fitsIn(record.size(), Rec::kName + 2 * unit, 2); ++unit) {
            const std::uint16_t value = readU16(record, Rec::kName + 2 * unit);
            if (value == 0) {
                terminated = true;
                break;
            }
            name.push_back(static_cast<char16_t>(value));
        }
        if (!terminated) return {};
        // Only the first such style is passed over, and its parent isn't looked at. A second one
        // is treated like any other style.
        if (!normalSeen && nameBytes >= 9 && isNormalStyleName(name)) {
            normalSeen = true;
            continue;
        }
        const std::int16_t parent = fields.parentIndex;
        // Parents count from 1 here. With 3 records, parent 3 is inside the table and 4 is
        // outside; 0, 1 and negative values never count as outside.
        if (parent >= 2 && parent > count) prediction.parentOutside = true;
        if (std::any_of(name.begin(), name.end(), [](char16_t u) { return isForbiddenInSelector(u); })) {
            nameFault = true;
        }
    }
    // One unusable name among the exported styles is enough for 11, wherever it stands.
    prediction.code = nameFault ? 11 : 0;
    return prediction;
}

// --- checks of one export --------------------------------------------------

// The exported text is handed back followed by a whole zero unit: a text
// whose first style name begins with the characters that are the bytes of a
// byte-order mark (y and thorn with diaeresis in Windows-1252) reads as
// UTF-16, which ends only at a zero unit.
std::string checkReimport(const std::string& text) {
    const Bytes bytes = terminated(ConstBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const ImportOutcome again = importText(asText(bytes));
    if (std::string fault = checkImportOutcome(again); !fault.empty()) return "exported CSS: " + fault;
    const bool readsAsUtf16 = startsWithUtf16Mark(bytes);
    // For a narrow text, code 1 must appear exactly when the text is empty. Code 9 also gets past
    // this test, since a nonempty text then agrees with a code other than 1.
    if ((again.code == 1) != text.empty() && !readsAsUtf16) {
        return describe("exported CSS imported with code ", again.code);
    }
    return {};
}

std::string checkExportOutcome(const ExportOutcome& outcome, const ExportRequest& request) {
    // Locks and host bytes are checked before the code is looked at, because they must be right
    // after a failure as well.
    if (outcome.hostLocks != 0) return "host block left locked";
    if (!outcome.hostUnchanged) return "host block changed";
    const bool memory = request.output == Output::Memory;
    if (outcome.code != 0) {
        if (outcome.stored) return describe("export stored a block with code ", outcome.code);
        // A bytesWritten that still holds this value is taken as one that the export never stored
        // to. The same value is expected below when no count was asked for.
        if (outcome.bytesWritten != 0xFEEDFACE) return "export stored a byte count on failure";
        return {};
    }
    if (memory && !outcome.stored) return "memory export stored no block";
    if (!memory && outcome.stored) return "file export stored a block";
    if (request.askForCount && outcome.bytesWritten != outcome.text.size()) {
        return describe("byte count ", outcome.bytesWritten, " for ", outcome.text.size(), " bytes");
    }
    if (!request.askForCount && outcome.bytesWritten != 0xFEEDFACE) return "byte count stored without a pointer";
    if (memory) {
        const auto count = static_cast<std::uint32_t>(outcome.text.size());
        // Only memory output has a block with a final zero; the text check after it applies to
        // files too.
        if (std::string fault = checkExportBlock(outcome.block, count); !fault.empty()) return fault;
    }
    return checkExportedText(outcome.text);
}

// The code the container alone decides, before any record is looked at.
std::optional<std::uint16_t> containerResult(const ExportInput& input) {
    const std::uint16_t version = input.shape.version;
    // The version outranks everything else: 1801 gives 10 and 899 gives 1, even when the section
    // or the table is wrong as well.
    if (version < 900 || version > 1800) return version > 1800 ? 10 : 1;
    // The section kind matters only without layout A.
    if (!input.shape.layoutA && input.shape.sectionKind != 2) return 1;
    // A table of 48 bytes or less holds no styles, so the export succeeds with empty text whatever
    // the record count claims.
    if (styleTableSize(input.shape, input.records.size()) <= 48) return 0;
    if (input.recordCount == 0) return 0;
    // Here the records decide, and checkExportCode goes on to predictNames.
    return std::nullopt;
}

std::string checkExportCode(const ExportInput& input, const ExportOutcome& outcome, bool failureInjected) {
    const std::uint16_t code = outcome.code;
    if (auto decided = containerResult(input)) {
        // Failing memory also fails the lock of the host block (code 1); a
        // bad header is found before any output memory is asked for, a bad
        // section only after it.
        const bool headerDecides = input.shape.version < 900 || input.shape.version > 1800;
        if (failureInjected && (code == 1 || (!headerDecides && code == 3))) return {};
        if (code != *decided) return describe("export returned ", code, ", expected ", *decided);
        if (code == 0 && !outcome.text.empty()) return "export of a block without styles wrote text";
        return {};
    }
    // Code 10 is no longer possible at this point, since a version above 1800 was settled by the
    // container.
    const bool allowed = code == 0 || code == 11 || code == 1 || (failureInjected && code == 3);
    if (!allowed) return describe("export returned ", code);
    // Raw records may break anywhere, and failing memory may end the run early, so nothing
    // narrower than the allowed codes can be demanded.
    if (input.rawRecords || failureInjected) return {};
    // A table that claims more records than there are runs past the block.
    if (input.recordCount > input.recordsFound) {
        return code == 1 ? "" : describe("export of ", input.recordsFound, " records claimed as ",
                                         input.recordCount, " returned ", code);
    }
    const NamePrediction names = predictNames(input.records, input.recordCount);
    // The records chain correctly here, so the one accepted reason for code 1 is an exported style
    // whose parent lies past the table.
    if (code == 1 && !names.parentOutside) return "export of well-formed records returned 1";
    // A 1 that got this far was explained by a parent, and it may come before a name fault is
    // noticed, so it isn't compared with the prediction.
    if (names.code && code != 1 && code != *names.code) {
        return describe("export returned ", code, ", the style names give ", *names.code);
    }
    return {};
}

}  // namespace

std::string checkNarrowImport(ConstBytes input) {
    const LiveBlocks live;
    const Bytes text = terminated(input);
    const ImportOutcome outcome = importText(asText(text));
    // Compares the buffer that was handed to the import with the untouched input.
    if (!std::equal(input.begin(), input.end(), text.begin())) return "import changed the caller's text";
    if (std::string fault = checkImportOutcome(outcome); !fault.empty()) return fault;
    if (!startsWithUtf16Mark(input)) {
        // A zero in the first byte ends the text at once, so it counts as empty whatever follows.
        const bool empty = input.empty() || input[0] == 0;
        if ((outcome.code == 1) != empty) return describe("import returned ", outcome.code);
        // The view made from the pointer ends at the first zero byte, as the import's text does.
        // The prologue has to start at the very first byte to count.
        if (hasHtmlPrologue(asText(text)) && outcome.code != 9) return "an HTML prologue was imported";
    }
    if (outcome.code == 0) {
        // Lets 0 to 3 allocations succeed. Only successful imports are repeated, as they have a
        // block to compare with.
        const long successes = static_cast<long>(mix(input) % 4);
        if (std::string fault = checkImportUnderMemoryFailure(text, outcome, successes); !fault.empty()) return fault;
    }
    return live.leaked();
}

std::string checkUtf16Import(ConstBytes input) {
    const LiveBlocks live;
    Bytes little{0xFF, 0xFE};
    Bytes big{0xFE, 0xFF};
    Bytes narrow;
    bool narrowComparable = true;
    bool ended = false;
    // Reads the input as little-endian units; an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < input.size(); i += 2) {
        const auto unit = static_cast<std::uint16_t>(input[i] | input[i + 1] << 8);
        little.insert(little.end(), {input[i], input[i + 1]});
        big.insert(big.end(), {input[i + 1], input[i]});
        if (unit == 0) ended = true;
        // The UTF-16 texts keep the units after the first zero, while the narrow text stops there.
        // The import must ignore that tail, or the results differ.
        if (ended) continue;
        // Units that are one code page byte of the same value.
        if (unit == 0 || unit > 0xFF || (unit >= 0x80 && unit < 0xA0)) narrowComparable = false;
        // Units 0x80 to 0x9F are ruled out above because Windows-1252 gives most of those bytes
        // other characters: byte 0x80 is U+20AC, not U+0080. The byte is added even when the
        // comparison is already off.
        narrow.push_back(static_cast<std::uint8_t>(unit));
    }
    little.insert(little.end(), {0, 0});
    big.insert(big.end(), {0, 0});
    narrow.insert(narrow.end(), 4, 0);
    const Bytes bigBefore = big;

    const ImportOutcome fromLittle = importText(asText(little));
    const ImportOutcome fromBig = importText(asText(big));
    // A big-endian text must be converted in a copy; swapping its bytes in place would show here.
    if (big != bigBefore) return "import changed the caller's big-endian text";
    if (std::string fault = checkImportOutcome(fromLittle); !fault.empty()) return "little-endian: " + fault;
    // Both texts hold the same units, so even a failure must have the same code.
    if (fromBig.code != fromLittle.code || fromBig.block != fromLittle.block) {
        return describe("big-endian import returned ", fromBig.code, ", little-endian ", fromLittle.code,
                        fromBig.code == fromLittle.code ? ", blocks differ" : "");
    }
    // Bytes 2 and 3 are the first unit after the mark. They exist even for empty input, thanks to
    // the zero unit appended above.
    const bool onlyMark = little[2] == 0 && little[3] == 0;
    if (onlyMark && fromLittle.code != 9) return describe("a byte-order mark alone imported with ", fromLittle.code);
    // Units 0x00FF and 0x00FE would become the narrow bytes FF FE, which read as a mark and change
    // the meaning of the rest, so such texts aren't compared.
    if (!onlyMark && narrowComparable && !startsWithUtf16Mark(narrow) && !startsWithUtf8Mark(narrow)) {
        const ImportOutcome fromNarrow = importText(asText(narrow));
        if (fromNarrow.code != fromLittle.code || fromNarrow.block != fromLittle.block) {
            return describe("UTF-16 import returned ", fromLittle.code, ", the same narrow text ", fromNarrow.code);
        }
    }
    return live.leaked();
}

std::string checkExport(ConstBytes input) {
    const LiveBlocks live;
    const ExportInput decoded = decodeExportInput(input);
    const Bytes host = wrapRecords(decoded.records, decoded.recordCount, decoded.shape);

    const ExportOutcome outcome = exportHostData(host, decoded.request);
    // Checks what holds for any export first, then whether this code fits this input.
    if (std::string fault = checkExportOutcome(outcome, decoded.request); !fault.empty()) return fault;
    if (std::string fault = checkExportCode(decoded, outcome, false); !fault.empty()) return fault;
    if (outcome.code == 0) {
        if (std::string fault = checkReimport(outcome.text); !fault.empty()) return fault;
    }
    if (decoded.compareWithFile) {
        // Only the output changes, so code and text must be the same as for memory output.
        ExportRequest toFile = decoded.request;
        toFile.output = Output::File;
        const ExportOutcome file = exportHostData(host, toFile);
        if (std::string fault = checkExportOutcome(file, toFile); !fault.empty()) return "file output: " + fault;
        if (file.code != outcome.code) return describe("file output returned ", file.code, ", memory ", outcome.code);
        if (file.code == 0 && file.text != outcome.text) return "file and memory output differ";
    }
    if (decoded.injectFailure) {
        ExportRequest failingRequest = decoded.request;
        // The container is used again as it is, which is sound because checkExportOutcome has
        // shown that the first export left it unchanged.
        failingRequest.failMemoryAfter = decoded.failureAfter;
        const ExportOutcome failing = exportHostData(host, failingRequest);
        if (std::string fault = checkExportOutcome(failing, failingRequest); !fault.empty()) {
            return "with memory failing: " + fault;
        }
        if (std::string fault = checkExportCode(decoded, failing, true); !fault.empty()) {
            return "with memory failing: " + fault;
        }
        // The code may differ from the undisturbed run, but a success must not lose or change
        // text.
        if (failing.code == 0 && failing.text != outcome.text) return "with memory failing: other text";
    }
    return live.leaked();
}

std::string checkRoundTrip(ConstBytes input) {
    const LiveBlocks live;
    const Bytes text = terminated(input);
    const ImportOutcome imported = importText(asText(text));
    if (std::string fault = checkImportOutcome(imported); !fault.empty()) return fault;
    // A text that the import refuses is no fault here; only its blocks still have to be freed.
    if (imported.code != 0) return live.leaked();

    const ImportedRecords records = recordsOfImporterBlock(imported.block);
    const Bytes host = wrapRecords(records.bytes, records.count);
    const ExportOutcome exported = exportHostData(host);
    if (std::string fault = checkExportOutcome(exported, ExportRequest{}); !fault.empty()) return fault;
    // Stricter than checkExportCode: the importer's records chain correctly and have parentIndex
    // 0, so neither reason for code 1 can apply.
    if (exported.code != 0 && exported.code != 11) return describe("export of imported records returned ", exported.code);
    const NamePrediction names = predictNames(records.bytes, records.count);
    // checkImporterBlock has already made sure that each name is terminated, so the prediction
    // isn't left open by a missing zero.
    if (names.code && *names.code != exported.code) {
        return describe("export of imported records returned ", exported.code, ", the names give ", *names.code);
    }
    if (exported.code == 0) {
        if (std::string fault = checkReimport(exported.text); !fault.empty()) return fault;
    }
    return live.leaked();
}

}  // namespace cssfilter::fuzzing
