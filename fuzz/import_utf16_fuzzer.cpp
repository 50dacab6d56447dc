// libFuzzer target: CSS text as UTF-16 in both byte orders. Aborts when a property of
// fuzz_cases.h fails; sanitizers report crashes, leaks and undefined behaviour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = cssfilter::fuzzing::checkUtf16Import({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "property failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
