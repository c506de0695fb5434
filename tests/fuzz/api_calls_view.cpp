// Calls of the view and coordinate exports that the call switch leaves out.
#include "api_calls_fuzz.h"

#include "platform/gdi/gdi.h"

namespace velmar_fuzz::api {

namespace {

// A memory device context made once, for views that draw somewhere else than their window.
kelvo_dc memory_dc() {
    static platform::gdi::Dc* dc = platform::gdi::dc_create_memory();
    return reinterpret_cast<kelvo_dc>(dc);
}

} // namespace

// One call of the view exports: a view on a device context of its own, release, colours,
// bounds, update, zoom to the selection, clearing and flushing, conversions and the highlight.
void view_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)dir;
    static std::uint32_t colors[128];
    static kelvo_device_point device[128];
    static kelvo_point world[128];
    static kelvo_point local[128];
    kelvo_point p{};
    kelvo_point q{};
    switch (in.byte() % 13) {
    case 0: {
        const int32_t count = in.small();
        for (int i = 0; i < count; ++i)
            colors[i] = in.word();
        // The palette stays the host's: the view would own one given to it.
        Kelvo_view_init(window_arg(in), in.byte() % 4 ? memory_dc() : nullptr, nullptr,
                        maybe(in, colors), count, status);
        break;
    }
    case 1:
        Kelvo_view_release(window_arg(in), status);
        break;
    case 2:
        Kelvo_view_reset_colors(in.small(), status);
        break;
    case 3: {
        kelvo_point corners[2] = {{in.real(), in.real()}, {in.real(), in.real()}};
        Kelvo_view_draw_bounds(maybe(in, corners), status);
        break;
    }
    case 4:
        Kelvo_view_inquire_bounds(maybe(in, &p), maybe(in, &q), status);
        break;
    case 5:
        Kelvo_view_update(status);
        break;
    case 6:
        Kelvo_view_zoom_pick(status);
        break;
    case 7:
        Kelvo_view_clear(status);
        break;
    case 8:
        Kelvo_view_flush_buffer(status);
        break;
    case 9: {
        const int32_t count = in.small();
        for (int i = 0; i < count; ++i)
            device[i] = {in.small(), in.small()};
        Kelvo_view_to_world_array(maybe(in, device), count, maybe(in, world), status);
        break;
    }
    case 10: {
        kelvo_device_point d{in.small(), in.small()};
        Kelvo_view_to_world_grid(maybe(in, &d), maybe(in, &p), status);
        break;
    }
    case 11: {
        const int32_t count = in.small();
        for (int i = 0; i < count; ++i)
            world[i] = {in.real(), in.real()};
        if (in.byte() % 2)
            Kelvo_pick_world_to_subworld(maybe(in, world), maybe(in, local), count, status);
        else
            Kelvo_pick_subworld_to_world(maybe(in, world), maybe(in, local), count, status);
        break;
    }
    default:
        if (in.byte() % 2)
            Kelvo_hl_color_set(in.small(), status);
        else
            Kelvo_hl_type_set(in.small(), status);
        break;
    }
}

} // namespace velmar_fuzz::api
