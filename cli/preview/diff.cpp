/*
 * Settles the fate of each source declaration by matching its longhands to those of the exported
 * declarations. compareStyle builds a StyleComparison, whose constructor indexes both sides by
 * property id: winners_ for the source, aspects_ for the export. run() then takes the sources in
 * order through fateOf, which gets its longhands from longhandsOf and arrive and picks an outcome,
 * with describe wording the mixed cases. On the way arrive marks in covered_ the exported
 * declarations it has used. The added list is read from what is left unmarked, so it can be made
 * only after the last source declaration.
 */
#include "cli/preview/diff.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "base/property_ids.h"
#include "reader/keywords.h"

namespace cssfilter::cli {
namespace {

namespace P = cssfilter::Property;

// One longhand's share of an exported declaration.
struct Aspect {
    std::size_t declaration;  // index into the exported declarations
    std::string part;         // the longhand's value within it
};

using AspectMap = std::map<std::int16_t, std::vector<Aspect>>;
using Sides = std::array<std::int16_t, 4>;  // top, right, bottom, left

// The order of the four ids is that of boxSides' result: aspectsOf pairs the two arrays by index,
// so an entry moved here would give one side another side's value.
constexpr Sides kMarginSides = {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft};
constexpr Sides kPaddingSides = {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft};
constexpr Sides kBorderWidthSides = {P::BorderTopWidth, P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth};
constexpr Sides kBorderColorSides = {P::BorderTopColor, P::BorderRightColor, P::BorderBottomColor, P::BorderLeftColor};
constexpr Sides kBorderStyleSides = {P::BorderTopStyle, P::BorderRightStyle, P::BorderBottomStyle, P::BorderLeftStyle};

// Null means that the name is not one of these five shorthands; aspectsOf then looks it up as a
// single property.
const Sides* sidesOf(std::string_view exportedProperty) {
    if (exportedProperty == "margin") return &kMarginSides;
    if (exportedProperty == "padding") return &kPaddingSides;
    if (exportedProperty == "border-width") return &kBorderWidthSides;
    if (exportedProperty == "border-color") return &kBorderColorSides;
    if (exportedProperty == "border-style") return &kBorderStyleSides;
    return nullptr;
}

// The four side values of a box value, the CSS way:
//   1 value  a        -> a a a a
//   2 values a b      -> a b a b
//   3 values a b c    -> a b c b
//   4 values a b c d  -> a b c d
std::array<std::string, 4> boxSides(std::string_view value) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < value.size()) {
        // Without a further space find gives npos, which min turns into the end of the value; the
        // step past it then ends the loop. A run of spaces yields empty pieces, which the next
        // line skips.
        const std::size_t end = std::min(value.find(' ', at), value.size());
        if (end > at) words.emplace_back(value.substr(at, end - at));
        at = end + 1;
    }
    // Must come before the lambda, whose words.size() - 1 would wrap around for an empty list. A
    // value without words gives four empty strings.
    if (words.empty()) return {};
    const auto word = [&words](std::size_t i) { return words[std::min(i, words.size() - 1)]; };
    switch (words.size()) {
        case 1: return {word(0), word(0), word(0), word(0)};
        case 2: return {word(0), word(1), word(0), word(1)};
        case 3: return {word(0), word(1), word(2), word(1)};
        // Four words or more; anything after the fourth is ignored.
        default: return {word(0), word(1), word(2), word(3)};
    }
}

// Indexes the exported declarations by longhand. For example `margin: 1pt 2pt` at index 3 adds {3,
// "1pt"} to margin-top and margin-bottom and {3, "2pt"} to margin-right and margin-left. A
// property written more than once gets several aspects, in output order. A name with a negative id
// gets none, so no source longhand can claim it and run() lists it as added.
AspectMap aspectsOf(const std::vector<ExportedDeclaration>& exported) {
    AspectMap aspects;
    for (std::size_t i = 0; i < exported.size(); ++i) {
        const ExportedDeclaration& declaration = exported[i];
        if (const Sides* sides = sidesOf(declaration.property)) {
            const auto values = boxSides(declaration.value);
            for (std::size_t side = 0; side < 4; ++side) aspects[(*sides)[side]].push_back({i, values[side]});
        } else if (const std::int16_t id = propertyId(declaration.property); id >= 0) {
            aspects[id].push_back({i, declaration.value});
        }
    }
    return aspects;
}

