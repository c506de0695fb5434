// Exported functions for attributes of elements by id, the view's colour table, fonts, the name
// delimiters, axis scales and times read from texts.
#include "engine/api/api_frame.h"

#include "engine/core/attr_names.h"
#include "engine/core/date.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/error_report.h"
#include "engine/core/scale_steps.h"
#include "engine/view/util_attr.h"
#include "kelvo.h"

#include <cstddef>
#include <cstdint>

using namespace kelvo;
using kelvo::api::current;
using kelvo::api::put;
using kelvo::api::run;
using kelvo::api::shown;

namespace {

// Callers of the exported functions see these numbers as statuses. 91 is handed to run as the code
// for running out of memory, 10 means that an argument was turned away here before the engine
// function saw it, 1 means that no drawing is current, and 12 marks a mode outside 1 to 4 in
// seconds_of.
constexpr int kOutOfMemory = 91;
constexpr int kBadArgument = 10;
constexpr int kNoDrawing = 1;
constexpr int kBadMode = 12;
constexpr int kNoFontInfo = 999;

// The value type of an attribute id, or 0 outside the table.
int value_type(int id) {
    // Both ends are tested before the cast, because a negative id turned into size_t would become
    // a huge index. An id equal to the table's size is already outside.
    if (id < 0 || id >= static_cast<int>(kv_util_attr_table.size()))
        return KV_ATTR_UNSUPPORTED;
    return kv_util_attr_table[static_cast<std::size_t>(id)].type;
}

// A value the attribute exports cannot take: none at all, or a double that is not finite.
bool bad_value(int id, const void* value) {
    if (value == nullptr)
        return true;
    // The type test has to come first: for other types value may point to something smaller than a
    // double, and reading a double there would run past its end. For a double attribute the
    // caller's pointer must be aligned and large enough for one.
    return value_type(id) == KV_ATTR_DOUBLE && !api::finite(*static_cast<const double*>(value));
}

// The attribute's name and its value as text for a trace line; the empty text without a value.
struct shown_attr {
    const char* name = "";
    const char* text = "";
};
shown_attr show_attr(int id, const void* value) {
    // Formatting also yields the attribute's name, so it runs even without a value. This buffer
    // has the size and alignment of a double, so a numeric read stays inside it and a text read
    // meets a terminator at once.
    alignas(double) static const char none[sizeof(double)] = {};
    shown_attr out;
    int type = 0;
    util_attr_format(id, value != nullptr ? value : none, &out.name, &type, &out.text);
    // The text made from the zero bytes is dropped, so that a trace line does not show a value
    // nobody passed.
    if (value == nullptr)
        out.text = "";
    return out;
}

// Only trace lines use this; attr_set and attr_get hand the name on unchanged, whether null or
// empty.
const char* targets_shown(const char* name) {
    return name != nullptr && name[0] != '\0' ? name : "PICK";
}

int attr_set(int id, const char* name, int word, const void* value) {
    if (current() == nullptr)
        return kNoDrawing;
    // A negative id carries the attribute number as its bitwise complement: -1 gives 0 and -8
    // gives 7. Attribute 0 thereby has a negative form too, which a plain minus sign could not
    // give it. Only the value check uses the decoded number; util_attr_set receives id with its
    // sign.
    const int plain = id < 0 ? ~id : id;
    if (bad_value(plain, value))
        return kBadArgument;
    return util_attr_set(current(), id, name, word, const_cast<void*>(value), 0);
}

int attr_get(int id, const char* name, void* value, std::int32_t* count) {
    if (current() == nullptr)
        return kNoDrawing;
    if (value == nullptr || count == nullptr)
        return kBadArgument;
    // The worker compares texts in the caller's buffer, so a text needs room for its terminator.
    if (value_type(id) == KV_ATTR_TEXT && *count < 1)
        return kBadArgument;
    // The count works in both directions: the caller's number goes in through n, and what the
    // worker leaves in n is stored back whatever the status is.
    int n = *count;
    const int s = util_attr_get(current(), id, name, &n, value, 0);
    *count = n;
    return s;
}

// The seconds of a text in the mode; 12 for another mode, 10 when the text does not parse.
int seconds_of(int mode, const char* text, std::int32_t& seconds) {
    const std::string_view t = api::text(text);
    int parsed = 0;
    switch (mode) {
    case 1:
        parsed = hm_text_to_seconds(seconds, t);
        break;
    case 2:
        parsed = hms_text_to_seconds(seconds, t);
        break;
    case 3:
        parsed = date_text_to_seconds(seconds, t, 1);
        break;
    case 4:
        parsed = datetime_text_to_seconds(seconds, t, 1);
        break;
    default:
        // Leaves seconds untouched, so the caller has to give it a value beforehand.
        return kBadMode;
    }
    // The parsers answer nonzero for success while a status uses 0 for it, so the sense is turned
    // round here.
    return parsed != 0 ? 0 : kBadArgument;
}

// An output value: the caller's when given (kept where the worker writes nothing), else 0.
template <class T>
T given(const T* out) {
    // Reads the caller's variable, so an output that is not null must be initialised before the
    // call. If it holds 7 the result is 7; a null pointer gives T{}, which is 0 for the integers
    // and doubles used here.
    return out != nullptr ? *out : T{};
}

} // namespace

