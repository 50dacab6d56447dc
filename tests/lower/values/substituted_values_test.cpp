// Reading a value with its var() replaced, without a copy: the walk must
// give what the copying substitution gives, item by item and down into
// functions and blocks.
#include "lower/values/substituted_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lower/syntax/css_parser.h"
#include "lowering_cases.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

// A value written out as the walk or a list gives it: each component value's
// kind, token value and source, functions and blocks with their contents.
void describeInto(std::string& out, SubstitutedValues&& values) {
    // The null pointer from next() ends the walk. Each component is written out before next() is
    // called again, so nothing here relies on the pointer staying good after that.
    while (const ComponentValue* value = values.next()) {
        out += std::to_string(static_cast<int>(value->kind)) + ":" + std::to_string(static_cast<int>(value->token.kind)) +
               ":" + std::string(value->token.value) + ":" + std::string(value->source);
        // Only functions and blocks have contents to go into. The inner walk is read to its end
        // before the outer one moves on, and the brackets keep the nesting in the text: contents
        // that came out flattened beside their function would give a different string.
        if (value->kind != ComponentValue::Kind::Token) {
            out += "[";
            describeInto(out, values.inside(*value));
            out += "]";
        }
        out += " ";
    }
}

// The check comes first, because only a value that substitutes() accepts is walked. With notes,
// the list that the check filled is handed to the walk; without them both get a null pointer, so
// the walk has to manage on the scope alone. A failure becomes text too, so that comparing with
// copied() also compares the reasons.
std::string walked(const ComponentValues& value, const CustomProperties& scope, bool withNotes) {
    std::string reason;
    NotedReplacements noted;
    if (!scope.substitutes(value, reason, withNotes ? &noted : nullptr)) return "fails: " + reason;
    std::string out;
    describeInto(out, SubstitutedValues(value, &scope, withNotes ? &noted : nullptr));
    return out;
}

// The expected side: the var()s are replaced into a list of its own, which is then read without a
// scope. Both sides are written out by describeInto(), so a difference comes from the values and
// not from the way they are printed.
std::string copied(const ComponentValues& value, const CustomProperties& scope) {
    ComponentValues out;
    std::string reason;
    if (!scope.substitute(value, out, reason)) return "fails: " + reason;
    std::string text;
    describeInto(text, SubstitutedValues(out));
    return text;
}

// The scope's declarations as a block's text, kept alive with the scope.
struct Scope {
    // The block must be parsed before the loop declares from it, which the member order ensures:
    // block stands before scope, so it is built first and destroyed last. The scope takes the
    // declarations without a copy and so must not outlive them.
    explicit Scope(std::string_view declarations) : block(parseBlockContents(declarations)) {
        for (const Declaration& declaration : block.declarations) scope.declareWithoutCopy(declaration.name, declaration.lazyValue);
    }
    ParsedBlock block;
    CustomProperties scope;
};

// With no scope given, a var() is a function like any other: its name must still be in the text,
// as that of rgb() is.
TEST(SubstitutedValues, WithoutAScopeReadsTheValueAsItIs) {
    const ParsedValues value = parseComponentValueList("1px var(--a) rgb(1 2 3)");
    std::string out;
    describeInto(out, SubstitutedValues(value.values));
    EXPECT_NE(out.find("var"), std::string::npos);
    EXPECT_NE(out.find("rgb"), std::string::npos);
}

