// Exported functions on the layer and group of new elements and on the session's current
// attribute record: its setters and getters, the symbol and curves values, the stack of stored
// copies and the attribute-set file. None needs a current drawing; the record exists from
// Kelvo_init to Kelvo_exit, and every function on it answers 98 outside that time.
#include "engine/api/api_frame.h"

#include "engine/core/attr_names.h"
#include "engine/core/attribs.h"
#include "engine/core/attribs_file.h"
#include "engine/core/attribs_set.h"
#include "engine/core/list.h"
#include "kelvo.h"

#include <cstdint>

using namespace kelvo;
using kelvo::api::run;

// The host's attribute ids are the engine's own.
static_assert([] {
    // The position of a row is its id: the marker type comes first as 0, the line type fourth as 3
    // and KV_ELEM_TYP last as 40. A row in the wrong place breaks the build, so a new id goes in
    // by its value, not by its topic.
    constexpr int pairs[][2] = {{KELVO_MARKER_TYPE, KV_MARKER_TYPE},
                                {KELVO_MARKER_SIZE, KV_MARKER_SIZE},
                                {KELVO_MARKER_COLOR, KV_MARKER_COLOR},
                                {KELVO_LINE_TYPE, KV_LINE_TYPE},
                                {KELVO_LINE_COLOR, KV_LINE_COLOR},
                                {KELVO_LINE_WIDTH, KV_LINE_WIDTH},
                                {KELVO_FILL_STYLE, KV_FILL_STYLE},
                                {KELVO_FILL_INDEX, KV_FILL_INDEX},
                                {KELVO_FILL_COLOR, KV_FILL_COLOR},
                                {KELVO_FILL_SHAPE, KV_FILL_SHAPE},
                                {KELVO_FILL_DEPTH, KV_FILL_DEPTH},
                                {KELVO_TEXT_FONT, KV_TEXT_FONT},
                                {KELVO_TEXT_TYPE, KV_TEXT_TYPE},
                                {KELVO_TEXT_COLOR, KV_TEXT_COLOR},
                                {KELVO_TEXT_SIZE, KV_TEXT_SIZE},
                                {KELVO_TEXT_BGCOL, KV_TEXT_BGCOL},
                                {KELVO_TEXT_WIDTH, KV_TEXT_WIDTH},
                                {KELVO_TEXT_SHAPE, KV_TEXT_SHAPE},
                                {KELVO_TEXT_SLANT, KV_TEXT_SLANT},
                                {KELVO_TEXT_LFEED, KV_TEXT_LFEED},
                                {KELVO_TEXT_OFFSX, KV_TEXT_OFFSX},
                                {KELVO_TEXT_OFFSY, KV_TEXT_OFFSY},
                                {KELVO_GRID_COLOR, KV_GRID_COLOR},
                                {KELVO_SYMBOL_CODE, KV_SYMBOL_CODE},
                                {KELVO_SYMBOL_N_CHRS, KV_SYMBOL_N_CHRS},
                                {KELVO_SYMBOL_COLOR, KV_SYMBOL_COLOR},
                                {KELVO_SYMBOL_INFO, KV_SYMBOL_INFO},
                                {KELVO_DIAG_N_UNIT, KV_DIAG_N_UNIT},
                                {KELVO_DIAG_N_TOPIC, KV_DIAG_N_TOPIC},
                                {KELVO_DIAG_UNIT, KV_DIAG_UNIT},
                                {KELVO_DIAG_TOPIC, KV_DIAG_TOPIC},
                                {KELVO_DIAG_INDEX, KV_DIAG_INDEX},
                                {KELVO_DIAG_SIZE, KV_DIAG_SIZE},
                                {KELVO_ELEM_LAYER, KV_ELEM_LAYER},
                                {KELVO_ELEM_GROUP, KV_ELEM_GROUP},
                                {KELVO_ELEM_ID, KV_ELEM_ID},
                                {KELVO_ELEM_MASK, KV_ELEM_MASK},
                                {KELVO_ELEM_NAME, KV_ELEM_NAME},
                                {KELVO_ELEM_TEXT, KV_ELEM_TEXT},
                                {KELVO_ELEM_VALUE, KV_ELEM_VALUE},
                                {KELVO_ELEM_TYP, KV_ELEM_TYP}};
    int n = 0;
    for (const auto& p : pairs) {
        // Three numbers must agree in each row: the host's id, the engine's id and the running row
        // number. That rules out gaps and duplicates as well as plain mismatches.
        if (p[0] != p[1] || p[0] != n)
            return false;
        ++n;
    }
    // A row left out at the end passes the loop, since the rows before it still count up
    // correctly; only this comparison with the engine's own count catches it.
    return n == KV_UTIL_ATTR_COUNT;
}());

