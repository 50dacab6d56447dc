// font-family and font. The importer can use one font name, so font-family
// keeps only the first family of its list (without quotes, letter case
// kept); font sets style, variant, weight, size, line height and that same
// first family from the words it recognises. Generic family names are left
// for the importer to map.
#include <string>

#include "reader/keywords.h"
#include "base/property_ids.h"
#include "reader/shorthand_handlers.h"
#include "base/value_ids.h"
#include "reader/value_tokens.h"

namespace cssfilter {
namespace {

std::size_t skipSpaces(std::string_view text, std::size_t at) {
    while (at < text.size() && text[at] == ' ') ++at;
    return at;
}

// The first family of a list: up to the first comma, or, when the list
// starts with a quote, up to the matching quote. Returns whether a family
// was emitted (nothing is when it is empty).
bool emitFirstFamily(DeclarationEmitter& out, std::string_view list) {
    std::size_t at = skipSpaces(list, 0);
    if (at == list.size()) return false;
    char terminator = ',';
    if (list[at] == '\'' || list[at] == '"') terminator = list[at++];
    at = skipSpaces(list, at);
    std::size_t end = list.find(terminator, at);
    if (end == std::string_view::npos) end = list.size();
    std::string_view family = trimRightView(list.substr(at, end - at));
    if (family.empty()) return false;
    out.emitDeclaration(Property::FontFamily, family);
    return true;
}

enum class FontPart { Style, Variant, Weight, Other };

FontPart fontKeywordPart(std::string_view lowerCaseWord) {
    switch (valueId(lowerCaseWord)) {
        case Value::Italic:
        case Value::Oblique:
        case Value::Normal:  // always the style, never the variant or weight
            return FontPart::Style;
        case Value::SmallCaps:
            return FontPart::Variant;
        case Value::Bold:
        case Value::Bolder:
        case Value::Lighter:
        case Value::Light:
        case Value::W100:
        case Value::W200:
        case Value::W300:
        case Value::W400:
        case Value::W500:
        case Value::W600:
        case Value::W700:
        case Value::W800:
        case Value::W900:
            return FontPart::Weight;
        default:
            return FontPart::Other;
    }
}

// A size is digits or a length, with an optional "/line-height" (a length
// accepts the "/" among its unit's trailing characters). Keyword sizes such
// as large are not recognised.
bool emitFontSize(DeclarationEmitter& out, std::string_view lowerCaseWord) {
    if (!isDigits(lowerCaseWord) && !isLength(lowerCaseWord)) return false;
    std::size_t slash = lowerCaseWord.find('/');
    if (slash == std::string_view::npos) {
        out.emitDeclaration(Property::FontSize, lowerCaseWord);
    } else {
        out.emitDeclaration(Property::FontSize, lowerCaseWord.substr(0, slash));
        out.emitDeclaration(Property::LineHeight, lowerCaseWord.substr(slash + 1));
    }
    return true;
}

// The family a word would start: for a quoted word the text after the
// quote up to the closing one, spaces included ('Times New Roman'), else
// the word itself.
std::string_view familyCandidate(std::string_view text, std::size_t start, std::string_view word) {
    if (word.empty() || (word[0] != '\'' && word[0] != '"')) return word;
    std::size_t close = text.find(word[0], start + 1);
    if (close == std::string_view::npos) close = text.size();
    return text.substr(start + 1, close - start - 1);
}

// Where the text of `family`, a view into `text`, ends.
std::size_t endOf(std::string_view text, std::string_view family) {
    return static_cast<std::size_t>(family.data() - text.data()) + family.size();
}

}  // namespace

// Only the first family is read; when it is empty ("", Arial) nothing is,
// and the value is reported as one the property does not accept.
void expandFontFamily(DeclarationEmitter& out, std::string_view value) {
    if (!emitFirstFamily(out, value)) out.reportRejectedValue(Property::FontFamily, value);
}

// Walks the words left to right. Keywords and sizes are emitted in lower
// case; the first word that is neither starts the family, and later words
// are still looked at for keywords and sizes (a trailing bold is a weight)
// but never give a second family. The rest of a quoted family ("New",
// "Roman'") fits nothing and is passed over; it is not reported, since it
// is part of the family kept.
void expandFont(DeclarationEmitter& out, std::string_view value) {
    std::string text(value);
    text.push_back(' ');
    bool familyDone = false;
    // The rest of a quoted family ("New", "Roman'") belongs to the family
    // kept: it fits nothing, but nothing of it is dropped.
    std::size_t familyEnd = 0;

    std::size_t start = 0;
    std::size_t end = text.find(' ', start);
    while (end != std::string::npos) {
        std::string_view word(text.data() + start, end - start);
        std::string_view family = familyCandidate(text, start, word);
        std::string lower = lowerCopy(word);

        switch (fontKeywordPart(lower)) {
            case FontPart::Style: out.emitDeclaration(Property::FontStyle, lower); break;
            case FontPart::Variant: out.emitDeclaration(Property::FontVariant, lower); break;
            case FontPart::Weight: out.emitDeclaration(Property::FontWeight, lower); break;
            case FontPart::Other:
                if (emitFontSize(out, lower)) break;
                if (!familyDone) {
                    familyDone = true;
                    if (emitFirstFamily(out, family)) {
                        familyEnd = endOf(text, family);
                        break;
                    }
                }
                if (start >= familyEnd) out.reportUnusedWord(Property::Font, word);
                break;
        }

        start = end + 1;
        while (start < text.size() && isWhiteSpace(text[start])) ++start;
        end = text.find(' ', start);
    }
}

}  // namespace cssfilter