// How a longhand that was not overridden came back; for an overridden one the value stays Missing
// and says nothing, so test `overridden` first.
enum class Arrival { Same, Different, Missing };

// `aspect` is set exactly when `arrival` is Same or Different, and must not be followed otherwise.
// It points into the comparison's aspects_, which does not change after construction.
struct LonghandFate {
    const KeptDeclaration* kept;
    bool overridden = false;
    Arrival arrival = Arrival::Missing;
    const Aspect* aspect = nullptr;
};

std::string quoted(std::string_view text) { return "\u201C" + std::string(text) + "\u201D"; }

// The "?" keeps a note readable when the id has no name.
std::string nameOf(std::int16_t property) {
    const char* name = propertyName(property);
    return name != nullptr ? name : "?";
}

// Keeps the first of equal notes in its place. Four margins that land in one exported `margin`
// would otherwise repeat the same "arrives as" note four times.
void addNote(std::vector<std::string>& notes, std::string note) {
    if (std::find(notes.begin(), notes.end(), note) == notes.end()) notes.push_back(std::move(note));
}

// Which declaration's longhand wins: the last kept value of each property,
// as the importer merges them.
using Winners = std::map<std::int16_t, std::pair<std::size_t, std::size_t>>;

// Later assignments overwrite earlier ones, so the pair left is the last (source index, index in
// its kept list). If declaration 0 keeps margin-top and declaration 2 keeps it again as its first
// longhand, the entry ends as {2, 0}. A property kept twice within one declaration is settled the
// same way.
Winners winnersOf(const std::vector<const SourceDeclaration*>& sources) {
    Winners winners;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        for (std::size_t k = 0; k < sources[s]->kept.size(); ++k) winners[sources[s]->kept[k].property] = {s, k};
    }
    return winners;
}

// Serves one comparison: run() fills covered_ and does not reset it. The inputs are held by
// reference and must outlive the object.
class StyleComparison {
public:
    StyleComparison(const std::vector<const SourceDeclaration*>& sources,
                    const std::vector<ExportedDeclaration>& exported, const StyleTrip& trip)
        : sources_(sources), exported_(exported), trip_(trip), winners_(winnersOf(sources)),
          aspects_(aspectsOf(exported)), covered_(exported.size(), false) {}

    StyleDifferences run() {
        StyleDifferences differences;
        for (std::size_t s = 0; s < sources_.size(); ++s) differences.declarations.push_back(fateOf(s));
        // Reads covered_, so it has to follow the loop above; before it, everything exported would
        // look added.
        for (std::size_t i = 0; i < exported_.size(); ++i) {
            if (!covered_[i]) differences.added.push_back({exported_[i], addedReason(exported_[i].property)});
        }
        return differences;
    }

private:
    std::vector<LonghandFate> longhandsOf(std::size_t s) {
        std::vector<LonghandFate> fates;
        const SourceDeclaration& source = *sources_[s];
        for (std::size_t k = 0; k < source.kept.size(); ++k) {
            LonghandFate fate{&source.kept[k]};
            // at() finds an entry for any kept property, because winnersOf walked these same
            // lists. An overridden longhand skips arrive, so it cannot claim an exported
            // declaration that belongs to its winner.
            fate.overridden = winners_.at(source.kept[k].property) != std::pair{s, k};
            if (!fate.overridden) arrive(fate);
            fates.push_back(fate);
        }
        return fates;
    }

    // Looks for the longhand among the exported values of its property. With no candidate the fate
    // keeps its default, Missing.
    void arrive(LonghandFate& fate) {
        const auto found = aspects_.find(fate.kept->property);
        if (found == aspects_.end() || found->second.empty()) return;
        const std::vector<Aspect>& candidates = found->second;
        // An equal value anywhere among the candidates is preferred; failing that, the first one
        // stands for the changed value. With exported values "1pt" and "2pt", a kept "2pt" takes
        // the second as Same, while "3pt" takes the first as Different.
        const auto same = std::find_if(candidates.begin(), candidates.end(),
                                       [&](const Aspect& aspect) { return sameValue(fate.kept->value, aspect.part); });
        fate.arrival = same != candidates.end() ? Arrival::Same : Arrival::Different;
        fate.aspect = same != candidates.end() ? &*same : &candidates.front();
        // Only the chosen declaration is marked. Another candidate for the same property stays
        // unmarked, and is reported as added, unless some other longhand chooses it.
        covered_[fate.aspect->declaration] = true;
    }

