// Calls of the session and drawing exports that the call switch leaves out.
#include "api_calls_fuzz.h"

#include "platform/gdi/gdi.h"

#include <string>

namespace velmar_fuzz::api {

namespace {

// Results are added up here only so that they count as used: accesses to a volatile must be
// carried out, so the compiler cannot drop the sums.
volatile std::size_t g_sink = 0;

// The progress function of a host: it reads the selection's size (an inquiry, as callbacks may)
// and stops the drawing after as many calls as its client word says.
int progress(int, int, std::uintptr_t client) {
    // One counter for the whole process, shared by all client words and not set back between
    // inputs.
    static std::uintptr_t calls = 0;
    int32_t count = 0;
    Kelvo_pick_get_count(&count, nullptr);
    // The divisor is 1 to 8. With client 2 it is 3, so counting from zero the results run 1, 1, 0
    // and repeat; with client 8 it is 1 and the first call already returns 0, the value that
    // stops.
    return ++calls % (client % 8 + 1) != 0 ? 1 : 0;
}

const char* file_arg(Bytes& in) {
    static const char* const names[] = {"a.klv", "b.klv", "f.fnt", "c.txt", "", nullptr};
    return names[in.byte() % std::size(names)];
}

// A text of up to 300 bytes from the input, for the formatted trace line.
std::string text_arg(Bytes& in) {
    // An odd first byte gives the full 300 bytes. An even one takes a second byte for a length of
    // 0 to 39, so 2 then 45 gives 5.
    std::string text(in.byte() % 2 ? 300 : in.byte() % 40, 'x');
    // Setting the lowest bit keeps zero out of the text, so that c_str() shows its whole length to
    // the trace: 0x00 becomes 0x01 and 0x40 becomes 0x41.
    for (char& c : text)
        c = static_cast<char>(in.byte() | 1);
    return text;
}

// A printer on an image, made once: printing paints into it.
kelvo_dc printer() {
    // Made at the first call and kept until the process ends, so later print calls paint into the
    // same image and the handle stays valid between inputs.
    static platform::gdi::Dc* dc = platform::gdi::dc_create_image_printer({64, 48}, 50.0, 40.0);
    return reinterpret_cast<kelvo_dc>(dc);
}

} // namespace

// One call of the session's exports: a restart, the trace, errors, logical names, the
// environment, the printer box and the progress callback.
void session_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    static char text[257];
    static char context[257];
    int32_t n = 0;
    int32_t m = 0;
    // Starts as null because the exports below may get a null out pointer or may not write to it.
    // The null tests after those calls then skip the read, which runs up to the terminating zero.
    const char* value = nullptr;
    switch (in.byte() % 16) {
    // The end is followed at once by a new start, so the calls after this one meet a restarted
    // session.
    case 0: {
        Kelvo_exit(status);
        const std::string missing = dir + "missing.cfg";
        // A negative number is sign-extended before the mask, which is how bit 0x100 gets set from
        // a single byte: 0x85 becomes 0xFFFFFF85 and leaves 0x105, while 0x05 leaves 0x005. The
        // path variant names a file that file_arg never returns.
        Kelvo_init(in.byte() % 2 ? "none" : missing.c_str(), in.small() & 0x11F, status);
        break;
    }
    case 1:
        Kelvo_debug_init(nullptr, window_arg(in), in.byte() % 2 ? "fuzz" : nullptr, status);
        break;
    case 2: {
        const std::string t = text_arg(in);
        // The input goes in as the argument of %s and never as the format, so a percent sign in it
        // stays plain text and cannot ask for arguments that were not passed.
        g_sink =
            g_sink + static_cast<std::size_t>(Kelvo_debug_printf("%s:%d", t.c_str(), in.small()));
        break;
    }
    case 3:
        Kelvo_warn_level_set(in.small(), status);
        break;
    case 4:
        Kelvo_warn_level_get(maybe(in, &n), status);
        break;
    case 5:
        Kelvo_error_get(maybe(in, &n), maybe(in, &m), maybe(in, text), maybe(in, context), status);
        break;
    case 6:
        Kelvo_log_id_get_name(in.small(), maybe(in, &value), maybe(in, &n), maybe(in, &m), status);
        // The value lives until the slot changes: read it.
        if (value != nullptr)
            g_sink = g_sink + std::string(value).size();
        break;
    case 7: {
        // Values only inside the scratch folder.
        const char* key = in.byte() % 2 ? "KV_FUZZ" : nullptr;
        Kelvo_log_id_set_name(in.small(), key, in.byte() % 2 ? dir.c_str() : nullptr, in.small(),
                              in.small(), status);
        break;
    }
    case 8:
        Kelvo_log_id_inquire_name(in.small(), maybe(in, text), maybe(in, &n), maybe(in, &m),
                                  status);
        break;
    case 9:
        // KV_FUZZ is the key that case 7 sets, so a lookup that comes after it can meet an entry
        // made by this sequence.
        Kelvo_log_name_get_name(in.byte() % 2 ? "KV_FUZZ" : "KV_SYM_PTH", maybe(in, &value),
                                maybe(in, &n), maybe(in, &m), status);
        if (value != nullptr)
            g_sink = g_sink + std::string(value).size();
        break;
    case 10:
        Kelvo_log_name_remove(in.small(), status);
        break;
    case 11: {
        kelvo_window w = nullptr;
        kelvo_dc d = nullptr;
        kelvo_palette p = nullptr;
        Kelvo_environment_get(maybe(in, &w), maybe(in, &d), maybe(in, &p), status);
        break;
    }
    case 12:
        Kelvo_printer_set_info(static_cast<std::int16_t>(in.small()), {in.real(), in.real()},
                               {in.real(), in.real()}, status);
        break;
    case 13: {
        std::int16_t fit = 0;
        kelvo_point a{};
        kelvo_point b{};
        Kelvo_printer_get_info(maybe(in, &fit), maybe(in, &a), maybe(in, &b), status);
        break;
    }
    case 14:
        // The remainder keeps the sign of the number, so the first argument is -1, 0 or 1: -3 % 2
        // is -1. One function byte in four gives null in place of progress.
        Kelvo_cb_set(static_cast<std::int16_t>(in.small() % 2), in.byte() % 4 ? &progress : nullptr,
                     in.small(), 0, in.byte(), status);
        break;
    default:
        Kelvo_cb_enable(static_cast<std::int16_t>(in.small() % 2), in.byte() % 2, status);
        break;
    }
}

