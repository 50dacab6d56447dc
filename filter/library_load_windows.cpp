// Entry routine of the Windows DLL: builds the load-time tables when a
// process loads the filter and destroys them when it unloads it. Thread
// attach and detach need nothing. Loading never fails.
#include <windows.h>

#include "filter/load_time_tables.h"

namespace {

// No exception may leave DllMain: it would unwind into the system loader.
// A table that could not be built stays empty and the load still succeeds.
void buildTables() noexcept {
    try {
        cssfilter::buildLoadTimeTables();
    } catch (...) {
    }
}

void destroyTables() noexcept {
    try {
        cssfilter::destroyLoadTimeTables();
    } catch (...) {
    }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    (void)instance;
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) buildTables();
    if (reason == DLL_PROCESS_DETACH) destroyTables();
    return TRUE;
}