namespace {

// Out-of-memory status of these functions.
constexpr int NO_MEMORY = KV_ATTRIBS_NO_MEMORY;
// Layers and groups of new elements.
constexpr int MAX_LAYER = 31999;

// The pointer is fetched anew for each call and may be null, which is why the colour helpers below
// test it before they read a colour back.
kv_attribs* record() {
    return session().attribs;
}

// Runs the work on the current attribute record.
template <class Work>
int32_t on_record(int32_t* status, const char* name, Work&& work) {
    return run(status, NO_MEMORY, name, [&] { return work(record()); });
}

// An integer setter: the worker stores the value or hands the stored one back; the trace prints
// the value as stored afterwards.
template <class Setter, class Trace>
int32_t set_int(int32_t* status, const char* name, int32_t value, Setter setter, Trace trace) {
    // The worker takes a pointer and may overwrite what it points to, so it gets a copy of the
    // argument. A stored value handed back after a refusal reaches the trace alone; the host has
    // to call a getter to learn which value is in force. The trace comes last because v is final
    // only then.
    return on_record(status, name, [&](kv_attribs* r) {
        int v = value;
        const int s = setter(r, &v);
        trace(v, s);
        return s;
    });
}

// A double setter: the worker stores the value or its fallback and hands the stored one back.
template <class Setter, class Trace>
int32_t set_double(int32_t* status, const char* name, double value, Setter setter, Trace trace) {
    // Doubles need a wrapper of their own because their workers take a double*; sent through
    // set_int, a size of 2.5 would be cut to 2.
    return on_record(status, name, [&](kv_attribs* r) {
        double v = value;
        const int s = setter(r, &v);
        trace(v, s);
        return s;
    });
}

// A colour setter over the colour of the id; a refused colour hands the stored one back, as the
// other integer setters do.
template <int Id>
int color_set(kv_attribs* r, int* color) {
    // The id is a template argument because set_int calls its setter with the record and the value
    // alone. color_set<KV_LINE_COLOR> can thus be passed just like attribs_line_type_set.
    const int s = attribs_color_set(r, color, Id);
    // Without a record there is nothing to read back, so the requested colour stays in place. The
    // status of the read-back is ignored: s still tells why the setting was refused.
    if (s != KV_ATTRIBS_OK && r != nullptr)
        attribs_color_get(r, color, Id);
    return s;
}

// After a refusal the stored line colour is the one handed back, so that is the number the trace
// of Kelvo_draw_colors_set shows. Without a record the requested value stays.
int draw_colors_set(kv_attribs* r, int* color) {
    const int s = attribs_draw_colors_set(r, color);
    if (s != KV_ATTRIBS_OK && r != nullptr)
        attribs_color_get(r, color, KV_LINE_COLOR);
    return s;
}

// Layer and group share this check, each passing its own session slot by reference. The attribute
// record is not touched.
int32_t set_layer(std::int16_t& slot, int32_t value, int32_t* status, const char* name) {
    return run(status, NO_MEMORY, name, [&] {
        // Accepted values run from 0 to 31999 and fit the 16-bit slot, so the cast below loses
        // nothing. A value of 32000 or -1 answers 10 and leaves the slot as it was.
        if (value < 0 || value > MAX_LAYER)
            return 10;
        slot = static_cast<std::int16_t>(value);
        return 0;
    });
}

// The slot comes by value, read before run is entered. put is given int32_t outright, so the
// 16-bit value is widened to the host's type.
int32_t get_layer(std::int16_t slot, int32_t* out, int32_t* status, const char* name) {
    return run(status, NO_MEMORY, name, [&] {
        api::put<int32_t>(out, slot);
        return 0;
    });
}

} // namespace

