// Exported functions on drawings: loading, selecting, saving, printing, clearing and unloading,
// the drawing's settings, parts, vector fonts, copies between drawings and the symbol cache.
#include "engine/api/api_frame.h"
#include "engine/api/api_handles.h"

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "engine/core/geometry.h"
#include "engine/core/klv_file.h"
#include "engine/core/list.h"
#include "engine/core/symbol_cache.h"
#include "engine/view/drawing_font.h"
#include "engine/view/drawing_grid.h"
#include "engine/view/drawing_part.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/state.h"
#include "kelvo.h"

#include <cerrno>
#include <cstring>
#include <string>

using namespace kelvo;
using kelvo::api::copy_out;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

namespace {

// A stored null matches nothing. The given text must not be null; Kelvo_drawing_select_name tests
// for that before each call. The comparison is byte by byte, so upper and lower case differ.
bool same_text(const char* stored, const char* given) {
    return stored != nullptr && std::strcmp(stored, given) == 0;
}

// The exports that return names take no size, so the caller's path and file buffers must each have
// this many bytes.
constexpr int kDrawingNameRoom = 256;
// Likewise the room the caller must provide for each of the two date texts.
constexpr int kDateRoom = 16;
// The largest value of a signed 16-bit number, used as the upper limit for two of the filter's
// arguments.
constexpr int kFilterMax = 32767;

// Copies the source's selection into the current drawing as its new selection and moves it from
// the from point to the to point, mirrored when the two drawings' y axes run opposite ways. Every
// copy moves, the ones that are not changeable too.
int pick_copy(kv_drawing* target, kv_drawing* source, double fx, double fy, double tx, double ty) {
    kv_list picked = nullptr;
    // An empty source selection ends the call with 52 before the target is touched, so the target
    // keeps the selection it had.
    pick_get_list(source, &picked);
    if (picked == nullptr)
        return 52;
    kv_matrix move{};
    // The shift is the difference of the two points: from (10,5) to (30,5) gives a translation by
    // (20,0).
    geo_matrix_translation(move, tx - fx, ty - fy);
    kv_point s1{}, s2{}, t1{}, t2{};
    drawing_get_bounds(source, &s1, &s2);
    drawing_get_bounds(target, &t1, &t2);
    // The sign of y1 - y2 tells which way an axis runs. Bounds from 0 to 100 in the source give
    // -100, bounds from 100 to 0 in the target give 100, and the product of -10000 calls for the
    // mirror. Equal directions give a positive product, and a drawing without height gives 0, so
    // neither mirrors.
    if ((s1.y - s2.y) * (t1.y - t2.y) < 0.0) {
        kv_matrix mirror{};
        // The mirror line runs through the to point. The from point has been moved exactly there,
        // so it stays in place and only the rest of the selection flips around it. That is why the
        // mirror comes after the translation; the other way round the from point would miss its
        // target.
        geo_matrix_mirror_line(mirror, tx, ty, 0.0);
        geo_matrix_append(move, mirror);
    }
    // The copies must exist before pick_clear below. Source and target can be the same drawing,
    // and clearing first would then drop the very selection being copied. A failed copy returns 8
    // with the target's selection still as it was.
    kv_list copies = elem_list_copy(picked, 0);
    if (copies == nullptr)
        return 8;
    // Only the copies are transformed, before they are inserted; the source's elements keep their
    // place.
    for (kv_list_node* node = copies; node != nullptr; node = list_next(node))
        elem_transform(reinterpret_cast<kv_element*>(node->value), move);
    pick_clear(target);
    // Here 0 means failure, unlike the status numbers around it. The copies still belong to this
    // function then and are freed; after a successful insertion they must not be freed here.
    if (pick_insert_list(target, copies) == 0) {
        elem_list_free(copies);
        return 8;
    }
    return 0;
}

} // namespace