// One call of the drawing exports: names, state, printing, filter, bounds, snap, grid, fonts
// and the symbol cache. Files only in the scratch folder.
void drawing_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    // Shared by the name and date inquiries. Being static, both start as zeros and keep what an
    // earlier call wrote.
    static char path[256];
    static char file[256];
    int32_t n = 0;
    int32_t m = 0;
    int32_t k = 0;
    std::int16_t a = 0;
    std::int16_t b = 0;
    std::uint32_t u = 0;
    double r = 0;
    kelvo_point p{};
    kelvo_point q{};
    switch (in.byte() % 20) {
    case 0:
        Kelvo_drawing_select_name(dir.c_str(), file_arg(in), status);
        break;
    case 1:
        Kelvo_drawing_id_get(maybe(in, &n), status);
        break;
    case 2:
        Kelvo_drawing_inquire_name(maybe(in, path), maybe(in, file), status);
        break;
    case 3:
        Kelvo_drawing_change_name(dir.c_str(), file_arg(in), status);
        break;
    case 4:
        Kelvo_drawing_config(status);
        break;
    case 5:
        // The printer is made only when this choice first asks for it; a byte divisible by 4
        // passes null.
        Kelvo_drawing_print(in.byte() % 4 ? printer() : nullptr, status);
        break;
    case 6:
        Kelvo_drawing_update(status);
        break;
    case 7:
        // Set and get run as a pair, so that the getter meets the value just offered, here from
        // -128 to 127. The background and snap cases below do the same.
        Kelvo_drawing_status_set(in.small(), status);
        Kelvo_drawing_status_get(status);
        break;
    case 8:
        Kelvo_drawing_set_bg(in.small(), status);
        Kelvo_drawing_get_bg(maybe(in, &n), status);
        break;
    case 9:
        Kelvo_drawing_get_date(maybe(in, path), maybe(in, file), status);
        break;
    case 10:
        Kelvo_drawing_set_format(in.small(), in.small(), in.small(), status);
        break;
    case 11:
        Kelvo_drawing_set_filter(static_cast<std::int16_t>(in.small()),
                                 static_cast<std::int16_t>(in.small()), in.small(), in.word(),
                                 in.small(), in.small(), in.word(), status);
        break;
    case 12:
        Kelvo_drawing_get_filter(maybe(in, &a), maybe(in, &b), maybe(in, &n), maybe(in, &m),
                                 maybe(in, &k), maybe(in, &n), maybe(in, &u), status);
        break;
    case 13:
        Kelvo_drawing_get_bounds(maybe(in, &p), maybe(in, &q), status);
        break;
    case 14:
        // real() can return an infinity or a NaN when its first byte is 240 or more, so the snap
        // distance is not limited to finite numbers.
        Kelvo_drawing_set_snap(in.real(), status);
        Kelvo_drawing_get_snap(maybe(in, &r), status);
        break;
    case 15:
        switch (in.byte() % 3) {
        case 0:
            Kelvo_drawing_set_grid_color(in.small(), status);
            break;
        case 1:
            Kelvo_drawing_set_grid_type(in.small(), status);
            break;
        default:
            Kelvo_drawing_set_grid_limit(in.small(), status);
            break;
        }
        break;
    case 16:
        Kelvo_drawing_get_store_format(maybe(in, &n), status);
        break;
    case 17:
        Kelvo_inquire_elemente_bounds(maybe(in, &p), maybe(in, &q), status);
        break;
    case 18:
        // The branches use different amounts of input: saving takes one more byte than loading,
        // for its number argument.
        if (in.byte() % 2)
            Kelvo_drawing_font_load(dir.c_str(), file_arg(in), status);
        else
            Kelvo_drawing_font_save(dir.c_str(), file_arg(in), in.small(), status);
        break;
    default:
        switch (in.byte() % 3) {
        case 0:
            Kelvo_symbol_cache_init(status);
            break;
        case 1:
            Kelvo_symbol_cache_load(in.byte() % 2 ? dir.c_str() : nullptr, file_arg(in), status);
            break;
        default: {
            const std::string printed = dir + "cache.txt";
            Kelvo_symbol_cache_print(in.byte() % 2 ? printed.c_str() : nullptr, status);
            break;
        }
        }
        break;
    }
}

} // namespace velmar_fuzz::api
