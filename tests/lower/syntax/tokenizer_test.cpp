// The tokenizer's tokens: each way of reading that a first byte chooses,
// with both of its outcomes where it has two; runs of name bytes and white
// space that reach the end of the text; numbers, against from_chars over
// the corpus; and the places next() gives.
#include "lower/syntax/tokenizer.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lower/syntax/number_value.h"
#include "support/corpus_files.h"

namespace cssfilter::lower {
namespace {

const char* kindName(TokenKind kind) {
    switch (kind) {
    case TokenKind::Ident: return "ident";
    case TokenKind::Function: return "function";
    case TokenKind::AtKeyword: return "at";
    case TokenKind::Hash: return "hash";
    case TokenKind::String: return "string";
    case TokenKind::BadString: return "bad-string";
    case TokenKind::Url: return "url";
    case TokenKind::BadUrl: return "bad-url";
    case TokenKind::Delim: return "delim";
    case TokenKind::Number: return "number";
    case TokenKind::Percentage: return "percentage";
    case TokenKind::Dimension: return "dimension";
    case TokenKind::Whitespace: return "ws";
    case TokenKind::Cdo: return "cdo";
    case TokenKind::Cdc: return "cdc";
    case TokenKind::Colon: return ":";
    case TokenKind::Semicolon: return ";";
    case TokenKind::Comma: return ",";
    case TokenKind::OpenSquare: return "[";
    case TokenKind::CloseSquare: return "]";
    case TokenKind::OpenParen: return "(";
    case TokenKind::CloseParen: return ")";
    case TokenKind::OpenCurly: return "{";
    case TokenKind::CloseCurly: return "}";
    case TokenKind::EndOfFile: return "eof";
    }
    return "?";
}

// One token as "kind[value]", a number with its value and "i" when it is
// an integer, a hash with "id" when it is one.
std::string describe(const Token& token) {
    std::ostringstream out;
    out << kindName(token.kind);
    const bool numeric = token.kind == TokenKind::Number || token.kind == TokenKind::Percentage ||
                         token.kind == TokenKind::Dimension;
    if (numeric) out << ' ' << token.number << (token.isInteger ? "i" : "");
    if (!token.value.empty()) out << '[' << token.value << ']';
    if (token.isIdHash) out << " id";
    return out.str();
}

// A token as read, described while the arena that may hold its value lives.
struct ReadToken {
    Token token;  // without its value
    std::string description;
    std::size_t start = 0;
    std::size_t end = 0;
};

std::vector<ReadToken> readAll(std::string_view text) {
    ParseArena arena;
    arena.setText(text);
    Tokenizer tokenizer(arena);
    std::vector<ReadToken> tokens;
    for (;;) {
        ReadToken read;
        read.start = tokenizer.next(read.token);
        read.end = tokenizer.offset();
        if (read.token.kind == TokenKind::EndOfFile) return tokens;
        read.description = describe(read.token);
        read.token.value = {};
        tokens.push_back(read);
    }
}

std::string describeAll(std::string_view text) {
    std::string out;
    for (const ReadToken& read : readAll(text)) {
        if (!out.empty()) out += ' ';
        out += read.description;
    }
    return out;
}

TEST(Tokenizer, EachFirstByteReadsItsTokens) {
    struct Case {
        const char* css;
        const char* tokens;
    };
    const Case cases[] = {
        // Names, functions, URLs.
        {"a", "ident[a]"},
        {"color:red;", "ident[color] : ident[red] ;"},
        {"rgb(1,2)", "function[rgb] number 1i , number 2i )"},
        {"url(x.png)", "url[x.png]"},
        {"URL(  x  )", "url[x]"},
        {"url( \"x\")", "function[url] ws string[x] )"},
        {"url(a b)", "bad-url"},
        {"_x \xC3\xA9t\xC3\xA9", "ident[_x] ws ident[\xC3\xA9t\xC3\xA9]"},
        // White space runs, of one byte and of more.
        {"a b\n\t\r\f c", "ident[a] ws ident[b] ws ident[c]"},
        // Punctuation of one byte.
        {"[]{}(),:;", "[ ] { } ( ) , : ;"},
        // Numbers.
        {"12px 1.5% -3 +.5e2", "dimension 12i[px] ws percentage 1.5 ws number -3i ws number 50"},
        {"1e3 1e 1e+ 10E+2x", "number 1000 ws dimension 1i[e] ws dimension 1i[e] delim[+] ws dimension 1000[x]"},
        {"1.e3", "number 1i delim[.] ident[e3]"},
        {"5-x,5\\41,5--", "dimension 5i[-x] , dimension 5i[A] , dimension 5i[--]"},
        {"007", "number 7i"},
        // "+" and ".": a number or a delimiter.
        {"+a .a +", "delim[+] ident[a] ws delim[.] ident[a] ws delim[+]"},
        {".5 +5", "number 0.5 ws number 5i"},
        // "-": a number, a name, "-->" or a delimiter.
        {"--x -x -5 -.5 -->", "ident[--x] ws ident[-x] ws number -5i ws number -0.5 ws cdc"},
        {"- -\\41,--", "delim[-] ws ident[-A] , ident[--]"},
        {"-- -", "ident[--] ws delim[-]"},
        // "#": a hash or a delimiter.
        {"#a #1 #-1 #--a # #\\41", "hash[a] id ws hash[1] ws hash[-1] ws hash[--a] id ws delim[#] ws hash[A] id"},
        // "@": an at-keyword or a delimiter.
        {"@media @-x @1 @", "at[media] ws at[-x] ws delim[@] number 1i ws delim[@]"},
        // "/": a comment or a delimiter.
        {"/**/a/*x*//*y*/b / c", "ident[a] ident[b] ws delim[/] ws ident[c]"},
        {"a/* open", "ident[a]"},
        // "<": "<!--" or a delimiter.
        {"<!-- <! <", "cdo ws delim[<] delim[!] ws delim[<]"},
        // "\": an escape that starts a name, or a delimiter.
        {"\\41 b \\\n", "ident[Ab] ws delim[\\] ws"},
        {"\\31 23", "ident[123]"},
        // Strings.
        {"'a\\62' \"x'y\"", "string[ab] ws string[x'y]"},
        {"'a\nb", "bad-string ws ident[b]"},
        {"'a\\\nb'", "string[ab]"},
        // Delimiters whatever follows.
        {"!*>~|^$=&%?", "delim[!] delim[*] delim[>] delim[~] delim[|] delim[^] delim[$] delim[=] delim[&] delim[%] "
                        "delim[?]"},
    };
    for (const Case& c : cases) EXPECT_EQ(describeAll(c.css), c.tokens) << c.css;
}

TEST(Tokenizer, ZeroBytesAreNameBytesThatReadAsTheReplacementCharacter) {
    const std::string css("\0 a\0b 1\0", 8);
    EXPECT_EQ(describeAll(css), "ident[\xEF\xBF\xBD] ws ident[a\xEF\xBF\xBD" "b] ws dimension 1i[\xEF\xBF\xBD]");
}

// A run of name bytes or white space is read with a check for the end of
// the text only where no byte ahead ends it: the same tokens either way.
// The texts are read as views followed by more name bytes and white space
// in memory, which a run read past the end would take in.
TEST(Tokenizer, RunsThatReachTheEndOfTheTextReadAsThoseThatDoNot) {
    const std::string longName(200, 'n');
    const std::string longSpace(200, ' ');
    const std::string texts[] = {
        "a", "abc", "a ", "a  \n", "a:b", "a:b  ", "--x", "#abc", "@media", "12px", "1.5e3", "x\\41",
        "a\\41 b", longName, "a:" + longName, longSpace, "a;" + longSpace, longName + longSpace, "}" + longName,
        ";" + longSpace + longName, "}" + longSpace,
    };
    const std::string beyond = "zz  zz";
    for (const std::string& text : texts) {
        const std::string alone = text + beyond;
        const std::vector<ReadToken> aloneTokens = readAll(std::string_view(alone).substr(0, text.size()));
        for (const char* after : {"}", ";", ")"}) {
            const std::string followed = text + after + beyond;
            const std::vector<ReadToken> followedTokens =
                readAll(std::string_view(followed).substr(0, text.size() + 1));
            ASSERT_EQ(followedTokens.size(), aloneTokens.size() + 1) << text << after;
            for (std::size_t i = 0; i < aloneTokens.size(); ++i) {
                EXPECT_EQ(followedTokens[i].description, aloneTokens[i].description) << text << after;
                EXPECT_EQ(followedTokens[i].start, aloneTokens[i].start) << text << after;
                EXPECT_EQ(followedTokens[i].end, aloneTokens[i].end) << text << after;
            }
            EXPECT_LE(followedTokens.back().end, text.size() + 1) << text << after;
        }
        if (!aloneTokens.empty()) {
            EXPECT_LE(aloneTokens.back().end, text.size()) << text;
        }
    }
}

TEST(Tokenizer, NextGivesWhereTheTokenStartsPastTheCommentsInFrontOfIt) {
    const std::vector<ReadToken> tokens = readAll("/* x */a /**//**/b/**/");
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].start, 7u);
    EXPECT_EQ(tokens[0].end, 8u);
    EXPECT_EQ(tokens[1].start, 8u);
    EXPECT_EQ(tokens[2].start, 17u);
    EXPECT_EQ(tokens[2].end, 18u);
}

