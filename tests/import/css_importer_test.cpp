// The import driver (css_importer): checks of the output pointer and the text, narrow and
// UTF-16 texts in both byte orders, the caller's bytes left alone, rejected
// and empty style sheets, and the block handed over.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "hostdata/style_record.h"
#include "import_runner.h"
#include "support/concurrent_runs.h"

namespace cssfilter::test_support {
namespace {

namespace R = StyleRecord;

// Two pages, the second one inaccessible.
class GuardedPages {
public:
    GuardedPages() {
        page_ = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        void* mapping = ::mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping == MAP_FAILED) throw std::runtime_error("mmap failed");
        bytes_ = static_cast<char*>(mapping);
        ::mprotect(bytes_ + page_, page_, PROT_NONE);
    }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;
    ~GuardedPages() { ::munmap(bytes_, 2 * page_); }

    char* first() const { return bytes_; }
    std::size_t pageSize() const { return page_; }
    void makeFirstPageReadOnly() const { ::mprotect(bytes_, page_, PROT_READ); }

private:
    char* bytes_ = nullptr;
    std::size_t page_ = 0;
};

class ImportDriverTest : public testing::Test {
protected:
    void SetUp() override { blocksBefore_ = platform_testing::liveGlobalBlocks(); }
    void TearDown() override { EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore_) << "a block leaked"; }

private:
    std::size_t blocksBefore_ = 0;
};

TEST_F(ImportDriverTest, ReturnsAnUnlockedBlockOfExactlyItsUsedSize) {
    const ImportResult result = importCss("p { color: red }");
    ASSERT_EQ(result.code, 0);
    EXPECT_TRUE(result.blockStored);
    EXPECT_EQ(result.blockLocks, 0u);
    EXPECT_EQ(result.blockSize, 12u + 278u);
    EXPECT_EQ(result.decoded.totalBytes, 290u);
    EXPECT_EQ(result.decoded.headerBytes, 12u);
    EXPECT_EQ(result.decoded.recordCount, 1u);
    EXPECT_TRUE(result.decoded.problems.empty());
}

TEST_F(ImportDriverTest, NullOrUnwritableOutputPointerIsAGeneralFailure) {
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", nullptr, 0, 0), 9);

    GuardedPages pages;
    pages.makeFirstPageReadOnly();
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", reinterpret_cast<HGLOBAL*>(pages.first()), 0, 0), 9);
    // A pointer whose handle would run into the inaccessible page.
    GuardedPages straddling;
    auto* last = reinterpret_cast<HGLOBAL*>(straddling.first() + straddling.pageSize() - 2);
    EXPECT_EQ(WF_Import(0, 0, "p { color: red }", last, 0, 0), 9);
}

