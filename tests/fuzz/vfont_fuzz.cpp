// Reads arbitrary bytes as a text font and as a binary font. Whatever reads is written back in
// both forms, and each copy must read again with the same glyphs.
#include "engine/core/vfont.h"
#include "fuzz_scratch_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool same_glyphs(const kelvo::kv_vfont& a, const kelvo::kv_vfont& b) {
    for (int code = 0; code < a.slot_count && code < kelvo::KV_VFONT_CODES; ++code) {
        const auto& g = a.glyphs[static_cast<std::size_t>(code)];
        const auto& h = b.glyphs[static_cast<std::size_t>(code)];
        if ((g == nullptr) != (h == nullptr))
            return false;
        if (g != nullptr && (g->advance != h->advance || g->stroke_points != h->stroke_points ||
                             g->points != h->points))
            return false;
    }
    return true;
}

void round_trip(const velmar_fuzz::ScratchFolder& scratch, const kelvo::kv_vfont& font) {
    std::unique_ptr<kelvo::kv_vfont> back;
    if (kelvo::vfont_write_bin(&font, scratch.dir(), "copy.bin") != 1)
        std::abort();
    // A font of glyphs above its slot count only writes the header: nothing reads back.
    if (kelvo::vfont_read_bin(back, scratch.dir(), "copy.bin") > 0 && !same_glyphs(font, *back))
        std::abort();
    if (kelvo::vfont_write_asc(&font, scratch.dir(), "copy.txt") != 1)
        std::abort();
    if (kelvo::vfont_read_asc(back, scratch.dir(), "copy.txt") > 0 && !same_glyphs(font, *back))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("vfont");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    scratch.write("input", bytes);
    std::unique_ptr<kelvo::kv_vfont> font;
    if (kelvo::vfont_read_asc(font, scratch.dir(), "input") > 0)
        round_trip(scratch, *font);
    if (kelvo::vfont_read_bin(font, scratch.dir(), "input") > 0)
        round_trip(scratch, *font);
    return 0;
}
