/*
 * Runs the styles of an importer block through CSS export and sets each result beside the
 * declarations the style came from. The block is first cut into records, and all of them are
 * exported together as a reference. Then each shown record is decoded, exported in a small block
 * of its own, parsed, compared and handed to the listener. Refusals by export are kept as data,
 * while a block that cannot be read ends the walk with an exception. The builder carries state
 * from style to style, so records must be taken in order.
 */
#include "cli/preview/model.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "base/little_endian.h"
#include "hostdata/importer_block.h"
#include "hostdata/style_record.h"
#include "cli/host/command_failure.h"
#include "cli/host/css_text.h"
#include "cli/host/filter_calls.h"
#include "cli/host/output_encoding.h"
#include "tools/hostblock/container_wrapper.h"
#include "tools/hostblock/decode_error.h"
#include "tools/hostblock/decoded_block.h"

namespace cssfilter::cli {
namespace {

constexpr std::uint32_t kDisplayAttribute = 1;
// Three 32-bit fields: block size, header size and record count.
constexpr std::size_t kImporterHeaderBytes = 12;

// Changes ASCII letters only, whatever the locale, so the other bytes of a UTF-8 name stay as they
// are.
std::string lowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// The style export leaves out as the host's normal style when it is the
// first of that name.
bool isNormalStyleName(std::string_view name) { return lowerAscii(name) == "[normal]"; }

// An importer block holding exactly these records.
Bytes importerBlockOf(const std::vector<ConstBytes>& records) {
    Bytes block(kImporterHeaderBytes);
    for (const ConstBytes record : records) block.insert(block.end(), record.begin(), record.end());
    // The size is known only now that the records are in: two records of 40 and 60 bytes give the
    // fields 112, 12 and 2.
    writeU32(block, 0, static_cast<std::uint32_t>(block.size()));
    writeU32(block, 4, static_cast<std::uint32_t>(kImporterHeaderBytes));
    writeU32(block, 8, static_cast<std::uint32_t>(records.size()));
    return block;
}

std::string withoutPrefix(std::string_view text, std::string_view prefix) {
    if (text.starts_with(prefix)) text.remove_prefix(prefix.size());
    return std::string(text);
}

struct ExportResult {
    unsigned error = 0;
    std::string message;  // when it failed
    std::string text;     // UTF-8, when it succeeded
};

// Turns the two expected kinds of failure into a result, so that one refused style does not end
// the walk; any other exception passes through. On failure the text stays empty, which
// compareWithWhole relies on.
ExportResult exportRecords(const std::vector<ConstBytes>& records) {
    ExportResult result;
    try {
        const Bytes css = exportToMemory(hostblock::wrapImporterBlock(importerBlockOf(records)));
        result.text = utf8OfAnsi(std::string_view(reinterpret_cast<const char*>(css.data()), css.size()));
    } catch (const CommandFailure& failure) {
        result.error = static_cast<unsigned>(failure.exitStatus());
        result.message = withoutPrefix(failure.what(), "export failed: ");
    } catch (const hostblock::DecodeError& failure) {
        result.error = static_cast<unsigned>(kExitBadData);
        result.message = std::string("cannot wrap the records for export: ") + failure.what();
    }
    return result;
}

[[noreturn]] void failUnreadableBlock(const std::string& why) {
    throw CommandFailure(kExitBadData, "the import returned a block that cannot be read: " + why);
}

// The records of an importer block, in order, each checked to lie in it.
std::vector<ConstBytes> recordsOf(const Bytes& block) {
    if (block.size() < ImporterBlock::kHeaderBytes) failUnreadableBlock("it is shorter than its header");
    const std::uint32_t count = readU32(block, ImporterBlock::kRecordCount);
    std::vector<ConstBytes> records;
    std::size_t at = ImporterBlock::kHeaderBytes;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Zero stands for a size that cannot be read as well as for a stored zero, which would
        // leave `at` where it is; both are refused.
        const std::uint32_t size = fitsIn(block.size(), at, 4) ? readU32(block, at + StyleRecord::kRecordSize) : 0;
        if (size == 0 || !fitsIn(block.size(), at, size)) {
            failUnreadableBlock("record " + std::to_string(i + 1) + " runs past its end");
        }
        // A view, not a copy: the block has to outlive the records.
        records.push_back(ConstBytes(block).subspan(at, size));
        at += size;
    }
    return records;
}

// One record decoded on its own, as the record numbered `index` (from 1):
// decoding the whole block at once would hold every record's fields in
// memory together.
hostblock::DecodedStyle decodedRecord(ConstBytes record, std::size_t index) {
    hostblock::DecodedBlock decoded = hostblock::decodeHostData(importerBlockOf({record}));
    if (decoded.kind != hostblock::HostDataKind::ImporterBlock || decoded.error || decoded.styles.size() != 1) {
        failUnreadableBlock(decoded.error ? std::string(decoded.error->what())
                                          : "record " + std::to_string(index) + " does not decode");
    }
    hostblock::DecodedStyle style = std::move(decoded.styles.front());
    // Decoded alone, the record has lost its place in the whole block, so the caller's number is
    // put in; it becomes PreviewStyle::record.
    style.index = index;
    return style;
}

// Sorts a style's attributes for the comparison. Display attributes give the display code, the
// last one winning, and set hasFrame if one of them has a frame; the others are listed by type
// name.
StyleTrip tripOf(const hostblock::DecodedStyle& style) {
    StyleTrip trip;
    trip.kind = style.kind;
    trip.bodyStyle = lowerAscii(style.name) == "body";
    for (const auto& attribute : style.attributes) {
        if (attribute.attrType != kDisplayAttribute) {
            trip.attributeTypes.push_back(attribute.typeName);
            continue;
        }
        trip.displayCode = attribute.codeName;
        trip.hasFrame = trip.hasFrame || attribute.frame.has_value();
    }
    return trip;
}

// Why export writes no rule for a style it did not refuse.
std::string whyNoRule(const hostblock::DecodedStyle& style, const StyleTrip& trip, bool firstNormalStyle) {
    // The order decides which reason is given when several hold: a nameless style of another kind
    // is reported as nameless.
    if (style.name.empty()) return "export skips a style without a name";
    if (style.kind != 1 && style.kind != 2) {
        const std::string display = trip.displayCode.empty() ? "" : " (display \u201C" + trip.displayCode + "\u201D)";
        return "the record is neither a paragraph nor a character style" + display +
               ", and export writes only those";
    }
    if (firstNormalStyle) return "export never writes the first style named [NORMAL], the host\u2019s normal style";
    if (style.kind == 2) return "the record marks no character formatting, so export writes no rule";
    return "export finds nothing to write for it";
}

// Walks one block for one listener. An object serves a single run(), since the counts, the offset
// and the first [NORMAL] record are not reset.
class PreviewBuilder {
public:
    PreviewBuilder(const SourceSheet& source, const Bytes& block, const PreviewLimits& limits,
                   PreviewListener& listener)
        : source_(source), block_(block), limits_(limits), listener_(listener) {}

