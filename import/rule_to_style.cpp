// Rule-to-style conversion: one selector becomes one style record, unless a
// record with its name exists already. The display property decides the
// record's kind and frame; the attribute writers then run in a fixed order,
// which is the order of the attribute records in the record.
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
    if (!converted_.meetText(styleName_)) return;
    toWide(styleName_, styleNameW_);
    if (2 * styleNameW_.size() > std::numeric_limits<std::uint16_t>::max()) return;
    const ConstBytes nameUnits = littleEndianView(styleNameW_, styleNameBytes_);
    if (!converted_.claimName(nameUnits)) return;
    ++recordCount_;
    record_->begin(styleName_, nameUnits);
    // A name that only a rule with several selectors carries gets the record
    // of that rule's other names: the same declarations, merged and
    // collected, give the same fields and attribute records. So a rule with
    // many selectors and many declarations is converted once, not once per
    // selector.
    const std::optional<std::uint32_t> sharedRule = ConvertedStyles::onlySharedRuleOf(*styleSheet_, styleName_);
    const SharedRuleRecord* kept = sharedRule ? converted_.recordOfSharedRule(*sharedRule) : nullptr;
    if (kept != nullptr) {
        record_->takeFields(kept->fields);
        if (!kept->attributes.empty()) record_->append(kept->attributes);
    } else {
        convertAttributes();
        if (sharedRule && record_->hasDeclarations()) {
            converted_.keepRecordOfSharedRule(*sharedRule, record_->fields(), record_->attributes());
        }
    }
    record_->finish();
}

void CssImporter::convertAttributes() {
    RecordBuilder& record = *record_;
    converted_.mergeDeclarations(*styleSheet_, styleName_, styleDecls_);
    record.useDeclarations(&styleDecls_);
    // Without declarations the record keeps kind 0 and holds only its fixed
    // part and name.
    if (styleDecls_.empty()) return;

    const std::int16_t display = record.propertyKeyword(Property::Display);
    const DisplayRow row = display == 0 ? displayWithoutKeyword(anyBoxPropertyGiven(record)) : displayRowFor(display);
    record.fields().kind = row.kind;
    record.setHasFrame(row.frame);
    if (row.code) record.appendDisplayHead(*row.code, row.frame);
    if (!row.converted) return;

    if (record.hasFrame()) writeFrame(record);
    writeParagraph(record);
    writeList(record);
    writeCharacter(record);
    writePageBreaks(record);
    writeExtras(record);

    if (record.fields().listStart == 0) {
        record.fields().listStart = 1;
        record.addParaMask(StyleRecord::ParaMask::ListStart);
    }
}

}  // namespace cssfilter
