// Exported functions of the engine session: start and end, trace window, warn level, internal
// errors, logical ids, the view environment, printer information and the progress callback.
#include "engine/api/api_frame.h"
#include "engine/api/api_handles.h"

#include "engine/core/config_file.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/view/drawing_view.h"
#include "kelvo.h"

#include <cstring>
#include <string>

using namespace kelvo;
using kelvo::api::copy_out;
using kelvo::api::current;
using kelvo::api::finish;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

extern "C" {

// A repeated call while the session is already up still reaches session_init and returns its code,
// but writes no trace line. Only the call that takes the session from not started to started is
// traced.
KELVO_API int32_t Kelvo_init(const char* config_file, int32_t flags, int32_t* status) {
    return run(status, 90, "Kelvo_init", [&] {
        // Read before session_init, because afterwards a fresh start can't be told from a session
        // that was already running.
        const bool was_started = session().started;
        const int s = session_init(config_file, flags);
        // The flag is read again instead of testing s, so the trace depends on the session really
        // being up, whatever code session_init gave.
        if (!was_started && session().started)
            KV_TRACE("_init(%s,%d,%d)\n", shown(config_file), flags, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_exit(int32_t* status) {
    return run(status, 0, "Kelvo_exit", [&] {
        // The trace setting is sampled while the session still exists. Asking after session_exit
        // would query state that the exit may already have torn down, and the closing line could
        // be lost.
        const bool trace = api::tracing();
        const int s = session_exit();
        if (trace)
            api::trace_line("_exit(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_debug_init(kelvo_instance instance, kelvo_window parent, const char* title,
                                   int32_t* status) {
    return run(status, 102, "Kelvo_debug_init", [&] {
        int s = 0;
        debug_window_init(instance, api::window_of(parent), api::text(title), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_warn_level_set(int32_t mask, int32_t* status) {
    return run(status, 0, "Kelvo_warn_level_set", [&] {
        warn_level_set(mask);
        // Bit 4 of the mask is mirrored into the session's init flags, and the other init flags
        // keep their values. A mask of 6 turns KV_INIT_FLAG_TRACE on, while a mask of 3 turns it
        // off.
        if ((mask & 4) != 0)
            session().init_flags |= KV_INIT_FLAG_TRACE;
        else
            session().init_flags &= ~KV_INIT_FLAG_TRACE;
        return 0;
    });
}

KELVO_API int32_t Kelvo_warn_level_get(int32_t* mask, int32_t* status) {
    return run(status, 0, "Kelvo_warn_level_get", [&] {
        int level = 0;
        warn_level_get(level);
        // Bit 4 of the answer comes from the live trace setting, not from the stored level. A
        // stored 3 with tracing on is reported as 7, and a stored 7 with tracing off as 3.
        level = api::tracing() ? (level | 4) : (level & ~4);
        put(mask, level);
        return 0;
    });
}

KELVO_API int32_t Kelvo_error_get(int32_t* code, int32_t* where, char* text, char* context,
                                  int32_t* status) {
    return run(status, 91, "Kelvo_error_get", [&] {
        int c = 0;
        int w = 0;
        std::string t;
        std::string x;
        const int s =
            error_get(c, w, text != nullptr ? &t : nullptr, context != nullptr ? &x : nullptr);
        put(code, c);
        put(where, w);
        copy_out(text, 32, t.c_str());
        copy_out(context, 256, x.c_str());
        KV_TRACE("_error_get(%d, %d, %s, %s, %d)\n", c, w, t.c_str(), x.c_str(), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_log_id_get_name(int32_t id, const char** value, int32_t* kind,
                                        int32_t* number, int32_t* status) {
    return run(status, 91, "Kelvo_log_id_get_name", [&] {
        const char* v = nullptr;
        // The outputs are stored whatever code log_id_get returns, so null and -1 are what the
        // host sees when the lookup fills nothing in.
        int k = -1;
        int n = -1;
        const int s = log_id_get(id, v, k, n);
        // Hands out the pointer that log_id_get supplied, with no copy made here.
        // Kelvo_log_id_inquire_name is the variant that fills a buffer owned by the caller.
        put(value, v);
        put(kind, k);
        put(number, n);
        return s;
    });
}

KELVO_API int32_t Kelvo_log_id_set_name(int32_t id, const char* key, const char* value,
                                        int32_t kind, int32_t number, int32_t* status) {
    return run(status, 91, "Kelvo_log_id_set_name",
               [&] { return log_id_set(id, api::text(key), api::text(value), kind, number); });
}

KELVO_API int32_t Kelvo_log_id_inquire_name(int32_t id, char* value, int32_t* kind, int32_t* number,
                                            int32_t* status) {
    return run(status, 91, "Kelvo_log_id_inquire_name", [&] {
        std::string v;
        int k = -1;
        int n = -1;
        const int s = log_id_inquire(id, v, k, n);
        // The text goes into the host's own buffer, with 257 passed as its size, so the result
        // doesn't depend on the local string that ends with this call.
        copy_out(value, 257, v.c_str());
        put(kind, k);
        put(number, n);
        return s;
    });
}

KELVO_API int32_t Kelvo_log_name_get_name(const char* name, const char** value, int32_t* kind,
                                          int32_t* number, int32_t* status) {
    return run(status, 91, "Kelvo_log_name_get_name", [&] {
        const char* v = nullptr;
        int k = -1;
        int n = -1;
        const int s = log_name_get(api::text(name), v, k, n);
        put(value, v);
        put(kind, k);
        put(number, n);
        return s;
    });
}

KELVO_API int32_t Kelvo_log_name_remove(int32_t id, int32_t* status) {
    return run(status, 91, "Kelvo_log_name_remove", [&] { return log_name_remove(id); });
}

KELVO_API int32_t Kelvo_environment_get(kelvo_window* window, kelvo_dc* dc, kelvo_palette* palette,
                                        int32_t* status) {
    return run(status, 91, "Kelvo_environment_get", [&] {
        platform::wnd::Window* w = nullptr;
        platform::gdi::Dc* d = nullptr;
        platform::gdi::LogPalette* p = nullptr;
        // Without a current drawing the answer is 1 and the worker isn't called, so all three
        // handles are stored from null pointers.
        const int s = session().drawing == nullptr
                          ? 1
                          : drawing_get_environment(session().drawing, &w, &d, &p);
        put(window, api::handle_of(w));
        put(dc, api::handle_of(d));
        put(palette, api::handle_of(p));
        KV_TRACE("_environment_get(%d,%d,%d,%d)", api::trace_id(w), api::trace_id(d),
                 p != nullptr ? 1 : 0, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_printer_set_info(int16_t fit, kelvo_point first, kelvo_point second,
                                         int32_t* status) {
    return run(status, 0, "Kelvo_printer_set_info", [&] {
        // One NaN or infinite coordinate rejects the whole call with 10 before printer_info_set
        // runs, so this call changes none of the earlier settings.
        if (!api::finite(first.x, first.y, second.x, second.y))
            return 10;
        return printer_info_set(fit, first.x, first.y, second.x, second.y);
    });
}

KELVO_API int32_t Kelvo_printer_get_info(int16_t* fit, kelvo_point* first, kelvo_point* second,
                                         int32_t* status) {
    return run(status, 0, "Kelvo_printer_get_info", [&] {
        std::int16_t f = 0;
        kelvo_point a{};
        kelvo_point b{};
        printer_info_get(f, a.x, a.y, b.x, b.y);
        put(fit, f);
        put(first, a);
        put(second, b);
        return 0;
    });
}

KELVO_API int32_t Kelvo_cb_set(int16_t id, kelvo_progress_fn function, int32_t interval,
                               uintptr_t ignored, uintptr_t client, int32_t* status) {
    return run(status, 0, "Kelvo_cb_set",
               [&] { return cb_set(id, function, interval, ignored, client); });
}

KELVO_API int32_t Kelvo_cb_enable(int16_t id, int32_t on, int32_t* status) {
    // Only id 0 gets through to cb_enable, and any other id answers 10 here. Kelvo_cb_set has no
    // such check and passes its id on as given.
    return run(status, 0, "Kelvo_cb_enable", [&] { return id != 0 ? 10 : cb_enable(id, on); });
}

} // extern "C"
