// The style sheet as its author wrote it, declaration by declaration, with
// what the reader made of each one: the declarations it kept (shorthands
// already split into longhands) and the pieces it dropped, with the reason
// its observer gave. The preview compares this with what export writes.
//
// Every text kept here is UTF-8 (the reader reads the ANSI code page);
// offsets, lines and columns are those of the text the reader parsed.
//
// The reader reads the sheet itself: which rules it keeps, their selectors,
// what it drops outside declarations and how it reads each declaration come
// from its own pass. When a rule's declarations are asked for, its scanner
// gives the rule's block again with the places of its characters, and its
// declaration parser reads the block one declaration at a time, so that
// every kept or dropped piece is known to come from one declaration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/host/line_index.h"
#include "cli/preview/reader_tally.h"
#include "reader/reader_observer.h"

namespace cssfilter::cli {

// Where something starts in the parsed text: a byte offset and the line and
// column (both counted from 1, columns in bytes) of that offset.
struct SourcePosition {
    std::size_t offset = 0;
    std::size_t line = 1;
    std::size_t column = 1;
};

struct ReaderDrop {
    DropReason reason;
    std::string text;            // the piece as the reader kept it
    std::int16_t property = -1;  // for declarations: the property id, -1 if none
    SourcePosition position;
    std::string words;           // why, as `check` says it (drop_words.h)
};

struct KeptDeclaration {
    std::int16_t property;
    std::string value;  // as stored: trimmed, one layer of quotes removed
};

struct SourceDeclaration {
    // The declaration as the reader saw it (comments and control characters
    // removed), without its ";" and the white space around it.
    std::string text;
    SourcePosition position;
    std::vector<KeptDeclaration> kept;
    std::vector<ReaderDrop> drops;
    // Whether the reader took it for a declaration (it has something on
    // either side of a ":"); only those are counted.
    bool read = false;

    // The property name in front of the first ":", in lower case, with the
    // characters the reader drops from names removed; empty if there is none.
    std::string propertyName() const;
    // The text behind the first ":", trimmed; empty if there is none.
    std::string valueText() const;
};

struct SourceRule {
    std::vector<std::string> selectors;  // the selector texts, as the importer names styles
    SourcePosition position;             // of the prelude
};

// Where a rule stands in the text: from the first character of its prelude
// to just past its block.
struct RulePlace {
    std::size_t prelude;
    std::size_t blockEnd;
};

// The sheet's rules and what the reader dropped outside them. A rule's
// declarations are read again when they are asked for, so that a large
// sheet never has all of them in memory at once.
class SourceSheet {
public:
    // Reads `narrowText` (up to its first zero byte) as the reader does.
    explicit SourceSheet(std::string narrowText);
    SourceSheet(const SourceSheet&) = delete;
    SourceSheet& operator=(const SourceSheet&) = delete;

    // The rules the reader keeps, in source order.
    std::vector<SourceRule> rules;
    // What the reader dropped outside any declaration: at-rules, preludes
    // without a block, blocks without selectors, empty blocks.
    std::vector<ReaderDrop> sheetDrops;
    // False when the reader rejects the text as a whole (empty, or an HTML
    // document).
    bool readable = false;
    // Rule indexes by selector text, each rule once per text.
    std::map<std::string, std::vector<std::size_t>, std::less<>> rulesBySelector;

    // The declarations of one rule, one by one as the reader reads them.
    std::vector<SourceDeclaration> declarationsOfRule(std::size_t rule) const;
    // The declarations of every rule that has a selector with exactly this
    // text, in source order: what the importer merges into one style.
    std::vector<SourceDeclaration> declarationsOf(std::string_view selectorText) const;

    // What the reader kept, counted as `check` counts it.
    const ReaderTally& tally() const { return tally_; }
    // The text the reader parsed.
    const std::string& text() const { return text_; }

private:
    std::string text_;
    LineIndex lines_;
    ReaderTally tally_;
    std::vector<RulePlace> places_;  // of each rule
};

// Whether the reader drops such a piece outside any declaration (an
// at-rule, a prelude, a block) rather than a declaration or a part of one.
bool isDroppedOutsideDeclarations(DropReason reason);

// Pointers to the declarations, as the comparison of a style takes them.
std::vector<const SourceDeclaration*> pointersTo(const std::vector<SourceDeclaration>& declarations);

}  // namespace cssfilter::cli
