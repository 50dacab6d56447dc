/*
 * Passes small CSS texts and single style records through the filter and turns what comes back
 * into plain values. Import and export work in opposite directions, but both copy the returned
 * global memory block into a byte vector and free it before reading the copy. The stored
 * declarations come straight from the declaration parser, with no block involved. No state is kept
 * between calls.
 */
#include "tools/css_support/filter_probes.h"

#include <cstdint>
#include <stdexcept>

#include "base/little_endian.h"
#include "cssfilter.h"
#include "hostdata/importer_block.h"
#include "reader/declaration_parser.h"
#include "reader/keywords.h"

namespace cssfilter::css_support {
namespace {

using test_support::Bytes;

// Walks the attribute records from `from` to the end of the record, stepping by the size each one
// states. If several display records carry a frame, the last one read ends up in `frame`.
std::vector<AttributeFields> attributesOf(ConstBytes record, std::size_t from, std::optional<FrameFields>& frame) {
    std::vector<AttributeFields> attributes;
    for (std::size_t at = from; at < record.size();) {
        const std::optional<AttributeFields> attribute = readAttributeRecord(record, at);
        // A size of 0 would never move `at` forward and the loop would not end.
        if (!attribute || attribute->attrSize == 0) throw std::runtime_error("unreadable attribute record");
        // The size tells the two forms of a display record apart; the longer one has its frame
        // directly behind the head.
        if (attribute->attrType == AttributeRecord::Display &&
            attribute->attrSize == AttributeRecord::kSizeDisplayWithFrame) {
            frame = readFrameRecord(record, at + AttributeRecord::kHeadBytes);
        }
        attributes.push_back(*attribute);
        at += attribute->attrSize;
    }
    return attributes;
}

}  // namespace

std::optional<ImportedRecord> importFirstRecord(const std::string& css) {
    HGLOBAL block = nullptr;
    if (WF_Import(0, 0, css.c_str(), &block, 0, 0) != 0 || block == nullptr) return std::nullopt;
    const Bytes bytes = test_support::globalBlockBytes(block);
    GlobalFree(block);
    const ConstBytes all(bytes);
    if (readU32(all, ImporterBlock::kRecordCount) == 0) return std::nullopt;
    // The header states its own size, and the first record starts right behind it.
    const std::size_t first = readU32(all, ImporterBlock::kHeaderSize);
    const std::uint32_t size = readU32(all, first + StyleRecord::kRecordSize);
    const ConstBytes record = all.subspan(first, size);

    ImportedRecord imported;
    imported.fields = readStyleRecordFields(record);
    // The name has no fixed length, so the fields must be read first: nameBytes tells where the
    // attribute records begin.
    imported.attributes = attributesOf(record, StyleRecord::kFixedBytes + imported.fields.nameBytes, imported.frame);
    return imported;
}

std::vector<std::string> exportDeclarations(const test_support::StyleFields& style) {
    const test_support::GlobalBlock host(test_support::hostBlockOf({style}));
    HGLOBAL out = nullptr;
    std::uint32_t written = 0;
    // INVALID_HANDLE_VALUE: the text goes into a memory block.
    const HANDLE memory = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
    if (WF_Export(host.handle(), memory, &out, nullptr, &written) != 0 || out == nullptr) {
        throw std::runtime_error("the export failed");
    }
    const Bytes bytes = test_support::globalBlockBytes(out);
    GlobalFree(out);
    // The memory block can be larger than the text, so `written` sets the end.
    const std::string text(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(written));

    // One rule: the selector line, then a declaration a line, each behind a
    // tab and ending with ";", lines ending with CR LF.
    std::vector<std::string> declarations;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The selector and brace lines fail this test. A line of a tab, "color: red" and ";" has
        // 12 characters, and the 10 from index 1 are kept.
        if (line.size() > 2 && line[0] == '\t' && line.back() == ';') {
            declarations.push_back(line.substr(1, line.size() - 2));
        }
        // For a last line without a line feed this goes past the end, which ends the loop.
        at = end + 1;
    }
    return declarations;
}

std::vector<std::string> storedDeclarations(std::string_view block) {
    std::vector<std::string> stored;
    const std::optional<DeclarationList> list = parseDeclarationBlock(block);
    // A block that cannot be parsed gives the same empty result as one whose declarations were all
    // dropped.
    if (!list) return stored;
    for (const auto& declaration : *list) {
        stored.push_back(std::string(propertyName(declaration->property)) + ": " + std::string(declaration->value));
    }
    return stored;
}

}  // namespace cssfilter::css_support