extern "C" {

KELVO_API int32_t Kelvo_util_attr_set(int32_t id, const char* name, int32_t word, const void* value,
                                      int32_t reserved, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_util_attr_set", [&] {
        const int s = attr_set(id, name, word, value);
        // The value is turned into text only when a line will be written. The reserved argument
        // has no effect beyond appearing in that line.
        if (api::tracing()) {
            const shown_attr a = show_attr(id, value);
            api::trace_line("_util_attr_set(%d(%s),%s,%s,%d,%d)\n", id, a.name, targets_shown(name),
                            a.text, reserved, s);
        }
        return s;
    });
}

KELVO_API int32_t Kelvo_util_attr_get(int32_t id, const char* name, void* value, int32_t* count,
                                      int32_t reserved, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_util_attr_get", [&] {
        // Must run before the trace, which judges by the updated *count whether the buffer holds a
        // value to show.
        const int s = attr_get(id, name, value, count);
        if (api::tracing()) {
            // Only a value that was read is shown: the buffer holds nothing else of ours.
            const bool read = value != nullptr && count != nullptr && *count > 0;
            const shown_attr a = show_attr(id, read ? value : nullptr);
            api::trace_line("_util_attr_get(%d(%s),%s,%s,%d,%d)\n", id, a.name, targets_shown(name),
                            a.text, reserved, s);
        }
        return s;
    });
}

KELVO_API int32_t Kelvo_set_new_color(int32_t index, const char* name, int32_t red, int32_t green,
                                      int32_t blue, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_set_new_color", [&] {
        kv_drawing* drawing = current();
        const int s = drawing != nullptr
                          ? dev_color_set(drawing->view, index, api::text(name), red, green, blue)
                          : kNoDrawing;
        KV_TRACE("_set_new_color(%d,%s,%d,%d,%d,%d)\n", index, name != nullptr ? name : "noname",
                 red, green, blue, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_get_color_id(int32_t index, uint32_t* color, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_get_color_id", [&] {
        const kv_drawing* drawing = current();
        // The status is 0 on both paths, so a colour of 0 can also mean that no drawing is
        // current.
        const std::uint32_t c = drawing != nullptr ? dev_color_get(drawing->view, index) : 0;
        put(color, c);
        KV_TRACE("_get_color_id(%d,%d,%d)\n", index, static_cast<int>(c), 0);
        return 0;
    });
}

