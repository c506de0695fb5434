// Reads arbitrary bytes as a drawing file on the built-in tables, then writes what was read in one
// of the three encodings and reads that back.
#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "fuzz_scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("klv");
    kelvo::engine_globals_reset();
    const std::string dir = scratch.dir();
    scratch.write("in.klv", std::string_view(reinterpret_cast<const char*>(data), size));

    kelvo::kv_drawing* drawing = kelvo::drawing_new();
    if (drawing == nullptr)
        std::abort();
    const int read = kelvo::drawing_read(drawing, dir.c_str(), "in.klv");
    if (read != 0 || drawing->elements != nullptr) {
        const int format = static_cast<int>(size % 3);
        if (kelvo::drawing_write(drawing, dir.c_str(), "out.klv", format) == 0) {
            kelvo::kv_drawing* back = kelvo::drawing_new();
            if (back == nullptr)
                std::abort();
            // What the binary writers wrote reads back completely. (ASCII counted texts cannot
            // begin with white space, so a name read from a binary file may not come back.)
            if (kelvo::drawing_read(back, dir.c_str(), "out.klv") != 1 &&
                format != kelvo::KV_FORMAT_ASCII)
                std::abort();
            kelvo::drawing_free(back);
        }
    }
    kelvo::drawing_free(drawing);
    return 0;
}
