// The perfect hashes against a plain linear search of the lists, over many
// texts close to the keywords: mutations of every entry, random texts and
// every short text over the keywords' alphabet. Any difference means the
// hash or its confirming compare lets a wrong text through or loses a
// right one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "keyword_lists.h"
#include "reader/keywords.h"

namespace cssfilter {
namespace {

using keywords_test::propertyNames;
using keywords_test::valueKeywords;

std::string lowerCased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::int16_t linearPropertyId(const std::string& text) {
    const std::string lowered = lowerCased(text);
    for (std::size_t i = 0; i < propertyNames().size(); ++i) {
        if (propertyNames()[i] == lowered) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

std::int16_t linearValueId(const std::string& text) {
    for (std::size_t i = 0; i < valueKeywords().size(); ++i) {
        if (valueKeywords()[i] == text) {
            return static_cast<std::int16_t>(i + 1);
        }
    }
    return 0;
}

void expectBothLookupsExact(const std::string& text) {
    EXPECT_EQ(propertyId(text), linearPropertyId(text)) << '"' << text << '"';
    EXPECT_EQ(valueId(text), linearValueId(text)) << '"' << text << '"';
    EXPECT_EQ(valueIdIgnoringCase(text), linearValueId(lowerCased(text))) << '"' << text << '"';
}

// Bytes worth trying: the keywords' own alphabet, capitals, neighbours of
// "-", NUL, control bytes and bytes of 0x80 or more.
const std::string& interestingBytes() {
    static const std::string bytes = [] {
        std::string b = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_ .,@[`{\r\t";
        b.push_back('\0');
        for (int c : {0x80, 0x9A, 0xAD, 0xC1, 0xDA, 0xE1, 0xFA, 0xFF}) {
            b.push_back(static_cast<char>(c));
        }
        return b;
    }();
    return bytes;
}

std::vector<std::string> allKeywords() {
    std::vector<std::string> all = propertyNames();
    all.insert(all.end(), valueKeywords().begin(), valueKeywords().end());
    return all;
}

TEST(KeywordBruteForce, SingleEditsOfEveryKeyword) {
    ASSERT_FALSE(propertyNames().empty());
    ASSERT_FALSE(valueKeywords().empty());
    const std::string& bytes = interestingBytes();
    for (const std::string& word : allKeywords()) {
        for (std::size_t pos = 0; pos <= word.size(); ++pos) {
            for (char b : bytes) {
                std::string inserted = word;
                inserted.insert(pos, 1, b);
                expectBothLookupsExact(inserted);
                if (pos < word.size()) {
                    std::string replaced = word;
                    replaced[pos] = b;
                    expectBothLookupsExact(replaced);
                }
            }
            if (pos < word.size()) {
                std::string erased = word;
                erased.erase(pos, 1);
                expectBothLookupsExact(erased);
                expectBothLookupsExact(word.substr(0, pos));
            }
            if (pos + 1 < word.size()) {
                std::string swapped = word;
                std::swap(swapped[pos], swapped[pos + 1]);
                expectBothLookupsExact(swapped);
            }
        }
    }
}

// The lookups hash bytes with 0x20 set and compare letters with it set:
// every keyword with any one byte, or all of them, differing by 0x20 (a
// letter's other case, but also "-" against CR and digits against control
// bytes), and cut or padded to the lengths around the tables' limits.
TEST(KeywordBruteForce, BytesDifferingByTheCaseBit) {
    for (const std::string& word : allKeywords()) {
        std::string flipped = word;
        for (char& c : flipped) c = static_cast<char>(c ^ 0x20);
        expectBothLookupsExact(flipped);
        for (std::size_t pos = 0; pos < word.size(); ++pos) {
            std::string one = word;
            one[pos] = static_cast<char>(one[pos] ^ 0x20);
            expectBothLookupsExact(one);
            one[pos] = static_cast<char>(one[pos] ^ 0xA0);
            expectBothLookupsExact(one);
        }
        for (const std::size_t length : {std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{7},
                                          std::size_t{8}, std::size_t{9}, std::size_t{16}, std::size_t{17},
                                          std::size_t{20}, std::size_t{21}, std::size_t{22}}) {
            std::string sized = word;
            sized.resize(length, word.back());
            expectBothLookupsExact(sized);
            for (char& c : sized) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            expectBothLookupsExact(sized);
        }
    }
}

TEST(KeywordBruteForce, JoinedKeywords) {
    const std::vector<std::string> all = allKeywords();
    for (const std::string& first : all) {
        for (const std::string& second : all) {
            const std::string joined = first + "-" + second;
            if (joined.size() <= 22) {
                expectBothLookupsExact(joined);
            }
        }
    }
}

TEST(KeywordBruteForce, RandomTexts) {
    std::mt19937 random(20240607);
    const std::string& bytes = interestingBytes();
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> pick(0, bytes.size() - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int round = 0; round < 200000; ++round) {
        std::string text(length(random), '\0');
        const bool fullRange = round % 4 == 0;
        for (char& c : text) {
            c = fullRange ? static_cast<char>(anyByte(random)) : bytes[pick(random)];
        }
        expectBothLookupsExact(text);
    }
}

TEST(KeywordBruteForce, EveryShortTextOverTheAlphabet) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789-";
    std::string text(3, ' ');
    for (char a : alphabet) {
        for (char b : alphabet) {
            for (char c : alphabet) {
                text[0] = a;
                text[1] = b;
                text[2] = c;
                expectBothLookupsExact(text);
            }
        }
    }
}

}  // namespace
}  // namespace cssfilter