    void run() {
        // Read before the listener hears anything, so a block with bad record sizes throws before
        // source() is called. A record that does not decode throws later, in the loop, and end()
        // is then not called.
        const std::vector<ConstBytes> records = recordsOf(block_);
        end_.totalStyles = records.size();
        listener_.source(source_, end_.totalStyles);
        // Has to come before the loop, where addStyle holds each text against the result. It takes
        // all records, even when fewer are shown.
        convertWhole(records);
        const std::size_t shown =
            limits_.maxStyles == 0 ? records.size() : std::min(limits_.maxStyles, records.size());
        for (std::size_t i = 0; i < shown; ++i) {
            addStyle(decodedRecord(records[i], i + 1), records[i]);
            if (limits_.progress) limits_.progress(i + 1, shown);
        }
        // Only a full walk can tell: with styles left out, the offset could stop short of the
        // whole text. The size check catches text that the joint export has beyond the last style.
        if (whole_ && shown == records.size() && (!sameAsWhole_ || wholeOffset_ != whole_->size())) {
            end_.remarks.push_back("the styles exported together give other CSS than each exported on its own");
        }
        listener_.end(end_);
    }

private:
    void addStyle(const hostblock::DecodedStyle& decodedStyle, ConstBytes record) {
        PreviewStyle style;
        style.record = decodedStyle.index;
        style.name = decodedStyle.name;
        style.trip = tripOf(decodedStyle);
        style.original = source_.declarationsOf(decodedStyle.name);

        std::vector<ConstBytes> records;
        // A later style named [NORMAL] is exported behind the first one, as
        // among all the others; the first one alone is left out.
        const bool normalStyle = isNormalStyleName(decodedStyle.name);
        if (normalStyle && firstNormalStyle_.has_value()) records.push_back(*firstNormalStyle_);
        records.push_back(record);
        const bool firstNormal = normalStyle && !firstNormalStyle_.has_value();
        // Stored only after `records` and `firstNormal` are settled; any earlier, the first
        // [NORMAL] style would be exported behind itself.
        if (firstNormal) firstNormalStyle_ = record;

        const ExportResult exported = exportRecords(records);
        style.exportError = exported.error;
        if (exported.error != 0) {
            style.trip.noCss = "export fails for this style: " + exported.message;
        } else {
            takeRule(style, exported.text);
            if (!style.hasRule) style.trip.noCss = whyNoRule(decodedStyle, style.trip, firstNormal);
        }
        // Comes after takeRule, which fills in the converted rule and trip.writtenAsList. The
        // differences point into style.original, so that vector must not change from here on.
        style.differences = compareStyle(pointersTo(style.original), style.converted.declarations, style.trip);
        // A failed style passes an empty text, which matches and does not move the offset.
        compareWithWhole(exported.text);
        end_.counts.count(style);
        listener_.style(std::move(style));
    }

