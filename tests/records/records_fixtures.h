// What the tests of the records library share: a style with every field of
// the fixed part set to a value of its own and an attribute record of each
// shape, the import of a style sheet as the host gets it, and a few corpus
// files to read.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cssfilter.h"
#include "records/host_records.h"
#include "support/corpus_files.h"
#include "support/host_block_builder.h"
#include "support/style_record_samples.h"

namespace cssfilter::records_test {

using Bytes = std::vector<std::uint8_t>;

// Every field a value of its own (test_support::everyFieldSet), the face
// name filling all its 32 bytes, and recordSize and nameBytes 0, for the
// writer to work out.
inline StyleRecordFields everyFieldSet() {
    StyleRecordFields f = test_support::everyFieldSet();
    f.faceName = "Arial Unicode MS Bold Condensed!";
    f.recordSize = 0;
    f.nameBytes = 0;
    return f;
}

inline FrameFields everyFrameFieldSet() {
    FrameFields frame;
    frame.borderWidths = {1, 2, 3, 4};
    frame.padding = {30, 5, 30, 6};
    frame.frameBackColor = 0x00ABCDEF;
    frame.verticalAlign = 2;
    frame.borderColors = {0x00000001, 0x00000100, 0x00010000, 0x00FFFFFF};
    frame.frameMask = 0x3FFF;
    return frame;
}

inline records::AttributeEntry attributeOf(std::uint32_t type, std::uint32_t code, std::uint32_t valueType,
                                  std::int32_t value = 0) {
    records::AttributeEntry entry;
    entry.fields = {0, type, code, valueType, value};
    entry.hasValue = AttributeRecord::valueBytes(valueType) != 0;
    return entry;
}

// A style of every shape of attribute record: none, i32, u8, a type of
// value the records do not use, and a display record with its frame.
inline records::StyleEntry styleWithEverything() {
    namespace A = AttributeRecord;
    records::StyleEntry style;
    style.fields = everyFieldSet();
    style.name = u"Caf\u00E9 \U0001F600";
    style.attributes.push_back(attributeOf(A::WhiteSpace, A::WhiteSpacePre, A::ValueNone));
    style.attributes.push_back(attributeOf(A::MarginLeft, A::UnitTwips, A::ValueInt32, -1440));
    style.attributes.push_back(attributeOf(A::Opacity, 0, A::ValueUInt8, 128));
    style.attributes.push_back(attributeOf(A::Direction, A::DirectionRtl, 5));
    records::AttributeEntry display = attributeOf(A::Display, A::DisplayTableCell, A::ValueNone);
    display.frame = everyFrameFieldSet();
    style.attributes.push_back(display);
    return style;
}

// The block WF_Import returns for `css`, as bytes.
inline Bytes importedBlock(const std::string& css) {
    HGLOBAL block = nullptr;
    if (WF_Import(0, 0, css.c_str(), &block, 0, 0) != 0) return {};
    Bytes bytes = test_support::globalBlockBytes(block);
    GlobalFree(block);
    return bytes;
}

// Every file of the corpus (its MANIFEST.tsv), or none on a machine
// without it.
inline std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    std::istringstream manifest(cssfilter_test::readCorpusFile("MANIFEST.tsv"));
    std::string line;
    std::getline(manifest, line);  // the column names
    while (std::getline(manifest, line)) {
        std::istringstream columns(line);
        std::string column;
        for (int i = 0; i < 4 && std::getline(columns, column, '\t'); ++i) {
        }
        if (!column.empty()) files.push_back(column);
    }
    return files;
}

}  // namespace cssfilter::records_test
