// Reads arbitrary bytes as the start of a BMP or GIF file: either no size or a size inside the
// ranges.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/model/bmp_header.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = -1;
    int height = -1;
    const int found = velmar::ReadBmpSize(
        std::string_view(reinterpret_cast<const char*>(data), size), width, height);
    const bool untouched = width == -1 && height == -1;
    const bool in_range = width >= 1 && width <= 32767 && height >= 1 && height <= 32767;
    if ((found == 0 && !untouched) || (found == 1 && !in_range) || found < 0 || found > 1) {
        std::fprintf(stderr, "answer %d, size %d x %d\n", found, width, height);
        std::abort();
    }
    return 0;
}
