// Exported functions on views: forming views for windows, binding them to drawings, drawing,
// zooming and adapting, the highlight, and point conversions between device and world.
#include "engine/api/api_frame.h"
#include "engine/api/api_handles.h"

#include "engine/core/config_file.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/script/kisp.h"
#include "engine/view/drawing_grid.h"
#include "engine/view/drawing_view.h"
#include "kelvo.h"

#include <algorithm>
#include <string_view>

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;

namespace {

// The view formed for the window (and, when dc is given, targeting that device context).
std::vector<kv_view*>::iterator find_view(platform::wnd::Window* window, platform::gdi::Dc* dc) {
    // The search runs from the front, where to_front and adopt_view put the view used last. That
    // matters when a window has several views, which Kelvo_view_init can bring about with
    // different device contexts: the most recent one is found.
    auto& views = session().views;
    return std::find_if(views.begin(), views.end(), [&](kv_view* v) {
        platform::wnd::Window* w = nullptr;
        // A view that reports no window leaves w null and so does not match a real window. Callers
        // turn a null window away first, since it would match exactly such views.
        dev_view_hwnd_get(v, w);
        if (w != window)
            return false;
        if (dc == nullptr)
            return true;
        platform::wnd::Window* ignored = nullptr;
        return dev_dc_get(v, ignored) == dc;
    });
}

// Moves the view at it to the front of the view list.
kv_view* to_front(std::vector<kv_view*>::iterator it) {
    auto& views = session().views;
    // The other views keep their order: with A, B, C and it at C the list becomes C, A, B. The
    // iterator must point to an element, because it + 1 is formed here; end() is not allowed.
    std::rotate(views.begin(), it, it + 1);
    return views.front();
}

std::string_view color_folder() {
    // Preset to null, so that a lookup that sets nothing ends in the empty text. The returned
    // string_view does not own the characters it refers to, so it is meant for immediate use and
    // not for keeping.
    const char* folder = nullptr;
    int kind = 0;
    int number = 0;
    log_id_get(KV_COL_PTH, folder, kind, number);
    return folder != nullptr ? folder : "";
}

// Puts a made view in front and gives it a script context that reads the session's init flags.
// A view's context passes 0 as the first argument of every function a script calls; the init
// flags reach the built-ins through their own field. Whatever runs out of memory here does so
// before the view is in the list.
int adopt_view(kv_view* view) {
    std::vector<kv_view*>& views = session().views;
    // With this room reserved the insert below needs no new memory and cannot throw. If
    // kisp_context_new throws, the list is still unchanged and the caller can free the view
    // without leaving a dangling pointer in it.
    views.reserve(views.size() + 1);
    kv_kisp_context* context = nullptr;
    const int s = kisp_context_new(&context, 0);
    // The view goes into the list whatever s is. After a nonzero status it belongs to the list and
    // merely has no script context, so a caller must not free it then.
    views.insert(views.begin(), view);
    if (s == 0) {
        // The context holds the address of the session's flags and not a copy, so later changes to
        // them show through it.
        context->init_flags = &session().init_flags;
        view_ctx_kisp_set(view, context);
        // The new context is the session's current one from here on, before a drawing is bound to
        // the view. The next session_switch replaces it with the context of that drawing's view.
        session().kisp = context;
    }
    return s;
}

// The common checks of the drawing exports: 1 without drawing, 11 without window mode.
int drawing_and_window() {
    // The drawing is asked for first, so the answer is 1 when both the drawing and window mode are
    // missing.
    if (current() == nullptr)
        return 1;
    return api::window_mode() ? 0 : 11;
}

} // namespace