TEST(Tokenizer, ManyCommentsInARowAreReadWithoutGoingDeeper) {
    std::string css;
    for (int i = 0; i < 1000000; ++i) css += "/**/";
    css += "a";
    const std::vector<ReadToken> tokens = readAll(css);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].start, css.size() - 1);
}

TEST(Tokenizer, ReadsAgainFromAMark) {
    const std::string css = "a: 1px solid";
    ParseArena arena;
    arena.setText(css);
    Tokenizer tokenizer(arena);
    Token token;
    (void)tokenizer.next(token);
    (void)tokenizer.next(token);
    const Tokenizer::Mark mark = tokenizer.mark();
    EXPECT_EQ(tokenizer.next(token), 2u);
    (void)tokenizer.next(token);
    EXPECT_EQ(describe(token), "dimension 1i[px]");
    tokenizer.restore(mark);
    EXPECT_EQ(tokenizer.next(token), 2u);
    EXPECT_EQ(token.kind, TokenKind::Whitespace);

    Tokenizer fromThere(arena, 3);
    (void)fromThere.next(token);
    EXPECT_EQ(describe(token), "dimension 1i[px]");
    EXPECT_EQ(fromThere.offset(), 6u);
}

// Texts put together from pieces that start, end or break tokens of every
// kind, the same ones on every run.
std::vector<std::string> piecedTexts(int count) {
    const std::string pieces[] = {
        "a", "Z", "_", "-", "--", "0", "9", "1.5", ".5", "+", ".", "e", "E", "e-", "%", "px", "(", ")", "url(",
        "URL(", "\"", "'", "\\", "\\\n", "\\41 ", "\\0", "\\110000", "\r\n", "\r", "\f", "\n", " ", "\t",
        "/*", "*/", "/", "#", "@", "<!--", "-->", "<", "!", "{", "}", "[", "]", ";", ":", ",", std::string(1, '\0'),
        "\xC3\xA9", "\x80", "\xFF", "\x7F", "\x01", "1e999", "123456789012345678", "#-", "@-", "url( a b )",
    };
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 40);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
        texts.push_back(std::move(text));
    }
    return texts;
}

