// The properties of the reference and the shorthands' examples: the
// property table, the acceptance table and what the reader stores.
#include <set>
#include <stdexcept>

#include "model/css_factory.h"
#include "reader/keywords.h"
#include "reader/value_acceptance.h"
#include "tools/css_support/examples.h"
#include "tools/css_support/filter_probes.h"
#include "tools/css_support/reference_text.h"
#include "tools/css_support/sections.h"

namespace cssfilter::css_support {
namespace {

// Nothing gives an empty text, which acceptedValuesText takes as a sign to list the keywords
// alone.
std::string syntaxText(ValueSyntax syntax) {
    switch (syntax) {
        case ValueSyntax::Length: return "a [length](#lengths)";
        case ValueSyntax::Color: return "a [colour](#colours)";
        case ValueSyntax::Number: return "a [number](#numbers)";
        case ValueSyntax::Integer: return "an [integer](#numbers)";
        case ValueSyntax::Digits: return "[digits](#numbers)";
        case ValueSyntax::AnyValue: return "any value";
        case ValueSyntax::Nothing: break;
    }
    return "";
}

// How the reader treats a property. readingOf derives it from two facts, whether the acceptance
// table has values for the property and whether reader examples exist, and then tests the answer
// against the reader itself.
enum class Reading { Kept, ThroughHandler, Shorthand, Dropped };

// Every value of the examples, for the properties that have none of their
// own: a shorthand would store something for at least one of them.
std::vector<std::string_view> allReaderExampleValues() {
    std::vector<std::string_view> values;
    for (const ReaderExamples& examples : readerExamples()) {
        values.insert(values.end(), examples.values.begin(), examples.values.end());
    }
    return values;
}

// Gives the reader a bare declaration without a selector or braces. An empty result means that
// nothing was stored for this value.
std::vector<std::string> storedFor(std::string_view property, std::string_view value) {
    return storedDeclarations(std::string(property) + ": " + std::string(value));
}

// The properties that a shorthand's examples store, in the order of their
// ids.
std::vector<std::string> longhandsOf(std::string_view shorthand) {
    // Different examples can store the same longhand; the set keeps it once and sorts by id.
    std::set<std::int16_t> ids;
    // The examples are used without a null test, so the property must have some. writeProperties
    // calls this only for properties that readingOf has found to be shorthands, which includes
    // that condition.
    for (const std::string_view value : readerExamplesOf(shorthand)->values) {
        for (const std::string& stored : storedFor(shorthand, value)) {
            ids.insert(propertyId(stored.substr(0, stored.find(':'))));
        }
    }
    // Without this, the table would name a shorthand with an empty list of longhands.
    if (ids.empty()) throw std::runtime_error("no example of " + std::string(shorthand) + " stores anything");
    std::vector<std::string> names;
    for (const std::int16_t id : ids) names.push_back(code(propertyName(id)));
    return names;
}

Reading readingOf(std::int16_t property) {
    const std::string_view name = propertyName(property);
    const ValueAcceptance& acceptance = acceptanceOf(property);
    const bool accepts = acceptance.syntax != ValueSyntax::Nothing || !acceptance.keywords.empty();
    const ReaderExamples* examples = readerExamplesOf(name);
    if (!accepts) {
        // Accepting nothing but having examples marks a shorthand: its values are stored under
        // other names.
        if (examples != nullptr) return Reading::Shorthand;
        // Before a property is called dropped, the example values of all the listed properties are
        // tried on it. One stored declaration is enough to show that it is a shorthand or has a
        // handler without an entry in the examples, and the run stops.
        for (const std::string_view value : allReaderExampleValues()) {
            if (!storedFor(name, value).empty()) {
                throw std::runtime_error("the reader stores values of " + std::string(name) +
                                         ": give it reader examples");
            }
        }
        return Reading::Dropped;
    }
    // A property that accepts values and also has examples is a longhand whose values may be
    // stored in another form, so the comparison below would not suit it.
    if (examples != nullptr) return Reading::ThroughHandler;
    for (const std::string& value : importExamples(property)) {
        const std::vector<std::string> stored = storedFor(name, value);
        // Quotes around a value do not count as rewriting, so the expected text is built without
        // them.
        const std::string expected = std::string(name) + ": " + std::string(withoutQuotes(value));
        // The count is tested first, because front() on an empty vector is undefined. Two
        // declarations, or one with another name or value, mean that the reader changed the input.
        if (stored.size() != 1 || stored.front() != expected) {
            throw std::runtime_error("the reader rewrites " + expected + ": give " + std::string(name) +
                                     " reader examples");
        }
    }
    return Reading::Kept;
}

std::string acceptedValuesText(const ValueAcceptance& acceptance) {
    std::vector<std::string> parts;
    for (const std::string& keyword : keywordsOf(acceptance.keywords)) parts.push_back(code(keyword));
    std::string text = joined(parts, ", ");
    const std::string syntax = syntaxText(acceptance.syntax);
    // With the keyword auto and the syntax Length the text reads "auto, or a length"; without
    // keywords it is the syntax alone, with no leading comma.
    if (!syntax.empty()) text += text.empty() ? syntax : ", or " + syntax;
    return text;
}

}  // namespace

void writeProperties(std::ostream& out) {
    out << "## Properties\n\n"
           "Every property name the filter knows, with its id (a name is found in any letter case). The reader\n"
           "stores only longhand declarations whose value the property accepts; a keyword is accepted in any\n"
           "letter case. A shorthand is expanded into longhands, which are tested one by one\n"
           "([shorthands](#shorthands)); a property that accepts nothing is dropped whatever its value, and\n"
           "so is every name that is not in this table.\n\n"
           "| id | property | the reader keeps |\n|---|---|---|\n";
    for (std::int16_t id = 0; id < kPropertyCount; ++id) {
        const ValueAcceptance& acceptance = acceptanceOf(id);
        std::string kept;
        // readingOf throws when the examples and the reader disagree, so going through all the ids
        // here also checks that the list of reader examples is complete.
        switch (readingOf(id)) {
            case Reading::Kept: kept = acceptedValuesText(acceptance); break;
            case Reading::ThroughHandler:
                kept = acceptedValuesText(acceptance) + ", as its handler leaves it ([shorthands](#shorthands))";
                break;
            case Reading::Shorthand:
                kept = "shorthand, stored as " + joined(longhandsOf(propertyName(id)), ", ");
                break;
            case Reading::Dropped: kept = "nothing: always dropped"; break;
        }
        out << "| " << id << " | " << code(propertyName(id)) << " | " << kept << " |\n";
    }
    out << '\n';
}

void writeShorthands(std::ostream& out) {
    out << "## Shorthands\n\n"
           "What the reader stores for a shorthand, and for the two longhands that it reads through a\n"
           "handler of their own, in examples. Each stored longhand has passed its own test of the table\n"
           "above; words that fit no longhand are dropped.\n\n";
    // The sections follow the order of the example list, not that of the ids as in the property
    // table.
    for (const ReaderExamples& examples : readerExamples()) {
        out << "### " << code(examples.property) << "\n\n| written | stored |\n|---|---|\n";
        for (const std::string_view value : examples.values) {
            std::vector<std::string> stored;
            for (const std::string& declaration : storedFor(examples.property, value)) {
                stored.push_back(code(declaration));
            }
            // A Markdown table cell cannot span lines, so several stored longhands are separated
            // by an HTML line break within the one cell.
            out << "| " << code(value) << " | " << orNothing(stored, "<br>") << " |\n";
        }
        out << '\n';
    }
}

}  // namespace cssfilter::css_support
