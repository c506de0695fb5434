// Reads arbitrary bytes as a CADdy INF file: every entry is -1 or a colour 0..126.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/formats/caddy_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const velmar::caddy::InfTable table =
        velmar::caddy::ParseInf(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const int entry : table) {
        if (entry != -1 && (entry < 0 || entry > 126)) {
            std::fprintf(stderr, "entry %d\n", entry);
            std::abort();
        }
    }
    return 0;
}
