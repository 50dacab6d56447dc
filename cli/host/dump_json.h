// Decoded host data as JSON, for programs. The shape is stable: keys come
// in a fixed order, record fields carry the names of the record layout, and
// every field gives its byte offset, its raw value and its value in human
// units:
//
//   {"container": "importer block" | "export container", "bytes": N,
//    "header": {"totalBytes": {"offset": 0, "value": 312, "text": "312"}, ...},
//    "layout": "A" | "B", "items": [...], "styleTable": {...},  (containers only)
//    "styles": [{"index": 1, "offset": 12, "recordSize": ..., "kind": 1,
//                "kindName": "paragraph", "parentIndex": 0, "name": "p",
//                "fields": {"fontSize": {"offset": .., "value": -240, "text": "12pt"}, ...},
//                "attributes": [{"offset": .., "attrSize": 16, "attrType": 1,
//                                "typeName": "display", "attrCode": 7, "codeName": "block",
//                                "valueType": 0, "attrValue": null, "text": "block",
//                                "frame": null | {"offset": .., "frameMask": .., "fields": {...}},
//                                "extraBytes": 0}]}],
//    "notes": [...],
//    "error": null | {"offset": .., "expected": "..", "found": "..", "message": ".."}}
#pragma once

#include <string>

#include "tools/hostblock/decoded_block.h"

namespace cssfilter::cli {

// The document, indented by two spaces, ending with a newline.
std::string dumpJson(const hostblock::DecodedBlock& block);

}  // namespace cssfilter::cli
