// Reads arbitrary bytes as a layer colour file. An accepted file must hold colours the lists
// offer and write back byte for byte; a refused one must leave the table as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/dialogs/layer_colour_file.h"

namespace {

constexpr int kUnset = -7;

[[noreturn]] void fail(const char* why, std::size_t entry) {
    std::fprintf(stderr, "%s: entry %zu\n", why, entry);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velmar::LayerColourTable table;
    table.fill(kUnset);
    if (!velmar::ReadLayerColourFile(bytes, table)) {
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i] != kUnset)
                fail("a refused file changed the table", i);
        return 0;
    }
    if (size != velmar::kLayerColourFileSize)
        fail("a file of another size was taken", size);
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] < 0 || table[i] > 127)
            fail("a colour the lists do not offer was taken", i);
    if (velmar::LayerColourFileBytes(table) != bytes)
        fail("the table writes back other bytes", 0);
    return 0;
}