// The tokens cover the text, each from where the one before ended (but
// for comments), and a tokenizer started where one of them starts reads it
// as it was read in the run: the parser reads again from such places.
void expectTokensReadAgainFromTheirStarts(const std::string& text, const std::string& where) {
    const std::vector<ReadToken> tokens = readAll(text);
    ParseArena arena;
    arena.setText(text);
    std::size_t end = 0;
    for (const ReadToken& read : tokens) {
        ASSERT_GE(read.start, end) << where;
        if (read.start != end) {
            EXPECT_EQ(text.substr(end, 2), "/*") << where << " at " << end;
        }
        ASSERT_GT(read.end, read.start) << where;
        end = read.end;
        Tokenizer again(arena, read.start);
        Token token;
        EXPECT_EQ(again.next(token), read.start) << where;
        EXPECT_EQ(again.offset(), read.end) << where;
        EXPECT_EQ(describe(token), read.description) << where << " at " << read.start;
    }
    if (end != text.size()) {
        EXPECT_EQ(text.substr(end, 2), "/*") << where << " at " << end;
    }
}

TEST(Tokenizer, PiecedTextsAreReadAgainFromEachTokensStart) {
    int i = 0;
    for (const std::string& text : piecedTexts(20000)) {
        expectTokensReadAgainFromTheirStarts(text, "text " + std::to_string(i++));
        if (HasFatalFailure()) return;
    }
}