extern "C" {

// The first check that fails decides the status: window mode gives 11, a null window 102. A window
// that already has a view gets no second one; its view moves to the front and the status is 0, so
// the call can be repeated.
KELVO_API int32_t Kelvo_view_form(kelvo_window window, int32_t* status) {
    return run(status, 106, "Kelvo_view_form", [&] {
        int s = 0;
        platform::wnd::Window* w = api::window_of(window);
        if (!api::window_mode()) {
            s = 11;
        } else if (w == nullptr) {
            s = 102;
        } else if (auto it = find_view(w, nullptr); it != session().views.end()) {
            to_front(it);
        } else {
            kv_view* view = nullptr;
            // view_ctx_new answers 0 when it fails, the opposite of the status codes around it.
            if (view_ctx_new(view) == 0 || view == nullptr) {
                s = 106;
            } else {
                // The view is freed again when forming or adopting it runs out of memory.
                try {
                    dev_view_form(view, w, color_folder());
                    s = adopt_view(view);
                } catch (...) {
                    // An exception from either call comes before the view is in the list, so
                    // nothing else would free it. Throwing on hands the failure to run, which was
                    // given 106 as its code.
                    view_ctx_free(view);
                    throw;
                }
            }
        }
        KV_TRACE("_view_form(%d)", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_init(kelvo_window window, kelvo_dc dc, kelvo_palette palette,
                                  const uint32_t* colors, int32_t count, int32_t* status) {
    return run(status, 106, "Kelvo_view_init", [&] {
        int s = 0;
        platform::wnd::Window* w = api::window_of(window);
        platform::gdi::Dc* d = api::dc_of(dc);
        if (!api::window_mode()) {
            s = 11;
        } else if (w == nullptr) {
            s = 102;
        } else if (d == nullptr) {
            s = 101;
        } else if (count < 0 || (colors == nullptr && count > 0)) {
            // Reached with a negative count, or with a count such as 3 and no array. A count of 0
            // may come with a null pointer.
            s = 10;
        } else if (auto it = find_view(w, d); it != session().views.end()) {
            // Here the search compared both window and device context. For a known pair the
            // existing view is only moved forward, and the palette and colours of this call are
            // not applied; the same window with another context gets a further view.
            to_front(it);
        } else {
            kv_view* view = nullptr;
            if (view_ctx_new(view) == 0 || view == nullptr) {
                s = 106;
            } else {
                dev_view_init(view, w, d, api::palette_of(palette), count, colors);
                s = adopt_view(view);
            }
        }
        KV_TRACE("_view_init(%d)", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_assign(kelvo_window window, int32_t* status) {
    return run(status, 106, "Kelvo_view_assign", [&] {
        int s = 0;
        platform::wnd::Window* w = api::window_of(window);
        if (current() == nullptr) {
            s = 1;
        } else if (!api::window_mode()) {
            s = 11;
        } else if (w == nullptr) {
            s = 102;
        } else if (auto it = find_view(w, nullptr); it == session().views.end()) {
            s = 106;
        } else {
            kv_view* view = to_front(it);
            // The order of these calls matters. The drawing must be attached before
            // session_switch, because that function asks the drawing for its view and takes the
            // session's view, input state and script context from it. Switching first would leave
            // the session on the previous view.
            const int bound = dev_view_assign(view, w);
            drawing_attach_view(current(), view);
            session_switch(current());
            // A zero from dev_view_assign turns into 102 only after the drawing has been attached
            // and switched, so the new binding stands even with that status.
            s = bound != 0 ? 0 : 102;
        }
        KV_TRACE("_view_assign(%d)", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_release(kelvo_window window, int32_t* status) {
    return run(status, 106, "Kelvo_view_release", [&] {
        int s = 0;
        platform::wnd::Window* w = api::window_of(window);
        if (!api::window_mode()) {
            s = 11;
        } else if (w == nullptr) {
            s = 102;
        } else if (auto it = find_view(w, nullptr);
                   current() == nullptr || it == session().views.end()) {
            // Two cases share this answer: no drawing is current, or the window has no view.
            s = 1;
        } else {
            // The view stays in session().views here. Freeing it is the business of session_unload
            // and session_exit.
            dev_view_release(*it);
        }
        KV_TRACE("_view_release(%d)", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_reset_colors(int32_t ignored, int32_t* status) {
    return run(status, 91, "Kelvo_view_reset_colors", [&] {
        int s = drawing_and_window();
        // The folder is looked up anew for each reset, so the colours come from the one configured
        // at that moment.
        if (s == 0)
            dev_colors_load(drawing_get_view(current()), color_folder());
        KV_TRACE("_view_reset_colors(%d)", s);
        static_cast<void>(ignored);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_draw(int32_t* status) {
    return run(status, 91, "Kelvo_view_draw", [&] {
        // When a check fails, its code becomes the answer and the drawing is not touched. Most
        // exports that need both a drawing and a window follow this pattern.
        int s = drawing_and_window();
        if (s == 0)
            s = drawing_redraw(current());
        KV_TRACE("_view_draw(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_draw_bounds(const kelvo_point* corners, int32_t* status) {
    return run(status, 91, "Kelvo_view_draw_bounds", [&] {
        int s = drawing_and_window();
        // Both corners start at zero and are filled only after the check, so a rejected call
        // traces zeros and never reads through a null pointer.
        kelvo_point a{};
        kelvo_point b{};
        if (s == 0) {
            // The caller must pass an array of two points; the null test has to stand before the
            // reads of corners[0] and corners[1].
            if (corners == nullptr ||
                !api::finite(corners[0].x, corners[0].y, corners[1].x, corners[1].y)) {
                s = 10;
            } else {
                a = corners[0];
                b = corners[1];
                s = drawing_draw_bounds(current(), kv_point{a.x, a.y}, kv_point{b.x, b.y});
            }
        }
        KV_TRACE("_view_draw_bounds((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_inquire_bounds(kelvo_point* first, kelvo_point* second,
                                            int32_t* status) {
    return run(status, 91, "Kelvo_view_inquire_bounds", [&] {
        kv_point a{};
        kv_point b{};
        // Only a drawing is needed here, not window mode. The two points are stored whatever the
        // status is, so without a drawing the caller receives (0, 0) twice.
        const int s = current() == nullptr ? 1 : drawing_get_view_bounds(current(), &a, &b);
        put(first, kelvo_point{a.x, a.y});
        put(second, kelvo_point{b.x, b.y});
        KV_TRACE("_view_inquire_bounds((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_update(int32_t* status) {
    return run(status, 91, "Kelvo_view_update", [&] {
        int s = drawing_and_window();
        if (s == 0) {
            // Clearing has to come before the redraw, or it would wipe what was just drawn. The
            // status returned is the redraw's.
            drawing_clear_and_update(current());
            s = drawing_redraw(current());
        }
        KV_TRACE("_view_update(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_zoom(double cx, double cy, double factor, int32_t* status) {
    return run(status, 91, "Kelvo_view_zoom", [&] {
        int s = drawing_and_window();
        if (s == 0) {
            // A single NaN or infinity in the centre or the factor would carry over into whatever
            // the zoom calculates from it, so the view is left alone in that case.
            if (!api::finite(cx, cy, factor)) {
                s = 10;
            } else {
                drawing_zoom(current(), cx, cy, factor);
                s = drawing_redraw(current());
            }
        }
        KV_TRACE("_view_zoom((%f,%f),%f,%d)\n", cx, cy, factor, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_zoom_pick(int32_t* status) {
    return run(status, 91, "Kelvo_view_zoom_pick", [&] {
        int s = drawing_and_window();
        if (s == 0) {
            // The redraw follows even when this status is not 0, and its own status is not
            // returned. Kelvo_view_zoom does the opposite and answers with the redraw's status.
            s = drawing_zoom_pick(current());
            drawing_redraw(current());
        }
        KV_TRACE("_view_zoom_pick(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_clear(int32_t* status) {
    return run(status, 91, "Kelvo_view_clear", [&] {
        int s = drawing_and_window();
        if (s == 0)
            s = drawing_clear_view(current());
        KV_TRACE("_view_clear(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_adapt(int32_t* status) {
    return run(status, 91, "Kelvo_view_adapt", [&] {
        int s = drawing_and_window();
        if (s == 0) {
            // The view is adapted first, so that clearing and redrawing work with its new extent.
            // Only the status of the redraw reaches the caller.
            drawing_adapt_view(current(), session().init_flags);
            drawing_clear_view(current());
            s = drawing_redraw(current());
        }
        KV_TRACE("_view_adapt(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_flush_buffer(int32_t* status) {
    return run(status, 91, "Kelvo_view_flush_buffer", [&] {
        int s = drawing_and_window();
        if (s == 0)
            s = drawing_flush_view(current(), session().init_flags);
        KV_TRACE("_view_flush_buffer(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_grid(int32_t on, int32_t* status) {
    return run(status, 91, "Kelvo_view_grid", [&] {
        int s = drawing_and_window();
        if (s == 0)
            s = drawing_show_grid(current(), on, session().init_flags);
        KV_TRACE("_view_grid(%d,%d)\n", on, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_view_to_world(int32_t x, int32_t y, kelvo_point* world, int32_t* status) {
    return run(status, 91, "Kelvo_view_to_world", [&] {
        // Returns before anything is stored, so the caller's point keeps its old value. Once the
        // conversion has been called, out is stored whatever the status, and it holds (0, 0) if
        // nothing was written to it.
        if (current() == nullptr)
            return 1;
        const kv_device_point device{x, y};
        kv_point out{};
        const int s = drawing_view_to_world(current(), &device, 1, &out);
        put(world, kelvo_point{out.x, out.y});
        return s;
    });
}

KELVO_API int32_t Kelvo_view_to_world_array(const kelvo_device_point* device, int32_t count,
                                            kelvo_point* world, int32_t* status) {
    return run(status, 91, "Kelvo_view_to_world_array", [&] {
        if (current() == nullptr)
            return 1;
        // Null arrays are accepted only with a count of 0, where there is no point to read or
        // write.
        if (count < 0 || (count > 0 && (device == nullptr || world == nullptr)))
            return 10;
        // The arrays are reinterpreted, not copied, so kelvo_device_point and kv_device_point, as
        // well as kelvo_point and kv_point, must keep the same layout. A field added to only one
        // of a pair would break this call.
        return drawing_view_to_world(current(), reinterpret_cast<const kv_device_point*>(device),
                                     count, reinterpret_cast<kv_point*>(world));
    });
}

KELVO_API int32_t Kelvo_view_to_world_grid(kelvo_device_point* device, kelvo_point* world,
                                           int32_t* status) {
    return run(status, 91, "Kelvo_view_to_world_grid", [&] {
        if (current() == nullptr)
            return 1;
        if (device == nullptr)
            return 10;
        // The device point is input and output at once: the conversion gets a copy it may change,
        // and that copy is written back to the caller. This is why a null device is rejected,
        // while world is only a result.
        kv_device_point d{device->x, device->y};
        kv_point out{};
        const int s = drawing_view_to_world_grid(current(), &d, &out);
        *device = kelvo_device_point{d.x, d.y};
        put(world, kelvo_point{out.x, out.y});
        return s;
    });
}

KELVO_API int32_t Kelvo_world_to_view(double x, double y, kelvo_device_point* device,
                                      int32_t* status) {
    return run(status, 91, "Kelvo_world_to_view", [&] {
        if (current() == nullptr)
            return 1;
        // Rejected coordinates leave the caller's device point as it was, because the return comes
        // before put.
        if (!api::finite(x, y))
            return 10;
        const kv_point world{x, y};
        kv_device_point out{};
        const int s = drawing_world_to_view(current(), &world, 1, &out);
        put(device, kelvo_device_point{out.x, out.y});
        return s;
    });
}

namespace {

// Both directions share this body. The selector alone tells drawing_convert_subworld which way to
// go: 5 from world to subworld and 6 back. The name is that of the export, passed on to run.
int32_t convert_subworld(const kelvo_point* in, kelvo_point* out, int32_t count, int selector,
                         int32_t* status, const char* name) {
    return run(status, 91, name, [&] {
        if (current() == nullptr)
            return 1;
        // The points are checked as a plain run of doubles, two for each point, which relies on
        // kelvo_point being just x and y. The product is formed in 64 bits: 1,500,000,000 points
        // make 3,000,000,000 doubles, more than a 32-bit int can hold. The count and null tests
        // come first, so the array is read only when it is there.
        if (count < 0 || (count > 0 && (in == nullptr || out == nullptr)) ||
            !api::finite_all(reinterpret_cast<const double*>(in), std::int64_t{2} * count))
            return 10;
        return drawing_convert_subworld(current(), reinterpret_cast<const kv_point*>(in), count,
                                        reinterpret_cast<kv_point*>(out), selector);
    });
}

} // namespace

KELVO_API int32_t Kelvo_pick_world_to_subworld(const kelvo_point* world, kelvo_point* local,
                                               int32_t count, int32_t* status) {
    return convert_subworld(world, local, count, 5, status, "Kelvo_pick_world_to_subworld");
}

KELVO_API int32_t Kelvo_pick_subworld_to_world(const kelvo_point* local, kelvo_point* world,
                                               int32_t count, int32_t* status) {
    return convert_subworld(local, world, count, 6, status, "Kelvo_pick_subworld_to_world");
}

KELVO_API int32_t Kelvo_hl_color_set(int32_t color, int32_t* status) {
    return run(status, 30, "Kelvo_hl_color_set", [&] {
        int value = color;
        // The highlight exports work on session().view directly, without asking for a current
        // drawing or window mode.
        const int s = dev_hl_color_set(session().view, value);
        KV_TRACE("_hl_color_set(%d,%d)\n", value, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_hl_type_set(int32_t type, int32_t* status) {
    return run(status, 10, "Kelvo_hl_type_set", [&] {
        int value = type;
        const int s = dev_hl_type_set(session().view, value);
        KV_TRACE("_hl_type_set(%d,%d)\n", value, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_hl_width_set(int16_t width, int32_t* status) {
    return run(status, 10, "Kelvo_hl_width_set", [&] {
        std::int16_t value = width;
        // This status stands for a negative width, where the device is not called. With -3 the
        // trace line shows a width of 5 and the status 10; from 0 upwards the device function
        // decides.
        int s = 10;
        if (width < 0)
            value = 5;
        else
            s = dev_hl_width_set(session().view, value);
        KV_TRACE("_hl_width_set(%d,%d)\n", value, s);
        return s;
    });
}

} // extern "C"
