/*
 * Maps a display keyword to the row that steers the rest of a style's conversion, by searching a
 * constant table. A style without a keyword takes the second function instead, which decides from
 * the box properties alone.
 */
#include "import/display_table.h"

#include "hostdata/attribute_record.h"
#include "hostdata/style_record.h"
#include "base/value_ids.h"

namespace cssfilter {
namespace {

using namespace AttributeRecord;
using StyleRecord::KindCharacter;
using StyleRecord::KindNeither;
using StyleRecord::KindParagraph;

// Rows are filled by position, and the two flags at the end are both bool, so swapping them would
// still compile.
struct KeywordRow {
    std::int16_t keyword;
    DisplayRow row;
};

// kind, display code, frame, converted
constexpr KeywordRow kDisplayRows[] = {
    {Value::Inline, {KindCharacter, DisplayInline, false, true}},
    {Value::Block, {KindParagraph, DisplayBlock, false, true}},
    {Value::ListItem, {KindParagraph, DisplayListItem, false, true}},
    {Value::Table, {KindParagraph, DisplayTable, true, true}},
    {Value::InlineTable, {KindParagraph, DisplayInlineTable, true, true}},
    {Value::TableRow, {KindParagraph, DisplayTableRow, true, true}},
    {Value::TableCell, {KindParagraph, DisplayTableCell, true, true}},
    {Value::RunIn, {KindNeither, DisplayRunIn, false, false}},
    {Value::Compact, {KindNeither, DisplayCompact, false, false}},
    {Value::Marker, {KindNeither, DisplayMarker, false, false}},
    {Value::TableRowGroup, {KindNeither, DisplayTableRowGroup, false, false}},
    {Value::TableHeaderGroup, {KindNeither, DisplayTableHeaderGroup, false, false}},
    {Value::TableFooterGroup, {KindNeither, DisplayTableFooterGroup, false, false}},
    {Value::TableColumnGroup, {KindNeither, DisplayTableColumnGroup, false, false}},
    {Value::TableColumn, {KindNeither, DisplayTableColumn, false, false}},
    {Value::TableCaption, {KindNeither, DisplayTableCaption, false, false}},
    {Value::None, {KindNeither, DisplayNone, false, false}},
    {Value::Hidden, {KindNeither, DisplayHidden, false, false}},
};

// Any other keyword (inherit, or one of another property): a record of
// neither kind with nothing in it.
constexpr DisplayRow kOtherKeyword = {KindNeither, std::nullopt, false, false};

}  // namespace

// The search stops at the first match, so a second row for the same keyword would have no effect.
DisplayRow displayRowFor(std::int16_t keyword) {
    for (const KeywordRow& entry : kDisplayRows) {
        if (entry.keyword == keyword) return entry.row;
    }
    return kOtherKeyword;
}

DisplayRow displayWithoutKeyword(bool boxPropertyGiven) {
    // The same row as the table-cell keyword gives: a style with only padding-left is treated as
    // if it said "display: table-cell".
    if (boxPropertyGiven) return {KindParagraph, DisplayTableCell, true, true};
    // No display code, yet converted is true: the style still gets its other attributes, unlike
    // one with an unlisted keyword.
    return {KindParagraph, std::nullopt, false, true};
}

}  // namespace cssfilter
