// The style sheet's hash table by text: entries are found by exact text
// (letter case counts, the empty text is a text), survive growth, and an
// existing entry is never replaced; the same answers as its plain twins.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/text_table.h"

namespace cssfilter {
namespace {

TEST(TextTable, FindsExactTextsOnly) {
    TextTable<int> table;
    EXPECT_EQ(table.find("p"), nullptr);
    const std::string p = "p", empty, dotted = "p.note";
    EXPECT_TRUE(table.tryEmplace(p, 1).second);
    EXPECT_TRUE(table.tryEmplace(empty, 2).second);
    EXPECT_TRUE(table.tryEmplace(dotted, 3).second);
    ASSERT_NE(table.find("p"), nullptr);
    EXPECT_EQ(*table.find("p"), 1);
    EXPECT_EQ(*table.find(""), 2);
    EXPECT_EQ(*table.find("p.note"), 3);
    EXPECT_EQ(table.find("P"), nullptr);
    EXPECT_EQ(table.find("p "), nullptr);
    EXPECT_EQ(table.find("p.not"), nullptr);
}

TEST(TextTable, KeepsTheFirstValueOfAText) {
    TextTable<int> table;
    const std::string first = "h1", again = "h1";
    table.tryEmplace(first, 1);
    const auto [value, isNew] = table.tryEmplace(again, 2);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(*value, 1);
    EXPECT_EQ(table.size(), 1u);
}

// Enough texts to grow the slots many times, every one still found with
// its own value, and texts that were never added still missing.
TEST(TextTable, EveryEntrySurvivesGrowth) {
    std::vector<std::string> texts;
    for (int i = 0; i < 50000; ++i) texts.push_back(".c" + std::to_string(i));
    TextTable<int> table;
    for (int i = 0; i < 50000; ++i) ASSERT_TRUE(table.tryEmplace(texts[static_cast<std::size_t>(i)], i).second);
    EXPECT_EQ(table.size(), 50000u);
    for (int i = 0; i < 50000; ++i) {
        const int* value = table.find(texts[static_cast<std::size_t>(i)]);
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, i);
    }
    EXPECT_EQ(table.find(".c50000"), nullptr);
    EXPECT_EQ(table.find(".c-1"), nullptr);
    int visited = 0;
    table.forEach([&visited](int&) { ++visited; });
    EXPECT_EQ(visited, 50000);
}

// A text asked about again is found again, also after other texts were
// asked about or added (which may move every slot), and a text that only
// looks like one found before (same length, same place in memory) is not
// taken for it.
TEST(TextTable, RepeatedQuestionsGiveTheSameAnswers) {
    TextTable<int> table;
    std::vector<std::string> texts;
    for (int i = 0; i < 100; ++i) texts.push_back(".r" + std::to_string(i));
    for (int i = 0; i < 100; ++i) {
        table.tryEmplace(texts[static_cast<std::size_t>(i)], i);
        for (int asked : {i, i / 2, i, 0, i}) {
            const int* value = table.find(texts[static_cast<std::size_t>(asked)]);
            ASSERT_NE(value, nullptr) << asked;
            EXPECT_EQ(*value, asked);
        }
    }
    std::string probe = ".r7";
    ASSERT_NE(table.find(probe), nullptr);
    probe[2] = 'x';  // the same buffer, now ".rx"
    EXPECT_EQ(table.find(probe), nullptr);
    probe = ".r8";
    ASSERT_NE(table.find(probe), nullptr);
    EXPECT_EQ(*table.find(probe), 8);
    EXPECT_EQ(table.find(".r100"), nullptr);
    EXPECT_EQ(*table.find(".r7"), 7);
    // The table's own view of a text, asked again, and views of the same
    // bytes that are shorter or longer than it.
    const std::string_view kept = table.findWithKey(".r12").second;
    ASSERT_EQ(kept, ".r12");
    EXPECT_EQ(*table.find(kept), 12);
    EXPECT_EQ(*table.find(kept.substr(0, 3)), 1) << ".r1, from the same place in memory";
    EXPECT_EQ(*table.find(kept), 12);
    EXPECT_EQ(table.find(kept.substr(0, 2)), nullptr);
    EXPECT_EQ(table.find(std::string_view(kept.data(), kept.size() + 1)), nullptr)
        << "a longer view over the same bytes";
}

// Texts that differ in one byte anywhere, texts padded with zero bytes and
// texts that are prefixes of each other: the word hash reads words of eight
// bytes and a shorter rest, so these are where it could go wrong.
std::vector<std::string> textsDifferingInOneByte() {
    std::vector<std::string> texts;
    for (std::size_t length = 1; length <= 40; ++length) {
        const std::string base(length, 'a');
        texts.push_back(base);
        texts.push_back(base + std::string(1, '\0'));
        texts.push_back(base + std::string(2, '\0'));
        for (std::size_t at = 0; at < length; ++at) {
            for (const char other : {'b', '\0', '\xFF'}) {
                std::string text = base;
                text[at] = other;
                texts.push_back(text);
            }
        }
    }
    texts.push_back("");
    return texts;
}

// Which texts a table took as new, in order, and what it finds for each.
template <typename Table>
std::vector<std::size_t> answersOf(const std::vector<std::string>& texts) {
    Table table;
    std::vector<std::size_t> answers;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (table.tryEmplace(texts[i], i).second) answers.push_back(i);
    }
    EXPECT_EQ(table.size(), answers.size());
    for (const std::string& text : texts) {
        const std::size_t* value = table.find(text);
        answers.push_back(value != nullptr ? *value : texts.size());
    }
    return answers;
}

TEST(TextTable, TextsDifferingInOneByteAnywhereAreDistinct) {
    const std::vector<std::string> texts = textsDifferingInOneByte();
    const std::vector<std::size_t> answers = answersOf<TextTable<std::size_t>>(texts);
    const std::size_t added = answers.size() - texts.size();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ASSERT_LT(answers[added + i], texts.size()) << i;
        EXPECT_EQ(texts[answers[added + i]], texts[i]);
    }
    // A last byte changed to zero gives the shorter base padded with one
    // zero, which is in the list already: those are the only repeats.
    EXPECT_EQ(added, std::set<std::string>(texts.begin(), texts.end()).size());
    EXPECT_EQ(added, texts.size() - 39);
}

// The table's plain twin: the standard hash map.
struct StandardMap {
    std::unordered_map<std::string_view, std::size_t> map;
    std::pair<std::size_t*, bool> tryEmplace(std::string_view key, std::size_t value) {
        const auto [entry, isNew] = map.try_emplace(key, value);
        return {&entry->second, isNew};
    }
    std::size_t* find(std::string_view key) {
        const auto entry = map.find(key);
        return entry != map.end() ? &entry->second : nullptr;
    }
    std::size_t size() const { return map.size(); }
};

// The table and its word hash are faster twins of the standard map and the
// plain hash: all of them answer the same.
TEST(TextTable, AnswersAsThePlainTwins) {
    std::vector<std::string> texts = textsDifferingInOneByte();
    for (int i = 0; i < 3000; ++i) texts.push_back(".selector-" + std::to_string(i % 2000) + " > a:hover");
    const std::vector<std::size_t> reference = answersOf<StandardMap>(texts);
    EXPECT_EQ(answersOf<TextTable<std::size_t>>(texts), reference);
    EXPECT_EQ((answersOf<TextTable<std::size_t, PlainTextHash>>(texts)), reference);
}

}  // namespace
}  // namespace cssfilter
