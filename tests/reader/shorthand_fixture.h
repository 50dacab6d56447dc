// Runs a shorthand handler over a fresh declaration list and shows what it
// produced as "property: value" lines in order, plus the words it reported
// as unused, so a table row reads like the CSS it stands for.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/rule.h"
#include "reader/declaration_emitter.h"
#include "reader/keywords.h"
#include "reader/reader_observer.h"

namespace cssfilter::shorthand_test {

using Lines = std::vector<std::string>;
using Handler = std::function<void(DeclarationEmitter&, std::string_view)>;

class UnusedWordRecorder : public ReaderObserver {
public:
    void dropped(const DroppedPiece& piece) override {
        if (piece.reason != DropReason::ShorthandWordUnused) return;
        const char* name = propertyName(piece.property);
        words.push_back(std::string(name == nullptr ? "?" : name) + ": " + std::string(piece.text));
    }
    Lines words;
};

struct Expansion {
    Lines declarations;  // "property: value", in emitted order
    Lines unusedWords;   // "shorthand: word", in reported order
};

inline Expansion expand(const Handler& handler, std::string_view value) {
    DeclarationList list;
    UnusedWordRecorder recorder;
    DeclarationEmitter emitter(list, &recorder, 0);
    handler(emitter, value);
    Expansion result;
    for (const auto& declaration : list) {
        const char* name = propertyName(declaration->property);
        result.declarations.push_back(std::string(name == nullptr ? "?" : name) + ": " + std::string(declaration->value));
    }
    result.unusedWords = std::move(recorder.words);
    return result;
}

// One row of a handler table: the shorthand as written and what it gives.
struct ShorthandCase {
    std::string_view shorthand;  // for messages, e.g. "margin"
    Handler handler;
    std::string_view value;
    Lines declarations;
};

inline std::ostream& operator<<(std::ostream& out, const ShorthandCase& c) {
    return out << c.shorthand << ": \"" << c.value << "\"";
}

inline void expectExpansions(const std::vector<ShorthandCase>& cases) {
    for (const ShorthandCase& c : cases) {
        EXPECT_EQ(expand(c.handler, c.value).declarations, c.declarations) << c;
    }
}

}  // namespace cssfilter::shorthand_test