extern "C" {

KELVO_API int32_t Kelvo_drawing_load(const char* path, const char* file, int32_t id,
                                     int32_t* status) {
    // No current drawing is needed, so there is no test for one: the status is entirely that of
    // session_load.
    return run(status, 91, "Kelvo_drawing_load", [&] {
        const int s = session_load(path, file, id);
        KV_TRACE("_drawing_load(%s,%s,%d,%d)\n", shown(path), shown(file), id, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_select(int32_t id, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_select", [&] {
        int s = 0;
        // A negative id gives 32 without a lookup, an id that session_find does not know gives 1.
        // In both cases the current drawing stays selected.
        if (id < 0) {
            s = 32;
        } else if (kv_drawing* d = session_find(id); d == nullptr) {
            s = 1;
        } else {
            // The id and the drawing switched to must change together, because
            // Kelvo_drawing_id_get reports the stored id and does not look it up from the drawing.
            session().drawing_id = id;
            session_switch(d);
        }
        KV_TRACE("_drawing_select(%d,%d)\n", id, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_select_name(const char* path, const char* file, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_select_name", [&] {
        int s = 1;
        // At least one of the two names is required. With both null the condition below would
        // accept the first drawing it meets, so that call ends with 1 instead.
        if (path != nullptr || file != nullptr) {
            // The first match in the order of the session's drawings wins. A null path or file
            // matches everything: with only a file given, the drawing's folder plays no part, and
            // of two drawings with the same file name the earlier one is selected.
            for (const auto& [id, d] : session().drawings) {
                // Both pointers start at null for each drawing, so no name is carried over from
                // the one before; a name left null cannot match a given text.
                const char* dir = nullptr;
                const char* name = nullptr;
                drawing_get_name(d, &dir, &name);
                if ((path == nullptr || same_text(dir, path)) &&
                    (file == nullptr || same_text(name, file))) {
                    session().drawing_id = id;
                    session_switch(d);
                    s = 0;
                    break;
                }
            }
        }
        KV_TRACE("_drawing_select_name(%s,%s,%d)\n", shown(path), shown(file), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_id_get(int32_t* id, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_id_get", [&] {
        int s = 0;
        // The stored id is reset here, so without a current drawing the caller gets 0 and not the
        // number of a drawing selected earlier.
        if (current() == nullptr) {
            session().drawing_id = 0;
            s = 1;
        }
        put(id, session().drawing_id);
        KV_TRACE("_drawing_id_get(%d,%d)\n", session().drawing_id, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_inquire_name(char* path, char* file, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_inquire_name", [&] {
        // The outputs are emptied first, so that a return with 1 or 40 leaves empty texts and the
        // trace below has something defined to print.
        copy_out(path, kDrawingNameRoom, "");
        copy_out(file, kDrawingNameRoom, "");
        int s = 1;
        if (current() != nullptr) {
            const char* dir = nullptr;
            const char* name = nullptr;
            // drawing_get_name reports failure with 0, the opposite of the status numbers, hence
            // the turn into 40.
            if (drawing_get_name(current(), &dir, &name) == 0) {
                s = 40;
            } else {
                // Both copies are made even if the first one fails, and the path's status takes
                // precedence: 0 for the path and an error for the file returns the file's error.
                const int a = copy_out(path, kDrawingNameRoom, dir);
                const int b = copy_out(file, kDrawingNameRoom, name);
                s = a != 0 ? a : b;
            }
        }
        KV_TRACE("_drawing_inquire_name(%s,%s,%d)\n", shown(path), shown(file), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_change_name(const char* path, const char* file, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_change_name", [&] {
        const int s = current() == nullptr ? 1 : drawing_set_name(current(), path, file);
        KV_TRACE("_drawing_change_name(%s,%s,%d)\n", shown(path), shown(file), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_save(const char* path, const char* file, int32_t format,
                                     int32_t* status) {
    return run(status, 91, "Kelvo_drawing_save", [&] {
        const int s = current() == nullptr ? 1 : drawing_write(current(), path, file, format);
        // The trace must not change the cause of a failed save.
        const int cause = errno;
        KV_TRACE("_drawing_save(%s,%s,%d,%d)\n", shown(path), shown(file), format, s);
        errno = cause;
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_config(int32_t* status) {
    return run(status, 91, "Kelvo_drawing_config", [&] {
        const int s = current() == nullptr ? 1 : drawing_config(current());
        KV_TRACE("_drawing_config(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_print(kelvo_dc printer, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_print", [&] {
        int s = 1;
        // Without a drawing the status is 1 even when the printer is null too; 101 is reported
        // only for a null printer with a drawing present.
        if (current() != nullptr)
            s = printer == nullptr ? 101 : drawing_print(current(), api::dc_of(printer));
        KV_TRACE("_drawing_print(%d,%d)", api::trace_id(api::dc_of(printer)), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_unload(int32_t* status) {
    return run(status, 91, "Kelvo_drawing_unload", [&] {
        // session_unload takes no drawing and works on the session, so no test for a current
        // drawing is made here and the status is its own.
        const int s = session_unload();
        KV_TRACE("_drawing_unload(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_update(int32_t* status) {
    return run(status, 91, "Kelvo_drawing_update", [&] {
        const int s = current() == nullptr ? 1 : drawing_update(current());
        KV_TRACE("_drawing_update(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_clear(int32_t* status) {
    return run(status, 91, "Kelvo_drawing_clear", [&] {
        // Like unloading, this works on the session as a whole and leaves the status to
        // session_clear.
        const int s = session_clear();
        KV_TRACE("_drawing_clear(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_status_set(int32_t unchanged, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_status_set", [&] {
        int s = 1;
        // Whatever drawing_status_set does, the status is 0 as soon as there is a drawing. The
        // value of unchanged is passed on without a check.
        if (current() != nullptr) {
            drawing_status_set(current(), unchanged);
            s = 0;
        }
        KV_TRACE("_drawing_status_set(%d,%d)\n", unchanged, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_status_get(int32_t* status) {
    return run(status, 91, "Kelvo_drawing_status_get", [&] {
        // The answer is the status itself; there is no separate output for it, so a caller must
        // not read a nonzero value as a plain failure.
        const int s = current() == nullptr ? 1 : drawing_status_get(current());
        KV_TRACE("_drawing_status_get(%d)\n", s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_bg(int32_t color, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_bg", [&] {
        // The redraw is asked for only when the flags equal KV_INIT_FLAG_WINDOW exactly. This is
        // no bit test: with any further flag set the colour is stored without a request to redraw.
        const int redraw = session().init_flags == KV_INIT_FLAG_WINDOW ? 1 : 0;
        const int s = current() == nullptr ? 1 : drawing_set_bg(current(), color, redraw);
        KV_TRACE("_drawing_set_bg(%d,%d)\n", color, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_bg(int32_t* color, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_bg", [&] {
        int c = 0;
        const int s = current() == nullptr ? 1 : drawing_get_bg(current(), &c);
        put(color, c);
        KV_TRACE("_drawing_get_bg(%d,%d)\n", c, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_date(char* created, char* modified, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_date", [&] {
        // The texts stay empty unless drawing_get_date fills them, so without a drawing both
        // buffers receive an empty text. Each buffer must have 16 bytes.
        std::string c;
        std::string m;
        const int s = current() == nullptr ? 1 : drawing_get_date(current(), c, m);
        copy_out(created, kDateRoom, c.c_str());
        copy_out(modified, kDateRoom, m.c_str());
        KV_TRACE("_drawing_get_date(%s,%s,%d)\n", c.c_str(), m.c_str(), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_format(int32_t format, int32_t unit, int32_t orientation,
                                           int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_format", [&] {
        // current() is handed over as it is, null included, so the status for a missing drawing
        // comes from drawing_format_set and not from this function.
        const int s = drawing_format_set(current(), format, unit, orientation);
        KV_TRACE("_drawing_set_format(%d,%d,%d,%d)\n", format, unit, orientation, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_filter(int16_t action, int16_t mode, int32_t type,
                                           int32_t layer, int32_t group, int32_t named_only,
                                           uint32_t mask, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_filter", [&] {
        int s = 1;
        if (current() != nullptr) {
            // The limit itself is allowed: 32767 goes on to the worker, 32768 gives 10. The other
            // arguments are passed on without a check here.
            if (type > kFilterMax || named_only > kFilterMax)
                s = 10;
            else
                s = drawing_set_filter(current(), action, mode, type, layer, group, named_only,
                                       mask);
        }
        // The mask is printed as a signed number, so a mask with all bits set appears as -1.
        KV_TRACE("_drawing_set_filter(%d, %d, %d, %d, %d, %d, %d, %d)\n", action, mode, type, layer,
                 group, named_only, static_cast<int>(mask), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_filter(int16_t* action, int16_t* mode, int32_t* type,
                                           int32_t* layer, int32_t* group, int32_t* named_only,
                                           uint32_t* mask, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_filter", [&] {
        // The worker fills plain ints, while action and mode are 16-bit outputs, so the values
        // land in locals first and are narrowed on the way out. Starting at zero, they also give
        // the caller zeros when there is no drawing.
        int a = 0, m = 0, t = 0, l = 0, g = 0, n = 0;
        std::uint32_t k = 0;
        const int s =
            current() == nullptr ? 1 : drawing_get_filter(current(), &a, &m, &t, &l, &g, &n, &k);
        put(action, static_cast<int16_t>(a));
        put(mode, static_cast<int16_t>(m));
        put(type, t);
        put(layer, l);
        put(group, g);
        put(named_only, n);
        put(mask, k);
        KV_TRACE("_drawing_get_filter(%d, %d, %d, %d, %d, %d, %d, %d)\n", a, m, t, l, g, n,
                 static_cast<int>(k), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_bounds(double x1, double y1, double x2, double y2,
                                           int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_bounds", [&] {
        int s = 1;
        if (current() != nullptr) {
            if (!api::finite(x1, y1, x2, y2)) {
                s = 10;
            } else {
                s = drawing_set_bounds(current(), session().init_flags, x1, y1, x2, y2);
                // Only an accepted change on a drawing with a view has follow-up work: the grid
                // element is built anew, then the session's state, if there is one, is configured
                // for the drawing. After a failed call neither is touched.
                if (s == 0 && drawing_get_view(current()) != nullptr) {
                    grid_element_build(current());
                    if (session().state != nullptr)
                        state_configure(session().state, current(), nullptr);
                }
            }
        }
        KV_TRACE("_drawing_set_bounds((%f,%f),(%f,%f),%d)\n", x1, y1, x2, y2, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_bounds(kelvo_point* first, kelvo_point* second,
                                           int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_bounds", [&] {
        kv_point a{};
        kv_point b{};
        const int s = current() == nullptr ? 1 : drawing_get_bounds(current(), &a, &b);
        // The two points are handed out as stored, not sorted into a smaller and a larger one.
        // Their order carries meaning: pick_copy reads the direction of the y axis from it.
        put(first, kelvo_point{a.x, a.y});
        put(second, kelvo_point{b.x, b.y});
        KV_TRACE("_drawing_get_bounds((%f,%f),(%f,%f),%d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_snap(double distance, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_snap", [&] {
        int s = 1;
        // A distance that is not finite gives 36, not the 10 used for coordinates. Zero and
        // negative distances are passed on to drawing_set_snap.
        if (current() != nullptr)
            s = api::finite(distance) ? drawing_set_snap(current(), distance) : 36;
        KV_TRACE("_drawing_set_snap(%f,%d)\n", distance, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_snap(double* distance, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_snap", [&] {
        double d = 0.0;
        const int s = current() == nullptr ? 1 : drawing_get_snap(current(), &d);
        put(distance, d);
        KV_TRACE("_drawing_get_snap(%f,%d)\n", d, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_grid(double origin_x, double origin_y, double step_x,
                                         double step_y, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_grid", [&] {
        int s = 1;
        if (current() != nullptr) {
            // The steps are judged before the origin, so a zero step together with a NaN origin
            // gives 33. The finite test is needed beside the comparisons: infinity is greater than
            // zero, and every comparison with NaN is false, so both would slip past the <= tests
            // alone.
            if (!api::finite(step_x, step_y) || step_x <= 0.0 || step_y <= 0.0)
                s = 33;
            else if (!api::finite(origin_x, origin_y))
                s = 10;
            else
                s = drawing_set_grid(current(), origin_x, origin_y, step_x, step_y);
        }
        KV_TRACE("_drawing_set_grid((%f,%f),(%f,%f),%d)\n", origin_x, origin_y, step_x, step_y, s);
        return s;
    });
}

namespace {

// Shared body of the three grid style exports: which selects the colour (0), the type (1) or the
// limit (2). The chosen one gets the value and the other two get -1, so a type of 2 calls the
// worker with (-1, 2, -1). Negative values are refused with 10, because a caller's -1 could not be
// told from that filler.
int32_t grid_style(int which, int32_t value, int32_t* status, const char* name) {
    return run(status, 91, name, [&] {
        int s = 1;
        if (current() != nullptr) {
            if (value < 0)
                s = 10;
            else
                s = drawing_set_grid_style(current(), which == 0 ? value : -1,
                                           which == 1 ? value : -1, which == 2 ? value : -1);
        }
        // Each export writes its own trace name. These numbers must stay in step with the ones the
        // three exports below pass in.
        if (which == 0)
            KV_TRACE("_drawing_set_grid_color(%d,%d)\n", value, s);
        else if (which == 1)
            KV_TRACE("_drawing_set_grid_type(%d,%d)\n", value, s);
        else
            KV_TRACE("_drawing_set_grid_limit(%d,%d)\n", value, s);
        return s;
    });
}

} // namespace

KELVO_API int32_t Kelvo_drawing_set_grid_color(int32_t color, int32_t* status) {
    return grid_style(0, color, status, "Kelvo_drawing_set_grid_color");
}

KELVO_API int32_t Kelvo_drawing_set_grid_type(int32_t type, int32_t* status) {
    return grid_style(1, type, status, "Kelvo_drawing_set_grid_type");
}

KELVO_API int32_t Kelvo_drawing_set_grid_limit(int32_t limit, int32_t* status) {
    return grid_style(2, limit, status, "Kelvo_drawing_set_grid_limit");
}

KELVO_API int32_t Kelvo_drawing_get_info(char* buffer, int32_t size, int32_t* length,
                                         int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_info", [&] {
        int n = 0;
        int s = 1;
        // A size of 0 with a buffer is valid and left to the worker; a null buffer gives 10 even
        // with size 0.
        if (current() != nullptr)
            s = buffer == nullptr || size < 0 ? 10 : drawing_get_info(current(), buffer, size, &n);
        // The length is written on every path and is 0 when the call was refused.
        put(length, n);
        // The buffer is printed only after status 0 or 90. After any other status it may be null
        // or hold nothing the worker wrote, so a fixed text takes its place.
        KV_TRACE("_drawing_get_info(%s,%d,%d,%d)\n", s == 0 || s == 90 ? buffer : "(null)", size, n,
                 s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_set_info(const char* bytes, int32_t length, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_set_info", [&] {
        int s = 1;
        // Null bytes are accepted with a length of 0 and refused with 10 once a positive length
        // claims there is something to read.
        if (current() != nullptr)
            s = bytes == nullptr && length > 0 ? 10 : drawing_set_info(current(), bytes, length);
        KV_TRACE("_drawing_set_info(%s,%d,%d)\n", shown(bytes), length, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_store_format(int32_t* format, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_store_format", [&] {
        int f = 0;
        const int s = current() == nullptr ? 1 : drawing_get_store_format(current(), &f);
        put(format, f);
        KV_TRACE("_drawing_get_store_format(%d,%d)\n", f, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_inquire_elemente_bounds(kelvo_point* first, kelvo_point* second,
                                                int32_t* status) {
    return run(status, 91, "Kelvo_inquire_elemente_bounds", [&] {
        kv_point a{};
        kv_point b{};
        const int s = current() == nullptr ? 1 : drawing_get_element_bounds(current(), &a, &b);
        // Without a drawing both corners are (0,0), the start value of the locals, so only the
        // status tells this from a real answer.
        put(first, kelvo_point{a.x, a.y});
        put(second, kelvo_point{b.x, b.y});
        KV_TRACE("_inquire_elemente_bounds((%f,%f), (%f,%f), %d)\n", a.x, a.y, b.x, b.y, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_get_element_count(int32_t* count, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_get_element_count", [&] {
        // The walk visits the list's nodes only, not the elements.
        const kv_drawing* d = current();
        const std::size_t n = d != nullptr ? list_length(d->elements) : 0;
        // The comparison is made in the wider unsigned type before the cast. Where that type has
        // 64 bits, a list of 3000000000 nodes answers 2147483647; a plain cast would give a
        // negative count.
        const int32_t answer =
            n > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(n);
        put(count, answer);
        const int s = d != nullptr ? 0 : 1;
        KV_TRACE("_drawing_get_element_count(%d,%d)\n", answer, s);
        return s;
    });
}

// The argument traced has no influence on the load: it is only printed in the trace line, and
// unlike x and y it is not tested for being finite.
KELVO_API int32_t Kelvo_drawing_part_load(const char* path, const char* file, double x, double y,
                                          double traced, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_part_load", [&] {
        int s = 1;
        if (current() != nullptr)
            s = api::finite(x, y) ? drawing_part_load(current(), path, file, x, y) : 10;
        KV_TRACE("_drawing_part_load(%s,%s,(%f,%f),%f,%d)\n", shown(path), shown(file), x, y,
                 traced, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_part_save(const char* path, const char* file, double x, double y,
                                          int32_t format, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_part_save", [&] {
        int s = 1;
        // Only the reference point is judged here. Path, file and format go to drawing_part_save
        // as given, so errors in them show up as its status.
        if (current() != nullptr)
            s = api::finite(x, y) ? drawing_part_save(current(), path, file, x, y, format) : 10;
        KV_TRACE("_drawing_part_save(%s,%s,(%f,%f),%d,%d)\n", shown(path), shown(file), x, y,
                 format, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_font_load(const char* path, const char* file, int32_t* status) {
    return run(status, 91, "Kelvo_drawing_font_load", [&] {
        const int s = current() == nullptr ? 1 : drawing_font_load(current(), path, file);
        KV_TRACE("_drawing_font_load(%s,%s,%d)\n", shown(path), shown(file), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_font_save(const char* path, const char* file, int32_t form,
                                          int32_t* status) {
    return run(status, 91, "Kelvo_drawing_font_save", [&] {
        // Any nonzero form counts as true for the worker, while the trace keeps the number itself:
        // a form of 5 is saved as true and traced as 5.
        const int s =
            current() == nullptr ? 1 : drawing_font_save(current(), path, file, form != 0);
        KV_TRACE("_drawing_font_save(%s,%s,%d,%d)\n", shown(path), shown(file), form, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_drawing_pick_copy(int32_t source_id, double from_x, double from_y,
                                          double to_x, double to_y, int32_t traced,
                                          int32_t* status) {
    // The 8 given to run is also what pick_copy returns when the copies cannot be made or
    // inserted, so the caller sees one number for these cases.
    return run(status, 8, "Kelvo_drawing_pick_copy", [&] {
        int s = 0;
        // A negative id is never looked up. The tests below run in a fixed order: 32 for a
        // negative id, then 1 for a missing drawing on either side, then 10 for a coordinate that
        // is not finite. The id of the current drawing itself is accepted as source. The argument
        // traced is only printed.
        kv_drawing* source = source_id >= 0 ? session_find(source_id) : nullptr;
        if (source_id < 0)
            s = 32;
        else if (current() == nullptr || source == nullptr)
            s = 1;
        else if (!api::finite(from_x, from_y, to_x, to_y))
            s = 10;
        else
            s = pick_copy(current(), source, from_x, from_y, to_x, to_y);
        KV_TRACE("_drawing_pick_copy(%d,(%f,%f),(%f,%f),%d,%d)\n", source_id, from_x, from_y, to_x,
                 to_y, traced, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_symbol_cache_init(int32_t* status) {
    // No drawing is needed, but the session must have a root; without it the call ends with 90 and
    // the cache is not touched. Unlike the drawing exports, this one and the two below write no
    // trace line of their own.
    return run(status, 90, "Kelvo_symbol_cache_init",
               [&] { return session().root == nullptr ? 90 : symbol_cache_init(session().root); });
}

KELVO_API int32_t Kelvo_symbol_cache_load(const char* folder, const char* name, int32_t* status) {
    // Neither a current drawing nor the session's root is tested here, so the status is that of
    // symbol_cache_load alone.
    return run(status, 91, "Kelvo_symbol_cache_load",
               [&] { return symbol_cache_load(api::text(folder), api::text(name)); });
}

KELVO_API int32_t Kelvo_symbol_cache_print(const char* file, int32_t* status) {
    // The file name takes the same way through api::text as the names in Kelvo_symbol_cache_load,
    // and the worker's status is returned unchanged.
    return run(status, 91, "Kelvo_symbol_cache_print",
               [&] { return symbol_cache_print(api::text(file)); });
}

} // extern "C"
