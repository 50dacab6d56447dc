/*
 * Walks the rules in order and appends each piece straight to the sink, which buffers and delivers
 * it; a failed delivery raises out of the walk, so later rules are not written.
 */
#include "export/css_writer.h"

#include <string_view>

#include "reader/keywords.h"
#include "base/property_ids.h"

namespace cssfilter {
namespace {

void writeDeclaration(const Declaration& declaration, OutputSink& sink) {
    const char* name = propertyName(declaration.property);
    sink.append("\r\n\t");
    // A property without a name is written with an empty one, because a string_view must not be
    // built from a null pointer.
    sink.append(name != nullptr ? std::string_view(name) : std::string_view());
    if (declaration.property == Property::FontFamily) {
        sink.append(": '");
        sink.append(declaration.value);
        sink.append("';");
    } else {
        sink.append(": ");
        sink.append(declaration.value);
        sink.append(";");
    }
}

}  // namespace

void writeStyleSheet(const Stylesheet& styleSheet, OutputSink& sink) {
    for (const auto& rule : styleSheet.rules()) {
        // The exporter's rules have exactly one selector.
        if (!rule->selectors().empty()) sink.append(rule->selectors().front()->text());
        sink.append(" {");
        for (const auto& declaration : rule->declarations()) writeDeclaration(*declaration, sink);
        sink.append("\r\n}\r\n");
        sink.endRule();
    }
}

}  // namespace cssfilter
