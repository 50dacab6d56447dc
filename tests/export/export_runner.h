// Running WF_Export in tests: to memory or to a temporary file, with the
// results read back, plus the expected text of a rule and a reader that
// splits one exported rule into its declarations.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "cssfilter.h"
#include "support/host_block_builder.h"
#include "platform/test_hooks.h"

namespace cssfilter::test_support {

constexpr std::uint32_t kUntouchedCount = 0xDEADBEEF;

inline HGLOBAL untouchedHandle() { return reinterpret_cast<HGLOBAL>(static_cast<std::intptr_t>(0x5EED)); }

inline HANDLE memoryOutput() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

struct MemoryExport {
    std::uint16_t code = 0;
    bool blockStored = false;
    std::string text;            // the block without its last byte
    std::size_t blockSize = 0;
    bool endsWithZero = false;
    std::uint32_t bytesWritten = kUntouchedCount;
    unsigned hostLocks = 0;      // lock count of the host block afterwards
};

// Exports `host` to memory and frees the returned block.
inline MemoryExport exportToMemory(const Bytes& host, bool askForCount = true) {
    GlobalBlock block(host);
    MemoryExport result;
    HGLOBAL out = untouchedHandle();
    result.code = WF_Export(block.handle(), memoryOutput(), &out, nullptr,
                            askForCount ? &result.bytesWritten : nullptr);
    result.hostLocks = platform_testing::globalLockCount(block.handle());
    if (out != untouchedHandle()) {
        result.blockStored = true;
        const Bytes bytes = globalBlockBytes(out);
        GlobalFree(out);
        result.blockSize = bytes.size();
        result.endsWithZero = !bytes.empty() && bytes.back() == 0;
        if (!bytes.empty()) result.text.assign(bytes.begin(), bytes.end() - 1);
    }
    return result;
}

// A temporary file, removed when the object goes.
class TempFile {
public:
    TempFile() : file_(std::tmpfile()) {
        if (file_ == nullptr) throw std::runtime_error("tmpfile failed");
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() { std::fclose(file_); }

    int descriptor() const { return fileno(file_); }
    HANDLE handle() const { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(descriptor())); }

    void write(const std::string& text) const {
        if (::write(descriptor(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("write failed");
        }
    }
    void seek(off_t position) const { ::lseek(descriptor(), position, SEEK_SET); }

    std::string contents() const {
        std::string text;
        char chunk[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(descriptor(), chunk, sizeof chunk, at);
            if (n <= 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
            at += n;
        }
        return text;
    }

private:
    std::FILE* file_;
};

struct FileExport {
    std::uint16_t code = 0;
    std::string contents;  // the whole file afterwards
    std::uint32_t bytesWritten = kUntouchedCount;
    unsigned hostLocks = 0;
};

// Exports `host` into a file that holds `existing`, from `position` on.
inline FileExport exportToFile(const Bytes& host, const std::string& existing = {}, off_t position = 0) {
    GlobalBlock block(host);
    TempFile file;
    file.write(existing);
    file.seek(position);
    FileExport result;
    HGLOBAL out = untouchedHandle();
    result.code = WF_Export(block.handle(), file.handle(), &out, nullptr, &result.bytesWritten);
    EXPECT_EQ(out, untouchedHandle()) << "file output stores no block";
    result.hostLocks = platform_testing::globalLockCount(block.handle());
    result.contents = file.contents();
    return result;
}

// The sizes of the WriteFile calls of one file export, found by letting
// the n-th call fail for n = 1, 2, ... until the export succeeds: the file
// then holds exactly what the earlier calls wrote. (SetEndOfFile counts as
// the first output call.)
inline std::vector<std::size_t> fileWriteSizes(const Bytes& host) {
    std::vector<std::size_t> sizes;
    std::size_t before = 0;
    for (long successes = 1;; ++successes) {
        platform_testing::failFileOutputAfter(successes);
        const FileExport result = exportToFile(host);
        platform_testing::resetFileOutputFailures();
        if (result.code == 0) {
            if (result.contents.size() > before) sizes.push_back(result.contents.size() - before);
            return sizes;
        }
        if (result.code != 5 || successes > 10000) {
            ADD_FAILURE() << "unexpected code " << result.code;
            return sizes;
        }
        if (successes > 1) sizes.push_back(result.contents.size() - before);
        before = result.contents.size();
    }
}

// The text of one rule as the writer makes it: declarations are given as
// "property: value" (font-family values with their quotes).
inline std::string ruleText(const std::string& selector, const std::vector<std::string>& declarations) {
    std::string text = selector + " {";
    for (const std::string& declaration : declarations) text += "\r\n\t" + declaration + ";";
    return text + "\r\n}\r\n";
}

// The declarations of a text that holds exactly one rule, as
// "property: value"; checks the rule's layout on the way.
inline std::vector<std::string> declarationsOfRule(const std::string& css, std::string* selector = nullptr) {
    std::vector<std::string> declarations;
    const std::size_t open = css.find(" {");
    if (open == std::string::npos || css.size() < 5 || css.compare(css.size() - 5, 5, "\r\n}\r\n") != 0) {
        ADD_FAILURE() << "not one rule: " << css;
        return declarations;
    }
    if (selector != nullptr) *selector = css.substr(0, open);
    std::size_t at = open + 2;
    const std::size_t end = css.size() - 5;
    while (at < end) {
        const std::size_t next = css.find("\r\n\t", at);
        if (next != at) {
            ADD_FAILURE() << "bad declaration layout at " << at << ": " << css;
            break;
        }
        std::size_t stop = css.find("\r\n", at + 3);
        if (stop == std::string::npos || stop > end) stop = end;
        std::string declaration = css.substr(at + 3, stop - at - 3);
        if (declaration.empty() || declaration.back() != ';') {
            ADD_FAILURE() << "declaration without semicolon: " << declaration;
            break;
        }
        declaration.pop_back();
        declarations.push_back(declaration);
        at = stop;
    }
    return declarations;
}

// The CSS text exported for these styles; fails the test if the export fails.
inline std::string exportedCss(const std::vector<StyleFields>& styles) {
    const MemoryExport result = exportToMemory(hostBlockOf(styles));
    EXPECT_EQ(result.code, 0);
    return result.text;
}

// The declarations exported for one style that makes one rule.
inline std::vector<std::string> exportedDeclarations(const StyleFields& style) {
    return declarationsOfRule(exportedCss({style}));
}

// Checks after every test that no global-memory block was left behind and
// puts the failure hooks back.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override { blocksBefore_ = platform_testing::liveGlobalBlocks(); }
    void TearDown() override {
        platform_testing::resetGlobalMemoryFailures();
        platform_testing::resetFileOutputFailures();
        EXPECT_EQ(platform_testing::liveGlobalBlocks(), blocksBefore_) << "a global-memory block leaked";
    }

private:
    std::size_t blocksBefore_ = 0;
};

}  // namespace cssfilter::test_support
