// Loading and unloading the shared library, with an import and an export in
// between, gives back every byte it took: a host that loads the filter for
// each document must not grow. Counted by the C heap's bytes in use (and,
// in the sanitizer build, where those are not counted, by LeakSanitizer at
// exit).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstring>

#include "cssfilter.h"
#include "support/host_block_builder.h"

namespace cssfilter {
namespace {

// The library's functions, looked up in one loaded copy.
class LoadedLibrary {
public:
    LoadedLibrary() : handle_(::dlopen(CSSFILTER_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    ~LoadedLibrary() {
        if (handle_ != nullptr) ::dlclose(handle_);
    }

    bool loaded() const { return handle_ != nullptr; }

    template <typename Function>
    Function* function(const char* name) const {
        return reinterpret_cast<Function*>(::dlsym(handle_, name));
    }

private:
    void* handle_;
};

// One load, one import and one memory export of its result, one unload.
// False when a step fails.
bool convertWithAFreshCopy(const test_support::Bytes& hostBlock) {
    const LoadedLibrary library;
    if (!library.loaded()) return false;
    auto* import = library.function<decltype(WF_Import)>("WF_Import");
    auto* exportStyles = library.function<decltype(WF_Export)>("WF_Export");
    auto* alloc = library.function<decltype(GlobalAlloc)>("GlobalAlloc");
    auto* lock = library.function<decltype(GlobalLock)>("GlobalLock");
    auto* unlock = library.function<decltype(GlobalUnlock)>("GlobalUnlock");
    auto* release = library.function<decltype(GlobalFree)>("GlobalFree");
    if (import == nullptr || exportStyles == nullptr || alloc == nullptr || release == nullptr) return false;

    HGLOBAL records = nullptr;
    if (import(0, 0, "p { color: red; margin: 1em } .note { font: bold 12pt serif }", &records, 0, 0) != 0) {
        return false;
    }
    release(records);

    HGLOBAL host = alloc(GMEM_MOVEABLE, hostBlock.size());
    std::memcpy(lock(host), hostBlock.data(), hostBlock.size());
    unlock(host);
    HGLOBAL text = nullptr;
    std::uint32_t bytes = 0;
    const auto memory = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
    const bool exported = exportStyles(host, memory, &text, nullptr, &bytes) == 0;
    release(host);
    if (exported) release(text);
    return exported;
}

std::size_t heapBytesInUse() { return ::mallinfo2().uordblks; }

// The loader's own bookkeeping grows over the first few loads of a library
// with thread-local data (its module slots), and then no more: the cycles
// are counted from there.
TEST(LibraryLoad, UnloadingGivesBackWhatLoadingAndConvertingTook) {
    test_support::StyleFields style;
    style.name = std::u16string(u"p");  // not assigned from the literal: GCC 12 warns falsely (-Wrestrict)
    const test_support::Bytes hostBlock = test_support::hostBlockOf({style});
    for (int cycle = 0; cycle < 100; ++cycle) ASSERT_TRUE(convertWithAFreshCopy(hostBlock)) << ::dlerror();
    const std::size_t before = heapBytesInUse();
    for (int cycle = 0; cycle < 100; ++cycle) ASSERT_TRUE(convertWithAFreshCopy(hostBlock)) << cycle;
    EXPECT_EQ(heapBytesInUse(), before);
}

}  // namespace
}  // namespace cssfilter