KELVO_API int32_t Kelvo_set_new_font(int32_t font, const char* name, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_set_new_font", [&] {
        // The name is only traced; dev_font_set_new gets nothing but the number. A drawing must be
        // current even though the call does not use it.
        const int s = current() != nullptr ? dev_font_set_new(font) : kNoDrawing;
        KV_TRACE("_set_new_font(%d,%s,%d)\n", font, shown(name), s);
        return s;
    });
}

KELVO_API int32_t Kelvo_get_font_info(const char* name, int32_t* first, int32_t* second,
                                      int32_t* third, int32_t* fourth, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_get_font_info", [&] {
        // There is no font information: the four values stay as the caller left them.
        KV_TRACE("_get_font_id(%s,%d,%d,%d,%d,%d)\n", shown(name), given(first), given(second),
                 given(third), given(fourth), kNoFontInfo);
        return kNoFontInfo;
    });
}

KELVO_API int32_t Kelvo_delimiter_set(int32_t selector, int32_t character, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_delimiter_set", [&] {
        // The cast keeps only the low byte: 300 is 256 + 44 and becomes 44, the comma in ASCII.
        // The trace shows the number before the cut.
        const int s = delimiter_set(selector, static_cast<char>(character));
        KV_TRACE("_delimiter_set(%d,%d,%d)\n", selector, character, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_delimiter_get(int32_t selector, int32_t* character, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_delimiter_get", [&] {
        // Starts with the caller's number, so if delimiter_get writes nothing, the same number is
        // put back.
        int c = given(character);
        const int s = delimiter_get(selector, c);
        put(character, static_cast<int32_t>(c));
        KV_TRACE("_delimiter_get(%d,%d,%d)\n", selector, c, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_calc_scale_params(int32_t type, double minimum, double maximum,
                                          double* lower, double* upper, double* step,
                                          int32_t* count, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_calc_scale_params", [&] {
        // The four results are preset from the caller's variables. What the calculation leaves
        // alone therefore returns unchanged, and the trace has defined values to print even when
        // the limits are rejected.
        double low = given(lower);
        double high = given(upper);
        double width = given(step);
        std::int32_t ticks = given(count);
        int s = kBadArgument;
        if (api::finite(minimum, maximum)) {
            // The results are stored whatever status comes back, so s has to be looked at before
            // they are used. With a limit that is not finite nothing is stored at all.
            s = scale_params_calc(type, minimum, maximum, low, high, width, ticks);
            put(lower, low);
            put(upper, high);
            put(step, width);
            put(count, ticks);
        }
        KV_TRACE("_calc_scale_params(%d,%f,%f,%f,%f,%f,%d,%d)\n", type, minimum, maximum, low, high,
                 width, ticks, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_calc_scale_format(int32_t type, double minimum, double maximum, double step,
                                          int32_t* digits, int32_t* decimals, int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_calc_scale_format", [&] {
        std::int32_t d = given(digits);
        std::int32_t places = given(decimals);
        int s = kBadArgument;
        // The step is an input here and is checked like the limits, whereas in
        // Kelvo_calc_scale_params it is a result.
        if (api::finite(minimum, maximum, step)) {
            s = scale_format_calc(type, minimum, maximum, step, d, places);
            put(digits, d);
            put(decimals, places);
        }
        KV_TRACE("_calc_scale_format(%d,%f,%f,%f,%d,%d,%d)\n", type, minimum, maximum, step, d,
                 places, s);
        return s;
    });
}

KELVO_API int32_t Kelvo_calc_seconds(int32_t mode, const char* text, int32_t* seconds,
                                     int32_t* status) {
    return run(status, kOutOfMemory, "Kelvo_calc_seconds", [&] {
        std::int32_t value = 0;
        const int s = seconds_of(mode, text, value);
        // A parser may have written to value before it failed, so every failure hands out 0. With
        // mode 9, for example, the status is 12 and the seconds are 0.
        if (s != 0)
            value = 0;
        put(seconds, value);
        KV_TRACE("_calc_seconds(%d,%s,%ld,%d)\n", mode, shown(text), static_cast<long>(value), s);
        return s;
    });
}

} // extern "C"
