// The bundled example style sheet, examples/report.css, compiled into the
// program (cli/commands/embed_file.cmake), so that `cssfilter demo` works
// from any directory and after installation.
#pragma once

#include <string_view>

namespace cssfilter::cli {

std::string_view bundledExample();
// "examples/report.css"
const char* bundledExample_label();

}  // namespace cssfilter::cli