TEST(Tokenizer, CorpusSheetsAreReadAgainFromEachTokensStart) {
    for (const char* file : {"bootstrap/dist/css/bootstrap.css", "bulma/css/bulma.css"}) {
        CSSFILTER_READ_CORPUS_OR_SKIP(text, file);
        expectTokensReadAgainFromTheirStarts(text, file);
    }
}

// The number part of a numeric token's text: the token's text without its
// "%" or its unit.
std::string_view numberTextOf(std::string_view source) {
    std::size_t i = 0;
    auto digitAt = [&](std::size_t at) { return at < source.size() && source[at] >= '0' && source[at] <= '9'; };
    if (i < source.size() && (source[i] == '+' || source[i] == '-')) ++i;
    while (digitAt(i)) ++i;
    if (i < source.size() && source[i] == '.' && digitAt(i + 1)) {
        ++i;
        while (digitAt(i)) ++i;
    }
    if (i < source.size() && (source[i] == 'e' || source[i] == 'E')) {
        std::size_t at = i + 1;
        if (at < source.size() && (source[at] == '+' || source[at] == '-')) ++at;
        if (digitAt(at)) {
            i = at;
            while (digitAt(i)) ++i;
        }
    }
    return source.substr(0, i);
}

void expectNumbersAsFromChars(std::string_view text, const std::string& where, std::size_t& compared) {
    for (const ReadToken& read : readAll(text)) {
        const Token& token = read.token;
        if (token.kind != TokenKind::Number && token.kind != TokenKind::Percentage &&
            token.kind != TokenKind::Dimension) {
            continue;
        }
        const std::string_view number = numberTextOf(text.substr(read.start, read.end - read.start));
        const double expected = numberValueByFromChars(number);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(token.number), std::bit_cast<std::uint64_t>(expected))
            << where << ": " << number;
        EXPECT_EQ(token.isInteger, number.find_first_of(".eE") == std::string_view::npos) << where << ": " << number;
        ++compared;
    }
}

TEST(Tokenizer, NumbersAreTheDoublesFromCharsReads) {
    std::size_t compared = 0;
    expectNumbersAsFromChars("0 -0 +0 0.1 0.3 1.005 1e22 1e23 1e-400 1e400 -1e400 9007199254740993 "
                             "12345678901234567890 00000000000000000001.5 4.35e-20 .5E+1% 3e2px -.075em",
                             "cases", compared);
    EXPECT_EQ(compared, 18u);
}

TEST(Tokenizer, NumbersOverTheCorpusAreTheDoublesFromCharsReads) {
    const std::filesystem::path corpus = cssfilter_test::corpusDir();
    if (!std::filesystem::is_directory(corpus)) GTEST_SKIP() << "corpus not on this machine: " << corpus.string();
    std::size_t compared = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".css") continue;
        const std::string file = std::filesystem::relative(entry.path(), corpus).string();
        expectNumbersAsFromChars(cssfilter_test::readCorpusFile(file), file, compared);
    }
    EXPECT_GT(compared, 10000u);
}

}  // namespace
}  // namespace cssfilter::lower
