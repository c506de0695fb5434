// Reads arbitrary bytes as a colour file "colors.txt", as entries and into a view's colour table.
// Every entry must lie in the table's range, and the table must hold what the entries set.
#include "engine/core/device/view.h"
#include "fuzz_scratch_folder.h"
#include "platform/window/window.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// One view on one headless window for the whole run.
kelvo::kv_view* fuzz_view() {
    static kelvo::kv_view* view = [] {
        kelvo::kv_view* v = nullptr;
        kelvo::view_ctx_new(v);
        v->window = platform::wnd::HeadlessWindow::create({8, 8});
        v->window_dc = v->window->dc();
        v->target = v->window_dc;
        return v;
    }();
    return view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("colors");
    scratch.write("colors.txt", std::string_view(reinterpret_cast<const char*>(data), size));
    const std::vector<kelvo::kv_color_entry> entries = kelvo::colors_file_read(scratch.dir());
    for (const kelvo::kv_color_entry& e : entries) {
        if (e.index < 0 || e.index >= kelvo::KV_VIEW_COLORS || e.red < 0 || e.red > 255 ||
            e.green < 0 || e.green > 255 || e.blue < 0 || e.blue > 255)
            std::abort();
    }
    kelvo::kv_view* view = fuzz_view();
    if (kelvo::dev_colors_load(view, scratch.dir()) != 1 ||
        view->color_count != kelvo::KV_VIEW_COLORS)
        std::abort();
    if (!entries.empty()) {
        const kelvo::kv_color_entry& last = entries.back();
        const platform::gdi::Color c = kelvo::dev_color_get(view, last.index);
        if ((c & 0xff) != static_cast<unsigned>(last.red) ||
            ((c >> 16) & 0xff) != static_cast<unsigned>(last.blue))
            std::abort();
    }
    return 0;
}