    // The cases are tested from the least that survives upwards, and each relies on the ones
    // before it having returned.
    DeclarationFate fateOf(std::size_t s) {
        const SourceDeclaration& source = *sources_[s];
        DeclarationFate fate{&source, Outcome::Dropped, {}};
        const std::vector<LonghandFate> longhands = longhandsOf(s);
        // Has to precede the all_of below, which is true for an empty list and would call this
        // declaration overridden. It also lets isShorthand use front() later.
        if (longhands.empty()) {
            for (const ReaderDrop& drop : source.drops) addNote(fate.notes, drop.words);
            if (fate.notes.empty()) fate.notes.push_back("the reader keeps nothing of it");
            return fate;
        }
        const bool allOverridden =
            std::all_of(longhands.begin(), longhands.end(), [](const LonghandFate& l) { return l.overridden; });
        if (allOverridden) {
            fate.outcome = Outcome::Overridden;
            for (const LonghandFate& longhand : longhands) addNote(fate.notes, overriddenNote(*longhand.kept));
            for (const ReaderDrop& drop : source.drops) addNote(fate.notes, drop.words);
            return fate;
        }
        // From here at least one longhand is not overridden; this asks whether any of those came
        // back.
        const bool anyArrived = std::any_of(longhands.begin(), longhands.end(), [](const LonghandFate& l) {
            return !l.overridden && l.arrival != Arrival::Missing;
        });
        if (anyArrived && arrivesAsWritten(source, longhands)) {
            fate.outcome = Outcome::Kept;
            return fate;
        }
        // Dropped here can still include overridden longhands: if a later declaration replaces
        // margin-top and the other three sides of a `margin` are missing, nothing arrives, and the
        // notes tell both.
        fate.outcome = anyArrived ? Outcome::Changed : Outcome::Dropped;
        describe(source, longhands, fate.notes);
        return fate;
    }

    // One longhand, of the declaration's own property, back with its value
    // under the same property, and nothing dropped beside it.
    bool arrivesAsWritten(const SourceDeclaration& source, const std::vector<LonghandFate>& longhands) const {
        // Leaves a single longhand, which is not overridden because fateOf has already returned
        // for that case.
        if (isShorthand(source, longhands) || !source.drops.empty()) return false;
        const LonghandFate& only = longhands.front();
        // Testing for Same first guarantees that aspect is set. The written text is compared as
        // well as the kept value, since the reader may have changed it. The name matters too: a
        // margin-top that comes back inside `margin` counts as changed, even with an equal value.
        return only.arrival == Arrival::Same && sameValue(source.valueText(), only.aspect->part) &&
               exported_[only.aspect->declaration].property == nameOf(only.kept->property);
    }

    // Whether the reader made other longhands of the declaration than its
    // own property.
    static bool isShorthand(const SourceDeclaration& source, const std::vector<LonghandFate>& longhands) {
        // The second test catches a shorthand that left just one longhand, whose id then differs
        // from that of the name as written.
        return longhands.size() > 1 || propertyId(source.propertyName()) != longhands.front().kept->property;
    }