    void takeRule(PreviewStyle& style, const std::string& text) {
        ExportedCss css = readExportedCss(text);
        if (!css.unread.empty()) {
            end_.remarks.push_back("the CSS export wrote for " + style.name + " is not in the expected layout");
        }
        if (css.rules.size() > 1) {
            end_.remarks.push_back("export wrote more than one rule for " + style.name + "; the first is shown");
        }
        // The full text is kept, even with no rule or several, so that the page can compare it
        // with the parsed rule.
        style.exportedText = text;
        if (css.rules.empty()) return;
        style.hasRule = true;
        style.converted = std::move(css.rules.front());
        for (const auto& declaration : style.converted.declarations) {
            style.trip.writtenAsList = style.trip.writtenAsList || declaration.property == "list-style-type";
        }
    }

    // The whole sheet is exported first; each style's own text is then
    // held against the part of it where that style stands.
    void convertWhole(const std::vector<ConstBytes>& records) {
        // On failure whole_ stays empty, which turns off compareWithWhole and the remark at the
        // end of run().
        ExportResult whole = exportRecords(records);
        if (whole.error != 0) {
            end_.convertFailure = "convert fails for the whole sheet: " + whole.message;
        } else {
            whole_ = std::move(whole.text);
        }
    }

    void compareWithWhole(const std::string& text) {
        // After a mismatch the comparison stops for good. While all parts match, the offset cannot
        // pass the end of the whole text, where std::string::compare would throw.
        if (!whole_ || !sameAsWhole_) return;
        sameAsWhole_ = whole_->compare(wholeOffset_, text.size(), text) == 0;
        // Texts of 30 and 20 bytes are looked for at 0 and 30, and leave the offset at 50.
        wholeOffset_ += text.size();
    }

    const SourceSheet& source_;
    const Bytes& block_;
    const PreviewLimits& limits_;
    PreviewListener& listener_;
    PreviewEnd end_;
    std::optional<ConstBytes> firstNormalStyle_;
    std::optional<std::string> whole_;  // what export writes for all styles together
    std::size_t wholeOffset_ = 0;
    bool sameAsWhole_ = true;
};

// Keeps every style: the report of a whole preview.
class CollectingListener : public PreviewListener {
public:
    explicit CollectingListener(PreviewReport& report) : report_(report) {}
    void source(const SourceSheet&, std::size_t) override {}
    void style(PreviewStyle&& style) override { report_.styles.push_back(std::move(style)); }
    void end(const PreviewEnd& end) override { report_.end = end; }

private:
    PreviewReport& report_;
};

}  // namespace

void PreviewCounts::count(const PreviewStyle& style) {
    ++styles;
    kept += style.differences.count(Outcome::Kept);
    changed += style.differences.count(Outcome::Changed);
    dropped += style.differences.count(Outcome::Dropped);
    overridden += style.differences.count(Outcome::Overridden);
    added += style.differences.added.size();
    // A style whose export fails has no rule either, so the builder's failed styles count both
    // here and in `failed`.
    withoutCss += style.hasRule ? 0 : 1;
    failed += style.exportError != 0 ? 1 : 0;
}

void walkPreview(std::string narrowText, const Bytes& importerBlock, const PreviewLimits& limits,
                 PreviewListener& listener) {
    // The sheet lives only for this call, so a listener must not use it afterwards.
    const SourceSheet source(std::move(narrowText));
    PreviewBuilder(source, importerBlock, limits, listener).run();
}

ImportedCss importForPreview(const Bytes& cssInput) {
    ImportedCss imported;
    imported.block = importCss(cssInput);
    // The import read the text, so the code page could hold it.
    std::variant<CssText, UnreadableText> read = cssTextOf(cssInput);
    if (CssText* text = std::get_if<CssText>(&read)) imported.narrow = std::move(text->narrow);
    return imported;
}

PreviewReport previewOfImport(std::string title, std::string narrowText, const Bytes& importerBlock,
                              const PreviewLimits& limits) {
    PreviewReport report;
    report.title = std::move(title);
    // Owned by the report, because the page reads the sheet after this function has returned; on
    // the heap its address stays the same when the report is moved.
    report.source = std::make_unique<const SourceSheet>(std::move(narrowText));
    CollectingListener collecting(report);
    PreviewBuilder(*report.source, importerBlock, limits, collecting).run();
    return report;
}

PreviewReport previewOfCss(std::string title, const Bytes& cssInput, const PreviewLimits& limits) {
    ImportedCss imported = importForPreview(cssInput);
    return previewOfImport(std::move(title), std::move(imported.narrow), imported.block, limits);
}

}  // namespace cssfilter::cli
