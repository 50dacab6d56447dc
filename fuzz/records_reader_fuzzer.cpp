// libFuzzer target: any bytes as an importer block or an export container,
// read through the records library's C API and written back. Aborts when a
// property of records_checks.h fails; sanitizers report crashes, leaks,
// reads past the data and undefined behaviour.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/records_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = cssfilter::fuzzing::checkRecordsReader({data, size});
    if (!fault.empty()) {
        std::fprintf(stderr, "property failed: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
