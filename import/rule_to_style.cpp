// Rule-to-style conversion: one selector becomes one style record, unless a
// record with its name exists already. The display property decides the
// record's kind and frame; the attribute writers then run in a fixed order,
// which is the order of the attribute records in the record.
#include <algorithm>
#include <limits>
#include <optional>

#include "import/character_attributes.h"
#include "import/css_importer.h"
#include "import/display_table.h"
#include "import/frame_attributes.h"
#include "import/list_attributes.h"
#include "import/paragraph_attributes.h"
#include "import/placement_attributes.h"
#include "base/property_ids.h"

namespace cssfilter {
namespace {

bool anyBoxPropertyGiven(const RecordBuilder& record) {
    for (std::int16_t property : kBoxProperties) {
        if (!record.propertyText(property).empty()) return true;
    }
    return false;
}

}  // namespace

// A name whose UTF-16 form does not fit the 16-bit nameBytes field gets no
// record: a record with a cut name, or with a length field that lies, would
// be worse than none.
void CssImporter::convertSelector(const Selector& selector) {
    styleName_ = selector.text();
    // The same text again: a duplicate without converting it. Every record
    // asks for its declarations, so a text that has them has its record.
    if (styleSheet_->hasDeclarationsFor(styleName_)) return;
    toWide(styleName_, styleNameW_);
    if (2 * styleNameW_.size() > std::numeric_limits<std::uint16_t>::max()) return;
    nameIsOwnText_ = unitsAreOwnText(styleName_, styleNameW_);
    if (isDuplicateName()) return;
    beginRecord();
    // The one rule of a name that only a rule with several selectors carries.
    std::optional<std::uint32_t> sharedRule = styleSheet_->onlyRuleMatching(styleName_);
    if (sharedRule && styleSheet_->rules()[*sharedRule]->selectors().size() < 2) sharedRule.reset();
    if (!sharedRule || !reuseRecordOfSameRule(*sharedRule)) {
        convertAttributes();
        if (sharedRule && record_->hasDeclarations()) keepRecordOfSameRule(*sharedRule);
    }
    record_->finish();
}

// A name that only one rule carries gets the record of that rule's other
// names: the same declarations, merged and collected, give the same fields
// and attribute records. So a rule with many selectors and many
// declarations is converted once, not once per selector.
bool CssImporter::reuseRecordOfSameRule(std::uint32_t rule) {
    const auto kept = recordsOfSharedRules_.find(rule);
    if (kept == recordsOfSharedRules_.end()) return false;
    // Every record asks for its declarations (the duplicate test counts on it).
    useDeclarationsOfName();
    record_->takeFields(kept->second.fixed);
    if (!kept->second.attributes.empty()) record_->append(kept->second.attributes);
    return true;
}

void CssImporter::keepRecordOfSameRule(std::uint32_t rule) {
    RecordOfRule& kept = recordsOfSharedRules_[rule];
    std::copy(record_->fixed().begin(), record_->fixed().end(), kept.fixed.begin());
    const ConstBytes attributes = record_->attributes();
    kept.attributes.assign(attributes.begin(), attributes.end());
}

// Names are compared as the record holds them, unit by unit: p and P are
// different styles. Most names are ASCII texts, whose units are their own
// bytes: one of them is met again only as the same text, which the style
// sheet knows (see convertSelector). So only the names of other texts are
// noted, and an ASCII name is a duplicate when such a name had its units,
// another name when an ASCII text with its units has a record.
bool CssImporter::isDuplicateName() const {
    if (convertedNames_.contains(styleName_, styleNameW_)) return true;
    if (nameIsOwnText_) return false;
    const std::optional<std::string> ascii = asciiTextOf(styleNameW_);
    return ascii && styleSheet_->hasDeclarationsFor(*ascii) && unitsAreOwnText(*ascii, toWide(*ascii));
}

void CssImporter::beginRecord() {
    ++recordCount_;
    if (!nameIsOwnText_) convertedNames_.add(styleName_, styleNameW_);
    record_->begin(styleName_, littleEndianView(styleNameW_, styleNameBytes_));
}

// After this the style sheet counts the name as asked for.
void CssImporter::useDeclarationsOfName() {
    styleSheet_->mergeDeclarationsInto(styleName_, styleDecls_);
    record_->useDeclarations(&styleDecls_);
}

void CssImporter::convertAttributes() {
    RecordBuilder& record = *record_;
    useDeclarationsOfName();
    // Without declarations the record keeps kind 0 and holds only its fixed
    // part and name.
    if (styleDecls_.empty()) return;

    const std::int16_t display = record.propertyKeyword(Property::Display);
    const DisplayRow row = display == 0 ? displayWithoutKeyword(anyBoxPropertyGiven(record)) : displayRowFor(display);
    writeU16(record.fixed(), StyleRecord::kKind, row.kind);
    record.setHasFrame(row.frame);
    if (row.code) record.appendDisplayHead(*row.code, row.frame);
    if (!row.converted) return;

    if (record.hasFrame()) writeFrame(record);
    writeParagraph(record);
    writeList(record);
    writeCharacter(record);
    writePageBreaks(record);
    writeExtras(record);

    if (readU16(record.fixed(), StyleRecord::kListStart) == 0) {
        writeU16(record.fixed(), StyleRecord::kListStart, 1);
        record.addParaMask(StyleRecord::ParaMask::ListStart);
    }
}

}  // namespace cssfilter