TEST(SubstitutedValues, GivesWhatTheCopyGives) {
    // The scope covers a reference through another (--pad gives 1rem 2rem by way of --gap), a list
    // of tokens used inside a function (--rgb), a property with nothing in it, and two that refer
    // to each other, --a and --b. --missing and --other are left undeclared on purpose, so that
    // fallbacks are used.
    const Scope scope(
        "--gap: 1rem; --pad: var(--gap) 2rem; --rgb: 13, 110, 253; --empty: ; --a: var(--b); --b: var(--a);"
        "--color: rgba(var(--rgb), .5); --nested: calc(var(--gap) * 2) var(--missing, 3px)");
    // No result is written down here; what counts is that both ways agree, also where they fail.
    // For example, var(--missing, var(--other, var(--gap))) passes two undeclared names and ends
    // at 1rem. The last value has 18 references side by side, the final one leading on to another,
    // so many replacements have to be kept in step with their places.
    const std::vector<std::string> values = {
        "var(--gap)",
        "var(--pad) 1px var(--pad)",
        "rgba(var(--rgb), var(--missing, .5))",
        "var(--missing, var(--other, var(--gap)))",
        "var(--a, 4px) var(--empty) x",
        "calc((var(--gap) + 2px) * var(--missing, 2))",
        "var(--color), var(--nested)",
        "var(--empty)",
        "var(--missing)",
        "var(--a)",
        "var(gap)",
        "a var(--gap) b var(--gap) c var(--gap) d var(--gap) e var(--gap) f var(--gap) g var(--gap) h var(--gap) "
        "i var(--gap) j var(--gap) k var(--gap) l var(--gap) m var(--gap) n var(--gap) o var(--gap) p var(--gap) "
        "q var(--gap) r var(--pad)",
    };
    for (const std::string& text : values) {
        SCOPED_TRACE(text);
        const ParsedValues value = parseComponentValueList(text);
        const std::string expected = copied(value.values, scope.scope);
        // Walked with the notes of the check and again without them, since the notes may change
        // how a replacement is found but not what is read.
        EXPECT_EQ(walked(value.values, scope.scope, true), expected);
        EXPECT_EQ(walked(value.values, scope.scope, false), expected);
    }
}

TEST(SubstitutedValues, FallbacksNestedAsDeeplyAsTheCheckAllowsAreWalked) {
    const Scope scope("--end: 1px");
    std::string text = "var(--end)";
    // Each round wraps the text in one more var() of an undeclared name: after i = 0 it is
    // var(--m0, var(--end)), after i = 1 var(--m1, var(--m0, var(--end))). With the innermost
    // var(--end), that makes exactly kMaxReferenceDepth of them.
    for (int i = 0; i < CustomProperties::kMaxReferenceDepth - 1; ++i) text = "var(--m" + std::to_string(i) + ", " + text + ")";
    const ParsedValues value = parseComponentValueList(text);
    EXPECT_EQ(walked(value.values, scope.scope, true), copied(value.values, scope.scope));
    // The comparison above would also hold if both ways refused the value. Searching backwards
    // from position 0 can only match at the start, so npos means that the text does not begin with
    // "fails".
    EXPECT_EQ(walked(value.values, scope.scope, true).rfind("fails", 0), std::string::npos);
}

// Every value of a real framework that holds a var(), in the scope of the
// framework's :root properties, walked and copied alike.
void expectWalksAsCopies(const std::string& css) {
    // The parsed rules must live to the end of the function: uses points at their declarations,
    // and the scope is filled from them without a copy.
    const ParsedRules parsed = parseStyleSheet(css);
    CustomProperties scope;
    std::vector<const Declaration*> uses;
    testing::forEachDeclaration(parsed.rules, [&](const Declaration& declaration) {
        // The name alone decides: a declaration whose name begins with "--" goes into the scope,
        // whichever rule it stands in, and is not itself compared. Others are kept only if they
        // hold a reference.
        if (declaration.name.substr(0, 2) == "--") {
            scope.declareWithoutCopy(declaration.name, declaration.lazyValue);
        } else if (CustomProperties::containsReference(declaration.value())) {
            uses.push_back(&declaration);
        }
    });
    // Without a lower bound the loop below would pass on a sheet in which no uses were found.
    ASSERT_GT(uses.size(), 100u);
    // Comparing waits until the whole sheet has been gone through, so a value may refer to a
    // property that is declared further down.
    for (const Declaration* declaration : uses) {
        SCOPED_TRACE(declaration->source);
        EXPECT_EQ(walked(declaration->value(), scope, true), copied(declaration->value(), scope));
    }
}

TEST(SubstitutedValues, BootstrapsValuesWalkAsTheyCopy) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bootstrap/dist/css/bootstrap.css");
    expectWalksAsCopies(text);
}

TEST(SubstitutedValues, BulmasValuesWalkAsTheyCopy) {
    CSSFILTER_READ_CORPUS_OR_SKIP(text, "bulma/css/bulma.css");
    expectWalksAsCopies(text);
}

}  // namespace
}  // namespace cssfilter::lower
