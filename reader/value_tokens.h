// Text operations and syntax tests on declaration values. Character classes
// are those of the "C" locale: white space is space and 0x09 to 0x0D,
// lower-casing touches A to Z only, bytes 0x80 and above are never letters,
// digits or white space.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ascii.h"
#include "model/css_factory.h"  // stripQuotes, withoutQuotes

namespace cssfilter {

// Removes spaces inside "rgb(" ... ")" and "rgba(" ... ")" groups.
void compactColorFunctions(std::string& text);
// The same on `size` bytes in place; returns the new size.
std::size_t compactColorFunctions(char* text, std::size_t size);

// The words of a declaration value (see the shorthand handlers).
std::vector<std::string> splitWords(std::string_view value);

// A list of views that keeps its first few in place and only allocates for
// more.
class ViewList {
public:
    ViewList() = default;
    ViewList(const ViewList&) = delete;
    ViewList& operator=(const ViewList&) = delete;

    void push_back(std::string_view view);
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t index) const { return data()[index]; }
    const std::string_view* begin() const { return data(); }
    const std::string_view* end() const { return data() + size_; }

private:
    static constexpr std::size_t kInline = 8;
    const std::string_view* data() const { return overflow_.empty() ? inline_.data() : overflow_.data(); }

    std::array<std::string_view, kInline> inline_;
    std::vector<std::string_view> overflow_;
    std::size_t size_ = 0;
};

// The same words as splitWords, as views into the object's own copy of the
// prepared value, which stays in place (no allocation) for ordinary values.
class ValueWords {
public:
    explicit ValueWords(std::string_view value);
    ValueWords(const ValueWords&) = delete;
    ValueWords& operator=(const ValueWords&) = delete;

    const ViewList& words() const { return words_; }
    std::size_t size() const { return words_.size(); }
    std::string_view operator[](std::size_t index) const { return words_[index]; }
    const std::string_view* begin() const { return words_.begin(); }
    const std::string_view* end() const { return words_.end(); }

private:
    static constexpr std::size_t kInlineBytes = 128;
    std::array<char, kInlineBytes> inline_;
    std::unique_ptr<char[]> heap_;
    ViewList words_;
};

bool isNumber(std::string_view text);
bool isLength(std::string_view text);
// isLength of the text with A to Z lower-cased, without the copy.
bool isLengthIgnoringCase(std::string_view text);
bool isInteger(std::string_view text);
bool isBorderStyle(std::string_view text);
// 2, 4 or 6 for thin, medium, thick (any letter case); 0 otherwise.
int borderWidthPixels(std::string_view text);

}  // namespace cssfilter