// The output pointer is checked before anything of the text is looked at,
// and the text before it is parsed: a pointer that can't take the handle is
// 9 whatever the text, a text that can't be used is 1 even where parsing
// would also fail. No handle is stored for any of them.
TEST_F(ImportDriverTest, OutputPointerIsCheckedBeforeTheTextAndTheTextBeforeParsing) {
    GuardedPages readOnly;
    *reinterpret_cast<HGLOBAL*>(readOnly.first()) = untouchedImportHandle();
    readOnly.makeFirstPageReadOnly();
    GuardedPages unreadable;
    char* const noText = unreadable.first() + unreadable.pageSize();  // the inaccessible page
    const std::string bomAlone = utf16Text(u"", Utf16Order::Little);

    enum class Out { Null, ReadOnly, Unreadable, Usable };
    struct Case {
        Out out;
        const char* text;
        std::uint16_t code;
    };
    const Case cases[] = {
        {Out::Null, nullptr, 9},           {Out::Null, "", 9},
        {Out::Null, noText, 9},            {Out::Null, "p { color: red }", 9},
        {Out::ReadOnly, nullptr, 9},       {Out::ReadOnly, "", 9},
        {Out::ReadOnly, noText, 9},        {Out::Unreadable, nullptr, 9},
        {Out::Unreadable, "", 9},          {Out::Usable, nullptr, 1},
        {Out::Usable, "", 1},              {Out::Usable, noText, 1},
        {Out::Usable, "\0<html>", 1},     {Out::Usable, bomAlone.c_str(), 9},
        {Out::Usable, "<html>", 9},        {Out::Usable, " ", 9},
        {Out::Usable, "p { color: red }", 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        HGLOBAL usable = untouchedImportHandle();
        HGLOBAL* out = nullptr;
        if (c.out == Out::ReadOnly) out = reinterpret_cast<HGLOBAL*>(readOnly.first());
        if (c.out == Out::Unreadable) out = reinterpret_cast<HGLOBAL*>(noText);
        if (c.out == Out::Usable) out = &usable;
        EXPECT_EQ(WF_Import(0, 0, c.text, out, 0, 0), c.code) << "case " << i;
        EXPECT_EQ(*reinterpret_cast<HGLOBAL*>(readOnly.first()), untouchedImportHandle()) << "case " << i;
        if (c.code == 0) {
            EXPECT_NE(usable, untouchedImportHandle()) << "case " << i;
            GlobalFree(usable);
        } else {
            EXPECT_EQ(usable, untouchedImportHandle()) << "case " << i;
        }
    }
}

TEST_F(ImportDriverTest, NullAndEmptyTextsAreBadInput) {
    HGLOBAL out = untouchedImportHandle();
    EXPECT_EQ(WF_Import(0, 0, nullptr, &out, 0, 0), 1);
    EXPECT_EQ(WF_Import(0, 0, "", &out, 0, 0), 1);
    EXPECT_EQ(WF_Import(0, 0, "\0p { color: red }", &out, 0, 0), 1);
    EXPECT_EQ(out, untouchedImportHandle());
}

TEST_F(ImportDriverTest, NarrowTextThatRunsIntoUnreadableMemoryIsBadInput) {
    GuardedPages pages;
    std::memset(pages.first(), 'a', pages.pageSize());  // no terminating zero before the guard page
    HGLOBAL out = untouchedImportHandle();
    EXPECT_EQ(WF_Import(0, 0, pages.first() + pages.pageSize() - 16, &out, 0, 0), 1);
    EXPECT_EQ(out, untouchedImportHandle());
}

TEST_F(ImportDriverTest, TextsWithoutRulesAndRejectedTextsAreGeneralFailures) {
    for (const char* css : {" \t\r\n", "/* nothing but a comment */", "@import url(a.css);", "p {}",
                            "<!DOCTYPE html><style>p { color: red }</style>", "<!doctype html>",
                            "<HTML>p { color: red }",
                            "<html"}) {
        const ImportResult result = importCss(css);
        EXPECT_EQ(result.code, 9) << css;
        EXPECT_FALSE(result.blockStored) << css;
    }
}

// A block of spaces is a rule without declarations: its name gets a record
// of kind 0 with nothing after the name. "{}" is no rule at all, nor is a
// block of line breaks and tabs, which are control characters and dropped.
TEST_F(ImportDriverTest, ABlockOfWhiteSpaceGivesARecordWithoutDeclarations) {
    for (const char* css : {"p { }", "p {\r\n \t}", "p {  "}) {
        const ImportResult result = importCss(css);
        ASSERT_EQ(result.code, 0) << css;
        ASSERT_EQ(result.decoded.records.size(), 1u) << css;
        const DecodedRecord& record = result.decoded.records[0];
        EXPECT_EQ(record.recordSize, 278u) << css;
        EXPECT_EQ(record.u16(R::kKind), 0) << css;
        EXPECT_EQ(record.u16(R::kName), u'p') << css;
    }
    EXPECT_EQ(importCss("p {} q { }").decoded.records.size(), 1u);
    EXPECT_EQ(importCss("p {\r\n\t}").code, 9);
}

TEST_F(ImportDriverTest, RulesWithoutSelectorsGiveABlockWithoutRecords) {
    const ImportResult result = importCss(",{color:red}");
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.block, (Bytes{12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(result.blockSize, 12u);
}

TEST_F(ImportDriverTest, Utf16InBothByteOrdersGivesTheBlockOfTheNarrowText) {
    const std::u16string text = u"h1 { font-size: 12pt }\n.caf\u00E9 { color: red }\n.\u0416 { color: blue }\n";
    const std::string little = utf16Text(text, Utf16Order::Little);
    const std::string big = utf16Text(text, Utf16Order::Big);
    const std::string bigBefore = big;
    const std::string littleBefore = little;

    const ImportResult fromLittle = importBytes(little.data());
    const ImportResult fromBig = importBytes(big.data());
    // U+0416 has no Windows-1252 byte: it becomes the default character.
    const ImportResult fromNarrow = importCss("h1 { font-size: 12pt }\n.caf\xE9 { color: red }\n.? { color: blue }\n");
    ASSERT_EQ(fromLittle.code, 0);
    ASSERT_EQ(fromBig.code, 0);
    ASSERT_EQ(fromNarrow.code, 0);
    EXPECT_EQ(fromLittle.block, fromNarrow.block);
    EXPECT_EQ(fromBig.block, fromNarrow.block);
    EXPECT_EQ(big, bigBefore);
    EXPECT_EQ(little, littleBefore);

    ASSERT_EQ(fromLittle.decoded.records.size(), 3u);
    EXPECT_EQ(fromLittle.decoded.records[1].name, u".caf\u00E9");
    EXPECT_EQ(fromLittle.decoded.records[2].name, u".?");
}

TEST_F(ImportDriverTest, Utf16AtAnOddAddress) {
    const std::string text = utf16Text(u"p { color: red }", Utf16Order::Little);
    std::string shifted = " " + text;
    const ImportResult result = importBytes(shifted.data() + 1);
    ASSERT_EQ(result.code, 0);
    EXPECT_EQ(result.block, importCss("p { color: red }").block);
}

// A UTF-16 text whose zero unit is not found before an inaccessible page
// has no length, as lstrlenW counts it: bad input, never a fault. The page
// is filled with 'a' first, so that no zero unit follows the text; the
// text starts at an even and at an odd address, and at the odd one the
// last unit of the page has one byte on each side of the page end.
TEST_F(ImportDriverTest, Utf16TextThatRunsIntoUnreadableMemoryIsBadInput) {
    for (Utf16Order order : {Utf16Order::Little, Utf16Order::Big}) {
        std::string text = utf16Text(u"p { color: red }", order);
        text.resize(text.size() - 2);  // no zero unit
        for (std::size_t shift : {0u, 1u, 2u, 3u}) {
            GuardedPages pages;
            std::memset(pages.first(), 'a', pages.pageSize());
            char* start = pages.first() + pages.pageSize() - text.size() - shift;
            std::memcpy(start, text.data(), text.size());
            HGLOBAL out = untouchedImportHandle();
            EXPECT_EQ(WF_Import(0, 0, start, &out, 0, 0), 1) << shift;
            EXPECT_EQ(out, untouchedImportHandle()) << shift;
        }
        // The zero unit cut in half by the page end.
        GuardedPages pages;
        char* start = pages.first() + pages.pageSize() - text.size() - 1;
        std::memcpy(start, text.data(), text.size());
        start[text.size()] = 0;
        EXPECT_EQ(WF_Import(0, 0, start, nullptr, 0, 0), 9);  // the output pointer is checked first
        HGLOBAL out = untouchedImportHandle();
        EXPECT_EQ(WF_Import(0, 0, start, &out, 0, 0), 1);
    }
}

// The same text with its zero unit as the last two bytes before the
// inaccessible page imports like the narrow text, at an odd address too.
TEST_F(ImportDriverTest, Utf16TextEndingAtAnInaccessiblePage) {
    const Bytes expected = importCss("p { color: red }").block;
    for (Utf16Order order : {Utf16Order::Little, Utf16Order::Big}) {
        const std::string text = utf16Text(u"p { color: red }", order);
        for (std::size_t pad : {0u, 1u}) {
            GuardedPages pages;
            char* start = pages.first() + pages.pageSize() - text.size();
            std::memcpy(start - pad, text.data(), text.size());
            std::memset(start - pad + text.size(), 0, pad);
            const ImportResult result = importBytes(start - pad);
            EXPECT_EQ(result.code, 0) << pad;
            EXPECT_EQ(result.block, expected) << pad;
        }
    }
}

TEST_F(ImportDriverTest, Utf16ByteOrderMarkAloneIsAnEmptyText) {
    for (Utf16Order order : {Utf16Order::Little, Utf16Order::Big}) {
        const ImportResult result = importBytes(utf16Text(u"", order).data());
        EXPECT_EQ(result.code, 9);
        EXPECT_FALSE(result.blockStored);
    }
}

TEST_F(ImportDriverTest, Utf16HtmlPrologueIsRejectedAfterConversion) {
    const std::string text = utf16Text(u"<html><style>p { color: red }</style>", Utf16Order::Big);
    const ImportResult result = importBytes(text.data());
    EXPECT_EQ(result.code, 9);
}

TEST_F(ImportDriverTest, AnsiNamesBecomeUtf16Names) {
    // Windows-1252: 0x80 is the euro sign, 0xE9 e with acute accent.
    const ImportResult result = importCss("p.caf\xE9 { font-style: italic } .\x80uro { color: #abc }");
    ASSERT_EQ(result.code, 0);
    ASSERT_EQ(result.decoded.records.size(), 2u);
    EXPECT_EQ(result.decoded.records[0].name, u"p.caf\u00E9");
    EXPECT_EQ(result.decoded.records[0].nameBytes, 2 * 7);
    EXPECT_EQ(result.decoded.records[1].name, u".\u20ACuro");
}

// A narrow text behind the UTF-8 byte-order mark is UTF-8: read into
// UTF-16 (each ill-formed sequence one U+FFFD) and from there into the code
// page, where each unit it lacks is a "?".
struct Utf8NameCase {
    const char* what;
    const char* selector;  // UTF-8
    std::u16string name;
};

TEST_F(ImportDriverTest, Utf8WithItsMarkIsReadAsUtf8) {
    const Utf8NameCase cases[] = {
        {"a letter of the code page", "p.caf\xC3\xA9", u"p.caf\u00E9"},
        {"the euro sign, 0x80 in the code page", ".\xE2\x82\xACuro", u".\u20ACuro"},
        {"a letter outside the code page", ".\xE4\xB8\xADx", u".?x"},
        {"an astral character, two units", ".\xF0\x9F\x98\x80x", u".??x"},
        {"a byte that starts nothing", ".a\xFF" "b", u".a?b"},
        {"a sequence cut short", ".a\xE2\x82" "b", u".a?b"},
        {"an overlong form", ".a\xC0\xAF" "b", u".a??b"},
        {"an encoded surrogate", ".a\xED\xA0\x80" "b", u".a???b"},
        {"a sequence cut short by the end of the text", "p { color: red } .a\xE2\x82", u""},
    };
    for (const Utf8NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportResult result = importCss(std::string("\xEF\xBB\xBF") + c.selector + " { color: red }");
        ASSERT_EQ(result.code, 0);
        ASSERT_FALSE(result.decoded.records.empty());
        if (!c.name.empty()) {
            EXPECT_EQ(result.decoded.records[0].name, c.name);
        }
    }
}

TEST_F(ImportDriverTest, Utf8FaceNameAndAsciiText) {
    const ImportResult face = importCss("\xEF\xBB\xBFp { font-family: Caf\xC3\xA9 }");
    ASSERT_EQ(face.code, 0);
    ASSERT_EQ(face.decoded.records.size(), 1u);
    EXPECT_EQ(face.decoded.records[0].faceNameW(), u"Caf\u00E9");

    // ASCII behind the mark is the same text without it.
    const std::string css = "h1 { margin: 1pt 2pt } p.note { color: #036 }";
    EXPECT_EQ(importCss("\xEF\xBB\xBF" + css).block, importCss(css).block);
}

TEST_F(ImportDriverTest, Utf8MarkAloneIsAnEmptyText) {
    for (const char* text : {"\xEF\xBB\xBF", "\xEF\xBB\xBF<html><style>p { color: red }</style>"}) {
        const ImportResult result = importBytes(text);
        EXPECT_EQ(result.code, 9);
        EXPECT_FALSE(result.blockStored);
    }
    // Part of a mark is no mark: the bytes are the text.
    const ImportResult part = importCss("\xEF\xBB{ color: red } p { color: red }");
    ASSERT_EQ(part.code, 0);
    ASSERT_EQ(part.decoded.records.size(), 2u);
    EXPECT_EQ(part.decoded.records[0].name, u"\u00EF\u00BB");
}

TEST_F(ImportDriverTest, NameAndFixedPartOfTheSimplestRecord) {
    const ImportResult result = importCss("p { color: red }");
    ASSERT_EQ(result.decoded.records.size(), 1u);
    const DecodedRecord& record = result.decoded.records[0];
    EXPECT_EQ(record.nameBytes, 4);
    EXPECT_EQ(record.recordSize, 278u);
    EXPECT_EQ(record.u16(R::kName), u'p');
    EXPECT_EQ(record.u16(R::kName + 2), 0);

    // Every byte of the fixed part, laid out by hand.
    Bytes fixed(274, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) fixed[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put32(0, 278);             // recordSize
    fixed[4] = 1;              // kind: paragraph
    put32(142, 0x0000FF);      // textColor
    put32(146, 0x50000000);    // backColor
    fixed[150] = 0x20;         // paraFlags: widow and orphan control
    fixed[165] = 0x02;         // borderFlags 0x200
    fixed[214] = 1;            // listStart
    put32(240, 0x50000000);    // paraBackColor
    fixed[246] = 4;            // nameBytes
    put32(248, 0x80);          // charMask
    put32(252, 0x101000);      // paraMask
    EXPECT_EQ(Bytes(record.bytes.begin(), record.bytes.begin() + 274), fixed);
}

// Every import owns its state (its factory and arena, style sheet, buffers):
// imports on several threads at once give each the block that one import
// alone gives.
TEST_F(ImportDriverTest, ImportsOnSeveralThreadsAtOnceGiveTheSameBlocks) {
    std::string css;
    for (int i = 0; i < 200; ++i) {
        const std::string n = std::to_string(i);
        css += "p.c" + n + ", h" + n + " { color: red; margin: " + n + "pt 2pt; font: bold 12pt Arial }\n";
        css += ".c" + n + " { border: 1pt solid blue; text-align: center }\n";
    }
    // A failed import gives no block.
    ASSERT_EQ(importCss(css).code, 0);
    EXPECT_EQ(differencesOnThreads(8, 20, [&css] { return importCss(css).block; }), std::vector<int>(8, 0));
}

}  // namespace
}  // namespace cssfilter::test_support
