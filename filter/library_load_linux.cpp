// Load and unload hooks of the shared library (and of any program that links
// the filter statically): build the load-time tables before main or dlopen
// returns, destroy them at exit or dlclose.
#include "filter/load_time_tables.h"

namespace {

__attribute__((constructor)) void onLibraryLoad() { cssfilter::buildLoadTimeTables(); }

__attribute__((destructor)) void onLibraryUnload() { cssfilter::destroyLoadTimeTables(); }

}  // namespace