    // Adds the notes in a fixed order: what arrives and how it changed, what is lost and why, what
    // is overridden, and last the reader's own drops.
    void describe(const SourceDeclaration& source, const std::vector<LonghandFate>& longhands,
                  std::vector<std::string>& notes) const {
        const bool shorthand = isShorthand(source, longhands);
        // Where the arriving longhands went, in the order export wrote them.
        std::vector<const LonghandFate*> arriving;
        for (const LonghandFate& longhand : longhands) {
            if (!longhand.overridden && longhand.arrival != Arrival::Missing) arriving.push_back(&longhand);
        }
        // Stable, so that longhands within one exported declaration stay in the reader's order.
        // The aspect can be followed because only arrived longhands were collected.
        std::stable_sort(arriving.begin(), arriving.end(), [](const LonghandFate* a, const LonghandFate* b) {
            return a->aspect->declaration < b->aspect->declaration;
        });
        for (const LonghandFate* arrived : arriving) {
            const LonghandFate& longhand = *arrived;
            const ExportedDeclaration& target = exported_[longhand.aspect->declaration];
            if (shorthand || target.property != nameOf(longhand.kept->property)) {
                addNote(notes, "arrives as " + quoted(declarationText(target)));
            }
            // A longhand of the declaration's own property is told from the
            // value as written, so that what the reader changed shows too.
            const std::string from = shorthand ? longhand.kept->value : source.valueText();
            // For a shorthand the longhand's own value is compared, as the text of the whole
            // declaration would hardly match one side's part.
            if (!sameValue(from, longhand.aspect->part)) {
                addNote(notes, changeNote(longhand.kept->property, from, longhand.aspect->part));
            }
        }
        // What does not arrive, grouped by why.
        std::vector<std::pair<std::string, std::vector<std::string>>> lost;
        std::vector<std::string> overridden;
        for (const LonghandFate& longhand : longhands) {
            if (longhand.overridden) {
                overridden.push_back(nameOf(longhand.kept->property));
            } else if (longhand.arrival == Arrival::Missing) {
                const std::string reason = lostReason(longhand.kept->property, trip_);
                auto group = std::find_if(lost.begin(), lost.end(), [&](const auto& g) { return g.first == reason; });
                // insert may move the elements, so `group` is taken anew from its result. A
                // vector, not a map, keeps the reasons in the order they were first met.
                if (group == lost.end()) group = lost.insert(lost.end(), {reason, {}});
                group->second.push_back(nameOf(longhand.kept->property) + " " + quoted(longhand.kept->value));
            }
        }
        // Names are needed only when some of the declaration arrives.
        const bool partly = lost.size() > 1 || !arriving.empty();
        for (const auto& [reason, names] : lost) {
            // A shorthand lost whole for one reason reads just "lost: " and the reason; with two
            // reasons, or with some of it arriving, the longhands are named first. A single
            // longhand is never named.
            addNote(notes, (shorthand && partly ? joined(names) + " lost: " : "lost: ") + reason);
        }
        if (!overridden.empty()) addNote(notes, joined(overridden) + " overridden by a later declaration");
        for (const ReaderDrop& drop : source.drops) addNote(notes, drop.words);
    }

    // The hint goes in parentheses, which are left out when there is none for the property.
    static std::string changeNote(std::int16_t property, std::string_view from, std::string_view part) {
        std::string note = quoted(from) + " becomes " + quoted(part);
        const std::string hint = changeHint(property);
        return hint.empty() ? note : note + " (" + hint + ")";
    }

    // Called only when all longhands of the declaration are overridden, so the winner sits in a
    // later declaration: had it been in this one, that longhand would have won.
    std::string overriddenNote(const KeptDeclaration& kept) const {
        const auto& [s, k] = winners_.at(kept.property);
        const SourceDeclaration& winner = *sources_[s];
        return "overridden by " + quoted(winner.text) + " at line " + std::to_string(winner.position.line);
    }

    static std::string joined(const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
        return text;
    }

    const std::vector<const SourceDeclaration*>& sources_;
    const std::vector<ExportedDeclaration>& exported_;
    const StyleTrip& trip_;
    Winners winners_;
    AspectMap aspects_;
    // One flag for each exported declaration, set by arrive and read by run().
    std::vector<bool> covered_;
};

}  // namespace

const char* outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Kept: return "kept";
        case Outcome::Changed: return "changed";
        case Outcome::Dropped: return "dropped";
        case Outcome::Overridden: return "overridden";
    }
    return "?";
}

std::size_t StyleDifferences::count(Outcome outcome) const {
    const auto isOutcome = [outcome](const DeclarationFate& fate) { return fate.outcome == outcome; };
    return static_cast<std::size_t>(std::count_if(declarations.begin(), declarations.end(), isOutcome));
}

// The added declarations are copied into the result, but each DeclarationFate keeps the caller's
// SourceDeclaration pointer, so those objects must outlive the result.
StyleDifferences compareStyle(const std::vector<const SourceDeclaration*>& sources,
                              const std::vector<ExportedDeclaration>& exported, const StyleTrip& trip) {
    return StyleComparison(sources, exported, trip).run();
}

}  // namespace cssfilter::cli
