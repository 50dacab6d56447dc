#include "cli/preview_command.h"

#include <cstdio>

namespace cssfilter::cli {

int runPreview(const PreviewOptions&) {
    std::fputs("cssfilter preview: not built yet\n", stderr);
    return 1;
}

}  // namespace cssfilter::cli
