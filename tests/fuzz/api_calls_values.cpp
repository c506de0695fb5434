// Calls of the named-attribute, colour, font, delimiter, scale and time exports.
#include "api_calls_fuzz.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace velmar_fuzz::api {

namespace {

// A terminated text of up to 23 bytes from the input.
const char* text_arg(Bytes& in, char (&buffer)[24]) {
    // The remainder is at most 23, which leaves room for the terminator: 47 % 24 = 23 fills
    // buffer[0] to buffer[22] and more up to the last place before buffer[23], where the zero
    // goes.
    const std::size_t length = in.byte() % sizeof buffer;
    // A zero among these bytes ends the text early for its reader, yet all length bytes are still
    // taken from the input.
    for (std::size_t i = 0; i < length; ++i)
        buffer[i] = static_cast<char>(in.byte());
    buffer[length] = '\0';
    return buffer;
}

// A name pattern: none, a few of the forms the matcher knows, or bytes from the input.
const char* pattern_arg(Bytes& in, char (&buffer)[24]) {
    static const char* const patterns[] = {nullptr, "", "*", "a", "a-b", "*-b", "U*"};
    // The divisor is one more than the table's seven entries, so 0 to 6 pick an entry and 7, or
    // 15, asks for a text from the input.
    const std::size_t pick = in.byte() % (std::size(patterns) + 1);
    // The result may point into the caller's buffer, which therefore has to live until the export
    // has returned.
    return pick < std::size(patterns) ? patterns[pick] : text_arg(in, buffer);
}

// An attribute value read as its id's type would read it: an integer, a double or a text.
void fill_value(Bytes& in, char (&value)[64]) {
    // The form comes from a byte of its own and not from the attribute id, so any form can meet
    // any id.
    switch (in.byte() % 3) {
    case 0: {
        const std::int32_t v = in.word();
        // Copying avoids writing through a cast pointer. Only the first four bytes change; the
        // rest of value keeps what an earlier call put there.
        std::memcpy(value, &v, sizeof v);
        break;
    }
    case 1: {
        const double v = in.real();
        std::memcpy(value, &v, sizeof v);
        break;
    }
    default: {
        char t[24];
        text_arg(in, t);
        std::memcpy(value, t, sizeof t);
        break;
    }
    }
}

} // namespace

// One byte selects one of eleven exports, with the remainder 10 going to the default branch. Each
// case gathers its arguments and makes a single call.
void values_calls(Bytes& in, const std::string& /*dir*/, std::int32_t* status) {
    // The buffer holds an integer, a double or a text, so it is aligned for the strictest of them.
    // It is static and keeps its bytes between calls, unlike name and text.
    alignas(double) static char value[64];
    char name[24];
    char text[24];
    std::int32_t n = 0;
    std::int32_t v[4] = {};
    std::uint32_t u = 0;
    double a = 0, b = 0, c = 0;
    // Arguments are read into locals one statement at a time: the order in which a call's
    // arguments are evaluated differs between compilers, the bytes' meaning must not.
    switch (in.byte() % 11) {
    case 0: {
        const std::int32_t id = in.small();
        const char* pattern = pattern_arg(in, name);
        const std::int32_t word = in.small();
        fill_value(in, value);
        void* given = maybe(in, value);
        const std::int32_t reserved = in.small();
        Kelvo_util_attr_set(id, pattern, word, given, reserved, status);
        break;
    }
    case 1: {
        const std::int32_t id = in.small();
        const char* pattern = pattern_arg(in, name);
        // The size announced through n is capped at the 64 bytes of value: 100 becomes 64, while
        // 10 stays 10.
        n = std::min<std::int32_t>(in.small(), sizeof value);
        void* into = maybe(in, value);
        std::int32_t* count = maybe(in, &n);
        const std::int32_t reserved = in.small();
        Kelvo_util_attr_get(id, pattern, into, count, reserved, status);
        break;
    }
    case 2: {
        const std::int32_t index = in.small();
        const char* colour = in.byte() % 2 ? text_arg(in, text) : nullptr;
        // The three parts are full words and not cut to 0..255, so values outside that range reach
        // the export too.
        const std::int32_t red = in.word();
        const std::int32_t green = in.word();
        const std::int32_t blue = in.word();
        Kelvo_set_new_color(index, colour, red, green, blue, status);
        break;
    }
    case 3: {
        const std::int32_t index = in.small();
        Kelvo_get_color_id(index, maybe(in, &u), status);
        break;
    }
    case 4: {
        const std::int32_t font = in.small();
        Kelvo_set_new_font(font, in.byte() % 2 ? text_arg(in, text) : nullptr, status);
        break;
    }
    case 5: {
        const char* font = in.byte() % 2 ? text_arg(in, text) : nullptr;
        std::int32_t* out[4];
        // The loop fixes the order in which the four output pointers are drawn from the input;
        // four maybe() calls inside the argument list would not.
        for (int i = 0; i < 4; ++i)
            out[i] = maybe(in, &v[i]);
        Kelvo_get_font_info(font, out[0], out[1], out[2], out[3], status);
        break;
    }
    case 6: {
        const std::int32_t selector = in.byte() % 5;
        Kelvo_delimiter_set(selector, in.small(), status);
        break;
    }
    case 7: {
        const std::int32_t selector = in.byte() % 5;
        Kelvo_delimiter_get(selector, maybe(in, &n), status);
        break;
    }
    case 8: {
        const std::int32_t type = in.small() % 14;
        // The limits are passed as read, so minimum may equal or exceed maximum.
        const double minimum = in.real();
        const double maximum = in.real();
        double* lower = maybe(in, &a);
        double* upper = maybe(in, &b);
        double* step = maybe(in, &c);
        // Only one argument still reads input here, so the order of evaluation cannot matter.
        Kelvo_calc_scale_params(type, minimum, maximum, lower, upper, step, maybe(in, &n), status);
        break;
    }
    case 9: {
        const std::int32_t type = in.small() % 14;
        const double minimum = in.real();
        const double maximum = in.real();
        const double step = in.real();
        std::int32_t* digits = maybe(in, &n);
        Kelvo_calc_scale_format(type, minimum, maximum, step, digits, maybe(in, &v[0]), status);
        break;
    }
    default: {
        const std::int32_t mode = in.byte() % 6;
        // A byte divisible by 8 passes no text; otherwise text_arg reads a length and that many
        // bytes.
        const char* t = in.byte() % 8 == 0 ? nullptr : text_arg(in, text);
        Kelvo_calc_seconds(mode, t, maybe(in, &n), status);
        break;
    }
    }
}

} // namespace velmar_fuzz::api