extern "C" {

// ---- Layer and group -------------------------------------------------------------------------

KELVO_API int32_t Kelvo_layer_set(int32_t layer, int32_t* status) {
    return set_layer(session().layer, layer, status, "Kelvo_layer_set");
}
KELVO_API int32_t Kelvo_layer_get(int32_t* layer, int32_t* status) {
    return get_layer(session().layer, layer, status, "Kelvo_layer_get");
}
KELVO_API int32_t Kelvo_group_set(int32_t group, int32_t* status) {
    return set_layer(session().group, group, status, "Kelvo_group_set");
}
KELVO_API int32_t Kelvo_group_get(int32_t* group, int32_t* status) {
    return get_layer(session().group, group, status, "Kelvo_group_get");
}

// ---- Setters ---------------------------------------------------------------------------------

KELVO_API int32_t Kelvo_marker_type_set(int32_t type, int32_t* status) {
    // The worker goes in by address: it has to accept a kv_attribs* and an int* and return an int
    // status. The lambda brings along the trace format of this one function and is called with the
    // value after the setter and with the status.
    return set_int(status, "Kelvo_marker_type_set", type, &attribs_marker_type_set,
                   [](int v, int s) { KV_TRACE("_marker_type_set (%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_marker_color_set(int32_t color, int32_t* status) {
    // color_set stands between set_int and attribs_color_set so that the trace prints the stored
    // colour after a refusal and not the refused one.
    return set_int(status, "Kelvo_marker_color_set", color, &color_set<KV_MARKER_COLOR>,
                   [](int v, int s) { KV_TRACE("_marker_color_set (%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_line_type_set(int32_t type, int32_t* status) {
    return set_int(status, "Kelvo_line_type_set", type, &attribs_line_type_set,
                   [](int v, int s) { KV_TRACE("_line_type_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_line_width_set(int32_t width, int32_t* status) {
    return set_int(status, "Kelvo_line_width_set", width, &attribs_line_width_set,
                   [](int v, int s) { KV_TRACE("_line_width_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_line_color_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_line_color_set", color, &color_set<KV_LINE_COLOR>,
                   [](int v, int s) { KV_TRACE("_line_color_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_fill_style_set(int32_t style, int32_t* status) {
    return set_int(status, "Kelvo_fill_style_set", style, &attribs_fill_style_set,
                   [](int v, int s) { KV_TRACE("_fill_style_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_fill_type_set(int32_t index, int32_t* status) {
    // What is called type here is the fill index: the worker is attribs_fill_index_set, and
    // Kelvo_fill_attribs_get returns an index, not a type.
    return set_int(status, "Kelvo_fill_type_set", index, &attribs_fill_index_set,
                   [](int v, int s) { KV_TRACE("_fill_type_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_fill_color_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_fill_color_set", color, &color_set<KV_FILL_COLOR>,
                   [](int v, int s) { KV_TRACE("_fill_color_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_font_set(int32_t font, int32_t* status) {
    return set_int(status, "Kelvo_text_font_set", font, &attribs_text_font_set,
                   [](int v, int s) { KV_TRACE("_text_font_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_type_set(int32_t type, int32_t* status) {
    return set_int(status, "Kelvo_text_type_set", type, &attribs_text_type_set,
                   [](int v, int s) { KV_TRACE("_text_type_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_color_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_text_color_set", color, &color_set<KV_TEXT_COLOR>,
                   [](int v, int s) { KV_TRACE("_text_color_set(%d,%d)\n", v, s); });
}
// The background colour is not among the values of Kelvo_text_attribs_get; Kelvo_text_bgcolor_get
// reads it back under the same id.
KELVO_API int32_t Kelvo_text_bgcolor_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_text_bgcolor_set", color, &color_set<KV_TEXT_BGCOL>,
                   [](int v, int s) { KV_TRACE("_text_bgcolor_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_size_set(double size, int32_t* status) {
    // The trace prints the size in force afterwards: when the worker replaces the argument by its
    // fallback, the line shows the fallback and not what the host passed.
    return set_double(status, "Kelvo_text_size_set", size, &attribs_text_size_set,
                      [](double v, int s) { KV_TRACE("_text_size_set(%f,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_width_set(double width, int32_t* status) {
    return set_double(status, "Kelvo_text_width_set", width, &attribs_text_width_set,
                      [](double v, int s) { KV_TRACE("_text_width_set(%f,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_text_lfeed_set(double lfeed, int32_t* status) {
    return set_double(status, "Kelvo_text_lfeed_set", lfeed, &attribs_text_lfeed_set,
                      [](double v, int s) { KV_TRACE("_text_lfeed_set(%f,%d)\n", v, s); });
}
// Both offsets go to the worker in one call, so set_double, which carries a single value, does not
// fit. The local copies and the trace after the call follow the same pattern.
KELVO_API int32_t Kelvo_text_offset_set(double x, double y, int32_t* status) {
    return on_record(status, "Kelvo_text_offset_set", [&](kv_attribs* r) {
        double vx = x;
        double vy = y;
        const int s = attribs_text_offset_set(r, &vx, &vy);
        KV_TRACE("_text_offset_set(%f,%f,%d)\n", vx, vy, s);
        return s;
    });
}
// The angle is passed on as given, with no conversion to radians here; Kelvo_text_attribs_get
// hands the slant back.
KELVO_API int32_t Kelvo_text_slant_set(double degrees, int32_t* status) {
    return set_double(status, "Kelvo_text_slant_set", degrees, &attribs_text_slant_set,
                      [](double v, int s) { KV_TRACE("_text_slant_set(%f,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_grid_color_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_grid_color_set", color, &color_set<KV_GRID_COLOR>,
                   [](int v, int s) { KV_TRACE("_grid_color_set(%d,%d)\n", v, s); });
}
KELVO_API int32_t Kelvo_draw_colors_set(int32_t color, int32_t* status) {
    return set_int(status, "Kelvo_draw_colors_set", color, &draw_colors_set,
                   [](int v, int s) { KV_TRACE("_draw_colors_set(%d,%d)\n", v, s); });
}

// ---- Getters ---------------------------------------------------------------------------------

KELVO_API int32_t Kelvo_text_attribs_get(int32_t* type, int32_t* font, int32_t* color, double* size,
                                         double* slant, int32_t* status) {
    // The five pointers go straight to the worker, and no null test is made at this level.
    return on_record(status, "Kelvo_text_attribs_get", [&](kv_attribs* r) {
        return attribs_text_get(r, type, font, color, size, slant);
    });
}
KELVO_API int32_t Kelvo_text_bgcolor_get(int32_t* color, int32_t* status) {
    return on_record(status, "Kelvo_text_bgcolor_get", [&](kv_attribs* r) {
        // The worker writes into c, so the host's variable changes only on success; with any other
        // status it keeps what it had.
        int c = 0;
        const int s = attribs_color_get(r, &c, KV_TEXT_BGCOL);
        if (s == KV_ATTRIBS_OK)
            api::put(color, c);
        return s;
    });
}
KELVO_API int32_t Kelvo_text_offset_get(double* x, double* y, int32_t* status) {
    return on_record(status, "Kelvo_text_offset_get",
                     [&](kv_attribs* r) { return attribs_text_offset_get(r, x, y); });
}
KELVO_API int32_t Kelvo_text_width_get(double* width, int32_t* status) {
    return on_record(status, "Kelvo_text_width_get",
                     [&](kv_attribs* r) { return attribs_text_width_get(r, width); });
}
KELVO_API int32_t Kelvo_text_lfeed_get(double* lfeed, int32_t* status) {
    return on_record(status, "Kelvo_text_lfeed_get",
                     [&](kv_attribs* r) { return attribs_text_lfeed_get(r, lfeed); });
}
KELVO_API int32_t Kelvo_line_attribs_get(int32_t* type, int32_t* color, int32_t* width,
                                         int32_t* status) {
    // The order is type, color, width here but type, size, color for markers. All of them are
    // int32_t*, so the compiler does not notice a mix-up.
    return on_record(status, "Kelvo_line_attribs_get",
                     [&](kv_attribs* r) { return attribs_line_get(r, type, color, width); });
}
KELVO_API int32_t Kelvo_marker_attribs_get(int32_t* type, int32_t* size, int32_t* color,
                                           int32_t* status) {
    return on_record(status, "Kelvo_marker_attribs_get",
                     [&](kv_attribs* r) { return attribs_marker_get(r, type, size, color); });
}
KELVO_API int32_t Kelvo_fill_attribs_get(int32_t* style, int32_t* index, int32_t* color,
                                         int32_t* status) {
    return on_record(status, "Kelvo_fill_attribs_get",
                     [&](kv_attribs* r) { return attribs_fill_get(r, style, index, color); });
}

// ---- Symbol info and curves ------------------------------------------------------------------

KELVO_API int32_t Kelvo_symbol_info_set(const char* text, int32_t length, int32_t* status) {
    // A negative length, or a positive one without a text, answers 10 and never reaches the
    // worker. Length 0 with a null text passes. The trace shows the length and the status, with
    // dots in place of the text.
    return on_record(status, "Kelvo_symbol_info_set", [&](kv_attribs* r) {
        const int s = length < 0 || (length > 0 && text == nullptr)
                          ? 10
                          : attribs_symbol_info_set(r, text, length);
        KV_TRACE("_symbol_info_set(...,%d,%d)\n", length, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_symbol_attribs_get(int32_t* symbol, int32_t* symbol_chars, int32_t* length,
                                           char* buffer, int32_t size, int32_t* status) {
    return on_record(status, "Kelvo_symbol_attribs_get", [&](kv_attribs* r) {
        // Size 0 with a null buffer is allowed, while size -1, or size 20 with a null buffer,
        // answers 10 before the worker can write anything.
        if (size < 0 || (size > 0 && buffer == nullptr))
            return 10;
        // A null buffer of size 0 holds nothing: any stored info answers 90.
        char none = 0;
        return attribs_symbol_info_get(r, symbol, symbol_chars, length,
                                       buffer != nullptr ? buffer : &none, size);
    });
}

// The curves setters give the worker the value and not a pointer to it: nothing is handed back
// after a refusal, so set_int and its trace are not used.
KELVO_API int32_t Kelvo_curves_index_set(int32_t index, int32_t* status) {
    return on_record(status, "Kelvo_curves_index_set",
                     [&](kv_attribs* r) { return attribs_curves_index_set(r, index); });
}
KELVO_API int32_t Kelvo_curves_index_get(int32_t* index, int32_t* status) {
    return on_record(status, "Kelvo_curves_index_get",
                     [&](kv_attribs* r) { return attribs_curves_index_get(r, index); });
}
KELVO_API int32_t Kelvo_curves_n_curves_set(int32_t count, int32_t* status) {
    return on_record(status, "Kelvo_curves_n_curves_set",
                     [&](kv_attribs* r) { return attribs_curves_n_set(r, count); });
}
KELVO_API int32_t Kelvo_curves_n_curves_get(int32_t* count, int32_t* status) {
    return on_record(status, "Kelvo_curves_n_curves_get",
                     [&](kv_attribs* r) { return attribs_curves_n_get(r, count); });
}
// Only a positive length needs a text. A length of 0 or less goes on to the worker whatever the
// pointer is, unlike in Kelvo_symbol_info_set, which turns a negative length away itself.
KELVO_API int32_t Kelvo_curves_unit_set(const char* text, int32_t length, int32_t* status) {
    return on_record(status, "Kelvo_curves_unit_set", [&](kv_attribs* r) {
        return length > 0 && text == nullptr ? 10 : attribs_curves_unit_set(r, text, length);
    });
}
// The worker is told no buffer size, so a caller's buffer needs the same room as the local one:
// KV_CURVES_UNIT_MAX + 1 bytes.
KELVO_API int32_t Kelvo_curves_unit_get(char* buffer, int32_t* length, int32_t* status) {
    return on_record(status, "Kelvo_curves_unit_get", [&](kv_attribs* r) {
        // Without the caller's buffer only the length goes out.
        char own[KV_CURVES_UNIT_MAX + 1];
        return attribs_curves_unit_get(r, buffer != nullptr ? buffer : own, length);
    });
}

// ---- Stored records and files ----------------------------------------------------------------

KELVO_API int32_t Kelvo_attribs_store(int32_t* id, int32_t* status) {
    return on_record(status, "Kelvo_attribs_store", [&](kv_attribs* r) {
        // key starts at 0, which is no valid id, and is written out whatever the status is. The
        // host has to look at the status first: the id is worth keeping only when the call
        // succeeded.
        std::uint32_t key = 0;
        // The stack is held by the session beside the current record, and Kelvo_attribs_restore
        // searches the same one by this key.
        const int s = attribs_store(r, &session().attribs_stack, &key);
        api::put(id, static_cast<int32_t>(key));
        KV_TRACE("_attribs_store(%d,%d)\n", static_cast<int>(key), s);
        return s;
    });
}

// The id has to come from Kelvo_attribs_store in the same session. The cast changes only negative
// values: 5 stays 5, while -1 becomes 4294967295, which matches no id handed out.
KELVO_API int32_t Kelvo_attribs_restore(int32_t id, int32_t* status) {
    return on_record(status, "Kelvo_attribs_restore", [&](kv_attribs* r) {
        // Ids are handed out from 1: 0 and the negative ids are never stored.
        const int s = attribs_restore(r, &session().attribs_stack, static_cast<std::uint32_t>(id));
        KV_TRACE("_attribs_restore(%d,%d)\n", id, s);
        return s;
    });
}

// file_name goes through api::text for the worker and through api::shown for the %s of the trace;
// the raw pointer should be passed to neither.
KELVO_API int32_t Kelvo_attribs_save(const char* file_name, int32_t* status) {
    return on_record(status, "Kelvo_attribs_save", [&](kv_attribs* r) {
        const int s = attribs_save(r, api::text(file_name));
        KV_TRACE("_attribs_save(%s,%d)\n", api::shown(file_name), s);
        return s;
    });
}

// Loads into the current record, the same one the setters change, so values set earlier may be
// replaced. To be able to go back, store a copy first with Kelvo_attribs_store.
KELVO_API int32_t Kelvo_attribs_load(const char* file_name, int32_t* status) {
    return on_record(status, "Kelvo_attribs_load", [&](kv_attribs* r) {
        const int s = attribs_load(r, api::text(file_name));
        KV_TRACE("_attribs_load(%s,%d)\n", api::shown(file_name), s);
        return s;
    });
}

} // extern "C"
