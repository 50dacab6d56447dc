// The tables built when the library is loaded (the named colours, which
// sample the system colours at that moment, and the font family map) and
// destroyed when it is unloaded. The platform's load hook calls these: a
// constructor function on Linux, DllMain on Windows.
#pragma once

namespace cssfilter {

void buildLoadTimeTables();
void destroyLoadTimeTables();

}  // namespace cssfilter
