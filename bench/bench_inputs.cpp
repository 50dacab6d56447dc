/*
 * Finds and reads the corpus sheets and builds larger texts from them, either by joining files or
 * by repeating one sheet with renamed classes. Failures to open or read a file come back as empty
 * text instead of an error. The renaming is a single pass over the sheet that keeps a stack of
 * open blocks and the start of the current prelude, and from these two decides whether a dot
 * begins a class name.
 */
#include "bench_inputs.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace cssfilter::bench {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusSheets() {
    std::vector<fs::path> sheets;
    std::error_code error;
    // A missing folder sets the error and ends the loop at once, which leaves the list empty.
    for (fs::recursive_directory_iterator it(corpusDir(), error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".css") sheets.push_back(it->path());
    }
    // Directory order is unspecified; without the sort the joined text could differ from one
    // machine to the next.
    std::sort(sheets.begin(), sheets.end());
    return sheets;
}

bool isNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '\\';
}

bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

// At-rules whose blocks hold rules; every other at-rule block holds
// declarations (a @font-face's url(x.woff) is no class name).
bool holdsRules(std::string_view prelude) {
    for (std::string_view name : {"@media", "@supports", "@container", "@layer", "@document", "@-moz-document"}) {
        if (prelude.substr(0, name.size()) == name) return true;
    }
    return false;
}

// Copies one sheet, renaming the class names of its selectors. Tracks the
// nesting of blocks so that only preludes of style rules are touched.
class ClassRenamer {
public:
    // Keeps only a view of the sheet, whose text must outlive the renamer.
    ClassRenamer(std::string_view sheet, std::string suffix) : sheet_(sheet), suffix_(std::move(suffix)) {}

    void appendTo(std::string& out) {
        // The extra eighth is a guess at the room the suffixes take; the string still grows if
        // they need more.
        out.reserve(out.size() + sheet_.size() + sheet_.size() / 8);
        std::size_t i = 0;
        while (i < sheet_.size()) {
            const char c = sheet_[i];
            if (c == '/' && i + 1 < sheet_.size() && sheet_[i + 1] == '*') {
                const std::size_t close = sheet_.find("*/", i + 2);
                const std::size_t end = close == std::string_view::npos ? sheet_.size() : close + 2;
                out.append(sheet_.substr(i, end - i));
                i = end;
            } else if ((c == '"' || c == '\'') && inDeclarations()) {
                // A quoted value is copied whole, so that a brace or semicolon inside it does not
                // disturb the block stack.
                const std::size_t close = sheet_.find(c, i + 1);
                const std::size_t end = close == std::string_view::npos ? sheet_.size() : close + 1;
                out.append(sheet_.substr(i, end - i));
                i = end;
            } else if (c == '{') {
                // The kind of block depends on the prelude before the brace, so it is decided
                // before preludeStart_ moves past it.
                blocks_.push_back(blockOpenedAt(i));
                out.push_back(c);
                preludeStart_ = ++i;
            } else if (c == '}' || c == ';') {
                // A "}" with no open block is copied but pops nothing, as the stack may be empty.
                if (c == '}' && !blocks_.empty()) blocks_.pop_back();
                out.push_back(c);
                preludeStart_ = ++i;
            } else if (c == '.' && !inDeclarations() && i + 1 < sheet_.size() && isNameStart(sheet_[i + 1]) &&
                       !atRulePrelude(i)) {
                // With suffix "-c3", ".btn:hover" stops at the colon and becomes ".btn-c3:hover".
                std::size_t end = i + 1;
                while (end < sheet_.size() && isNameChar(sheet_[end])) {
                    // A backslash takes the next character with it: in ".w-1\/2" the slash stays
                    // part of the name, and the suffix goes after the 2.
                    end += sheet_[end] == '\\' && end + 1 < sheet_.size() ? std::size_t{2} : std::size_t{1};
                }
                out.append(sheet_.substr(i, end - i));
                out.append(suffix_);
                i = end;
            } else {
                out.push_back(c);
                ++i;
            }
        }
    }

private:
    enum Block { kRules, kDeclarations };

    bool inDeclarations() const { return !blocks_.empty() && blocks_.back() == kDeclarations; }

    // At top level "@media print {" opens rules, while "@font-face {" and ".btn {" open
    // declarations. Whatever opens inside declarations counts as declarations too.
    Block blockOpenedAt(std::size_t brace) const {
        if (inDeclarations() || !atRulePrelude(brace)) return kDeclarations;
        return holdsRules(trimmedPrelude(brace)) ? kRules : kDeclarations;
    }

    std::string_view trimmedPrelude(std::size_t end) const {
        std::string_view prelude = sheet_.substr(preludeStart_, end - preludeStart_);
        while (!prelude.empty() && static_cast<unsigned char>(prelude.front()) <= ' ') prelude.remove_prefix(1);
        return prelude;
    }

    // On an empty prelude substr gives an empty view, so the comparison is simply false.
    bool atRulePrelude(std::size_t at) const { return trimmedPrelude(at).substr(0, 1) == "@"; }

    std::string_view sheet_;
    std::string suffix_;
    std::vector<Block> blocks_;
    std::size_t preludeStart_ = 0;
};

}  // namespace

std::filesystem::path corpusDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("CSSFILTER_CORPUS"); dir != nullptr && *dir != '\0') return dir;
    return CSSFILTER_CORPUS_DIR;
}

std::string readFile(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error) return {};
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that shrank after its size was taken fails here and yields no partial text.
    if (!in.read(text.data(), static_cast<std::streamsize>(size))) return {};
    return text;
}

std::string readCorpusFile(const std::string& relativePath) { return readFile(corpusDir() / relativePath); }

std::string concatenatedCorpus(int passes) {
    const std::vector<fs::path> sheets = corpusSheets();
    if (sheets.empty()) return {};
    std::vector<std::string> texts;
    // Each file is read once, before the passes, so further passes cost no disk access.
    for (const fs::path& sheet : sheets) texts.push_back(readFile(sheet));
    std::string all;
    for (int pass = 0; pass < passes; ++pass) {
        for (const std::string& text : texts) {
            all += text;
            // A sheet whose last rule lacks its "}" must not swallow the next file.
            all += '\n';
        }
    }
    return all;
}

std::string distinctCopies(std::string_view sheet, int copies) {
    std::string out;
    for (int copy = 1; copy <= copies; ++copy) {
        // Numbering starts at 1: two copies of ".btn{}" give ".btn-c1{}" and ".btn-c2{}", each
        // followed by a newline.
        ClassRenamer(sheet, "-c" + std::to_string(copy)).appendTo(out);
        out += '\n';
    }
    return out;
}

}  // namespace cssfilter::bench
