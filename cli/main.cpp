// The cssfilter command-line host (first cut: the filter information).
#include <cstdio>

#include "cssfilter.h"

int main() {
    FilterInfo info{};
    info.size = sizeof info;
    GetFilterInfo(&info);
    std::printf("cssfilter: host style data versions %u to %u\n", static_cast<unsigned>(info.lowestVersion),
                static_cast<unsigned>(info.highestVersion));
    return 0;
}
