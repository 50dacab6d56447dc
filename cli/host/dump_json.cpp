/*
 * Builds one JSON document from a decoded block, with small helpers for fields, frames,
 * attributes, styles, items and the error, which the last function puts together. The ordered JSON
 * type keeps keys as inserted, so the order of the assignments is the order in the output, and
 * moving a line changes it.
 */
#include "cli/host/dump_json.h"

#include <nlohmann/json.hpp>

#include "tools/hostblock/record_units.h"

namespace cssfilter::cli {
namespace {

using Json = nlohmann::ordered_json;
using namespace hostblock;

// The JSON type follows the alternative that the variant holds. A new alternative must be one that
// Json can be built from, or this does not compile.
Json rawJson(const RawValue& raw) {
    return std::visit([](const auto& value) { return Json(value); }, raw);
}

// Starts as an object, so that no fields give {} and not null. A name that occurs twice keeps its
// first place but takes the later value.
Json fieldsJson(const std::vector<DecodedField>& fields) {
    Json out = Json::object();
    for (const DecodedField& field : fields) {
        out[field.name] = {{"offset", field.offset}, {"value", rawJson(field.raw)}, {"text", field.readable}};
    }
    return out;
}

Json frameJson(const std::optional<DecodedFrame>& frame) {
    if (!frame) return nullptr;
    return {{"offset", frame->offset}, {"frameMask", frame->frameMask}, {"fields", fieldsJson(frame->fields)}};
}

Json attributeJson(const DecodedAttribute& a) {
    Json out;
    out["offset"] = a.offset;
    out["attrSize"] = a.attrSize;
    out["attrType"] = a.attrType;
    out["typeName"] = a.typeName;
    out["attrCode"] = a.attrCode;
    out["codeName"] = a.codeName;
    out["valueType"] = a.valueType;
    // A missing value is written as null, which keeps it apart from a real 0, and the key stays
    // present.
    out["attrValue"] = a.attrValue ? Json(*a.attrValue) : Json(nullptr);
    out["text"] = a.readable;
    out["frame"] = frameJson(a.frame);
    out["extraBytes"] = a.extraBytes;
    return out;
}

Json styleJson(const DecodedStyle& style) {
    Json out;
    out["index"] = style.index;
    out["offset"] = style.offset;
    out["recordSize"] = style.recordSize;
    out["kind"] = style.kind;
    out["kindName"] = kindText(style.kind);
    out["parentIndex"] = style.parentIndex;
    out["name"] = style.name;
    out["nameTerminated"] = style.nameTerminated;
    out["charMask"] = style.charMask;
    out["paraMask"] = style.paraMask;
    out["fields"] = fieldsJson(style.fields);
    // Made an array at once, so that a style without attributes gives [] and not null.
    Json attributes = Json::array();
    for (const DecodedAttribute& a : style.attributes) attributes.push_back(attributeJson(a));
    out["attributes"] = std::move(attributes);
    return out;
}

Json itemJson(const DecodedItem& item) {
    return {{"what", item.what}, {"offset", item.offset}, {"fields", fieldsJson(item.fields)}};
}

Json errorJson(const std::optional<DecodeError>& error) {
    if (!error) return nullptr;
    return {{"offset", error->offset()},
            {"expected", error->expected()},
            {"found", error->found()},
            {"message", error->what()}};
}

}  // namespace

std::string dumpJson(const DecodedBlock& block) {
    Json out;
    out["container"] = hostDataKindName(block.kind);
    out["bytes"] = block.dataBytes;
    out["header"] = fieldsJson(block.header);
    if (block.kind == HostDataKind::ExportContainer) {
        // A bare char would become a number, 65 for 'A', hence the string of one character. Layout
        // 0 gives null.
        out["layout"] = block.layout == 0 ? Json(nullptr) : Json(std::string(1, block.layout));
        Json items = Json::array();
        for (const DecodedItem& item : block.items) items.push_back(itemJson(item));
        out["items"] = std::move(items);
        Json table = nullptr;
        // The offset decides whether there is a table: without it the key is still written, as
        // null, and the table's fields are not looked at.
        if (block.styleTableOffset) {
            table = {{"offset", *block.styleTableOffset}, {"fields", fieldsJson(block.styleTable)}};
        }
        out["styleTable"] = std::move(table);
    }
    Json styles = Json::array();
    for (const DecodedStyle& style : block.styles) styles.push_back(styleJson(style));
    out["styles"] = std::move(styles);
    out["notes"] = block.notes;
    // An error does not replace the dump; it stands beside whatever the block holds.
    out["error"] = errorJson(block.error);
    // Texts of host data may hold bytes that are not UTF-8 after all
    // (names are converted, but be safe): replace rather than throw.
    return out.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace cssfilter::cli
