// Builds the seed corpora of the five fuzz targets from CSS files:
//
//   make_seeds OUT_DIR MAX_BYTES FILE...
//
// A file longer than MAX_BYTES is cut into pieces that end right after a
// "}". Each piece becomes a seed of import_narrow and roundtrip as it is, of
// import_utf16 as UTF-16LE units (the target adds the byte-order mark), and
// of export as the plain control head followed by the records that
// importing the piece gives, of records_reader as that importer block. The export target also gets a set of
// hand-made records that reach what imported records never hold: parent
// chains, the "[NORMAL]" and body names, every border, list and line
// spacing form, names that can't become selectors.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/export_input.h"
#include "fuzz/harness.h"
#include "fuzz/host_container.h"
#include "support/host_block_builder.h"

namespace {

namespace fs = std::filesystem;
using cssfilter::fuzzing::Bytes;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::vector<std::string> piecesOf(const std::string& text, std::size_t maxBytes) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = std::min(maxBytes, text.size() - at);
        if (at + length < text.size()) {
            const std::size_t close = text.rfind('}', at + length - 1);
            if (close != std::string::npos && close >= at) length = close + 1 - at;
        }
        pieces.push_back(text.substr(at, length));
        at += length;
    }
    return pieces;
}

// A file name made of the source path's letters and digits.
std::string seedName(const fs::path& source, std::size_t piece) {
    std::string name;
    for (char c : source.relative_path().string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(plain ? c : '_');
    }
    return name + "-" + std::to_string(piece);
}

void writeSeeds(const fs::path& out, const std::string& name, const std::string& css) {
    writeFile(out / "import_narrow" / name, css.data(), css.size());
    writeFile(out / "roundtrip" / name, css.data(), css.size());
    Bytes units;
    for (unsigned char c : css) units.insert(units.end(), {c, 0});
    writeFile(out / "import_utf16" / name, units.data(), units.size());

    const cssfilter::fuzzing::ImportOutcome imported = cssfilter::fuzzing::importText(css.c_str());
    if (imported.code != 0) return;
    writeFile(out / "records_reader" / name, imported.block.data(), imported.block.size());
    const auto records = cssfilter::fuzzing::recordsOfImporterBlock(imported.block);
    if (records.count == 0) return;
    Bytes seed = cssfilter::fuzzing::plainExportControl();
    seed.insert(seed.end(), records.bytes.begin(), records.bytes.end());
    writeFile(out / "export" / name, seed.data(), seed.size());
}

using cssfilter::test_support::StyleFields;

StyleFields style(std::u16string name, std::uint16_t kind, std::int16_t parent = 0) {
    StyleFields fields;
    fields.name = std::move(name);
    fields.kind = kind;
    fields.parentIndex = parent;
    return fields;
}

StyleFields richParagraph(std::u16string name, std::int16_t parent) {
    StyleFields f = style(std::move(name), 1, parent);
    f.paraFlags = 0x8000 | 0x1 | 0x8 | 0x10 | 0x20 | 0x80;
    f.leftIndent = 360;
    f.rightIndent = -20;
    f.firstIndent = -360;
    f.spaceBefore = 283;
    f.spaceAfter = 30;
    f.lineSpacing = 0x8000 | 240;
    f.borderFlags = 0x200 | 0x40 | 0x1 | 0x4;
    f.borderWidth = 15;
    f.borderSpace = 30;
    f.borderColor = 0x0000FF;
    f.paraBackColor = 0x00FF00;
    f.listType = 2;
    f.bulletChar = 0x25E6;
    f.faceName = "Times New Roman";
    f.fontSize = -240;
    f.fontWeight = 700;
    f.italic = 1;
    f.underline = 1;
    f.strikeOut = 1;
    f.textColor = 0x123456;
    f.backColor = 0x80000000;
    return f;
}

StyleFields richCharacter(std::u16string name, std::int16_t parent) {
    StyleFields f = style(std::move(name), 2, parent);
    f.faceName = "Courier New";
    f.fontSize = -200;
    f.fontWeight = 600;
    f.underline = 0;
    f.textColor = 0;
    f.backColor = 0xFF8000;
    f.charMask = 0x1BF;
    return f;
}

std::vector<std::vector<StyleFields>> syntheticStyleSets() {
    std::vector<std::vector<StyleFields>> sets;
    sets.push_back({style(u"[Normal]", 1), richParagraph(u"Heading 1", 1), richCharacter(u"Strong", 0),
                    richParagraph(u"Child", 2), richCharacter(u"Emphasis", 3)});
    sets.push_back({style(u"body", 1), richParagraph(u"p", 1), richParagraph(u"BODY", 2), style(u"", 1),
                    style(u"neither", 0), style(u"three", 3)});
    StyleFields lines = style(u"lines", 1);
    lines.lineSpacing = 150;
    lines.borderFlags = 0x8 | 0x2 | 0x20;
    lines.listType = 6;
    StyleFields sides = style(u"sides", 1, 1);
    sides.borderFlags = 0x1 | 0x2 | 0x200;
    sides.listType = 9;
    sides.paraFlags = 0xC000 | 0x40;
    sets.push_back({lines, sides, richParagraph(u"Later", 4), richParagraph(u"Parent", 1)});
    sets.push_back({style(u"Heading #1", 1), richCharacter(u"a/b", 0)});
    StyleFields quoted = richCharacter(u"quoted face", 0);
    quoted.faceName = "'Odd' }face{";
    StyleFields full = richCharacter(u"thirty-two", 0);
    full.faceName = std::string(32, 'F');
    sets.push_back({quoted, full, richCharacter(std::u16string(200, u'x'), 0)});
    return sets;
}

void writeSyntheticExportSeeds(const fs::path& out) {
    std::size_t number = 0;
    for (const auto& styles : syntheticStyleSets()) {
        Bytes records;
        for (const StyleFields& fields : styles) {
            const Bytes record = cssfilter::test_support::buildStyleRecord(fields);
            records.insert(records.end(), record.begin(), record.end());
        }
        Bytes seed = cssfilter::fuzzing::plainExportControl();
        seed.insert(seed.end(), records.begin(), records.end());
        writeFile(out / "export" / ("synthetic-" + std::to_string(number++)), seed.data(), seed.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make_seeds OUT_DIR MAX_BYTES FILE...\n";
        return 2;
    }
    const fs::path out = argv[1];
    const auto maxBytes = static_cast<std::size_t>(std::strtoul(argv[2], nullptr, 10));
    for (const char* target : {"import_narrow", "import_utf16", "export", "roundtrip", "records_reader"}) {
        fs::create_directories(out / target);
    }
    for (int i = 3; i < argc; ++i) {
        const std::string text = readFile(argv[i]);
        const std::vector<std::string> pieces = piecesOf(text, maxBytes == 0 ? text.size() + 1 : maxBytes);
        for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
            // Zero bytes would end the text early; seeds hold none.
            if (pieces[piece].find('\0') != std::string::npos) continue;
            writeSeeds(out, seedName(argv[i], piece), pieces[piece]);
        }
    }
    writeSyntheticExportSeeds(out);
    return 0;
}
