// The exported functions as a call sequence: each input is a list of calls, an index byte and
// arguments taken from the bytes that follow (integers, doubles, pointers chosen from valid
// buffers, nulls and the session's own handles), on a headless window, after a start and before
// the end. Files are written and read only in a scratch folder of the process.
#include "api_calls_fuzz.h"
#include "engine/api/session.h"
#include "engine/core/engine_globals.h"

namespace {

using namespace velmar_fuzz::api;

// The families of exports beyond drawings, views and elements, picked by one byte.
void family_call(Bytes& in, const std::string& dir, std::int32_t* status) {
    using Family = void (*)(Bytes&, const std::string&, std::int32_t*);
    // The order of this table is part of the input format: an entry put in the middle changes
    // which family stored inputs reach. Each entry must have the common signature, so that one
    // call expression serves them all.
    static constexpr Family families[] = {state_calls,    attribs_calls, values_calls,
                                          dynamics_calls, kisp_calls,    buffer_calls};
    // A byte of 8 gives 8 % 6 = 2 and runs values_calls. The family then takes its own index byte
    // from the same reader.
    families[in.byte() % std::size(families)](in, dir, status);
}

// The further exports of sessions, drawings, views and the selection, picked by one byte; 0
// changes the picked text, as the default case did before the others came.
void more_call(Bytes& in, const std::string& dir, std::int32_t* status) {
    switch (in.byte() % 5) {
    case 0:
        Kelvo_pick_change_text(in.byte() % 2 ? "AB" : nullptr, status);
        break;
    case 1:
        session_calls(in, dir, status);
        break;
    case 2:
        drawing_calls(in, dir, status);
        break;
    case 3:
        view_calls(in, dir, status);
        break;
    default:
        pick_calls(in, dir, status);
        break;
    }
}

void call(Bytes& in, const std::string& dir) {
    // Room for every count and capacity a call takes from one signed byte.
    static kelvo_point points[128];
    // Used both as input and as output, so text left by one export can be handed to a later one.
    // It starts as zeros, and lengths from one signed byte end at 127, far inside it.
    static char text[512];
    int32_t s = 0;
    // A null status comes from one byte value in eight. It also comes at the end of the input,
    // where byte() returns 0.
    int32_t* status = in.byte() % 8 == 0 ? nullptr : &s;
    const char* files[] = {"a.klv", "b.klv", "missing.klv", nullptr};
    // Read for all calls, including those without a file, so the index byte is the third byte of a
    // call whatever the call is. A call therefore uses at least three bytes while the input lasts.
    const char* file = files[in.byte() % 4];
    int32_t n = 0;
    kelvo_point p{};
    kelvo_device_point d{};
    std::uint32_t u = 0;
    // The remainders 0 to 47 have their own case and 48 goes to default: a byte of 97 gives 48 and
    // runs more_call. Changing the divisor gives stored inputs another meaning.
    switch (in.byte() % 49) {
    case 0:
        Kelvo_drawing_load(dir.c_str(), file, in.small(), status);
        break;
    case 1:
        Kelvo_drawing_select(in.small(), status);
        break;
    case 2:
        Kelvo_drawing_unload(status);
        break;
    case 3:
        Kelvo_drawing_clear(status);
        break;
    case 4:
        Kelvo_drawing_save(dir.c_str(), file, in.small(), status);
        break;
    case 5:
        Kelvo_view_form(window_arg(in), status);
        break;
    case 6:
        Kelvo_view_assign(window_arg(in), status);
        break;
    case 7:
        Kelvo_view_adapt(status);
        break;
    case 8:
        Kelvo_view_draw(status);
        break;
    case 9:
        Kelvo_view_zoom(in.real(), in.real(), in.real(), status);
        break;
    case 10: {
        // At most 5, and the loop fills exactly that many points, so an element is made from fresh
        // coordinates only. The pointer can still be null while count is positive.
        const std::int16_t count = static_cast<std::int16_t>(in.byte() % 6);
        for (int i = 0; i < count; ++i)
            points[i] = {in.real(), in.real()};
        const std::uint32_t id = in.byte();
        Kelvo_element_new(in.small(), count, maybe(in, points), 0, nullptr, maybe(in, &id), status);
        break;
    }
    case 11:
        points[0] = {in.real(), in.real()};
        points[1] = {in.real(), in.real()};
        Kelvo_pick(maybe(in, points), status);
        break;
    case 12:
        Kelvo_pick_all(in.small(), status);
        break;
    case 13:
        Kelvo_pick_clear(status);
        break;
    case 14:
        Kelvo_pick_nearest(in.small(), in.small(), in.small(), status);
        break;
    case 15:
        Kelvo_pick_translate(in.real(), in.real(), status);
        break;
    case 16:
        Kelvo_pick_rotate(in.real(), in.real(), in.real(), status);
        break;
    case 17:
        Kelvo_pick_scale(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 18:
        Kelvo_pick_copy_mirror(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 19:
        Kelvo_pick_delete(status);
        break;
    case 20:
        Kelvo_pick_undelete(status);
        break;
    case 21:
        Kelvo_pick_kill(status);
        break;
    case 22:
        // The same n may serve two out parameters at once. Its value is not read afterwards, so it
        // does not matter which write comes last.
        Kelvo_pick_first(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 23:
        Kelvo_pick_next(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 24:
        Kelvo_pick_down(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 25:
        Kelvo_pick_up(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 26: {
        // Both go in by address and are at most 127, below the 128 points and the 512 characters
        // behind them, so a positive room tells no more than there is. Negative values reach the
        // export too.
        int32_t room = in.small();
        int32_t second = in.small();
        Kelvo_pick_inquire_element(maybe(in, &n), maybe(in, &room), maybe(in, points),
                                   maybe(in, &second), maybe(in, text), maybe(in, &u),
                                   maybe(in, &u), status);
        break;
    }
    case 27:
        Kelvo_pick_set_name(in.byte() % 2 ? "name" : nullptr, status);
        break;
    case 28:
        Kelvo_pick_get_name(maybe(in, text), in.small(), maybe(in, &n), status);
        break;
    case 29:
        Kelvo_pick_set_assoz(in.word(), in.small(), maybe(in, text), in.small(), status);
        break;
    case 30: {
        const void* bytes = nullptr;
        Kelvo_pick_get_assoz(in.small(), maybe(in, &n), maybe(in, &bytes), maybe(in, &n), status);
        break;
    }
    case 31:
        Kelvo_pick_store(maybe(in, &n), status);
        break;
    case 32:
        Kelvo_pick_restore(in.small(), status);
        break;
    case 33:
        Kelvo_pick_set(in.small(), in.small(), in.word(), status);
        break;
    case 34:
        Kelvo_drawing_set_bounds(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 35:
        Kelvo_drawing_set_info(maybe(in, text), in.small(), status);
        break;
    case 36:
        Kelvo_drawing_get_info(maybe(in, text), in.small(), maybe(in, &n), status);
        break;
    case 37:
        Kelvo_drawing_set_grid(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 38:
        Kelvo_view_grid(in.small(), status);
        break;
    case 39:
        Kelvo_world_to_view(in.real(), in.real(), maybe(in, &d), status);
        break;
    case 40:
        Kelvo_view_to_world(in.small(), in.small(), maybe(in, &p), status);
        break;
    case 41:
        Kelvo_drawing_pick_copy(in.small(), in.real(), in.real(), in.real(), in.real(), 0, status);
        break;
    case 42:
        Kelvo_pick_align(in.small(), status);
        break;
    case 43:
        Kelvo_pick_inquire_intersects(in.small(), maybe(in, points), maybe(in, &n), status);
        break;
    case 44:
        // The last number runs from -2 to 2, as the remainder keeps the sign: -4 % 3 is -1.
        Kelvo_drawing_part_save(dir.c_str(), file, in.real(), in.real(), in.small() % 3, status);
        break;
    case 45:
        Kelvo_drawing_part_load(dir.c_str(), file, in.real(), in.real(), 0, status);
        break;
    case 46:
        Kelvo_hl_width_set(static_cast<std::int16_t>(in.small()), status);
        break;
    // Case 47 and default share the rest of the exports; each spends one more byte to choose a
    // group before that group reads its own index.
    case 47:
        family_call(in, dir, status);
        break;
    default:
        more_call(in, dir, status);
        break;
    }
}

} // namespace

// One input is one whole session: reset, start, calls, end. The world comes first because the
// scratch folder, the application and the windows must exist before a call uses them; it is built
// at the first input and then reused.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    // The slash is needed because file names are appended directly, as in dir + "missing.cfg".
    const std::string dir = w.scratch.dir() + "/";
    Bytes in(data, size);
    // Both resets come before the start, so that a session does not begin with what the previous
    // input left behind and the same bytes can be replayed.
    kelvo::session_reset();
    kelvo::engine_globals_reset();
    // The first byte of the input goes here, not to a call. The mask lets two bits through, so it
    // adds 0, 2, 4 or 6 to the window flag: 0xFF adds 6.
    Kelvo_init("none", KELVO_INIT_WINDOW | (in.byte() & 0x006), nullptr);
    int calls = 0;
    // The limit keeps a long input from running too long; exactly 200 calls are possible. If the
    // bytes run out inside a call, its remaining arguments are read as zeros, which maybe() turns
    // into null pointers.
    while (!in.empty() && calls++ < 200)
        call(in, dir);
    Kelvo_exit(nullptr);
    kelvo::engine_globals_reset();
    // libFuzzer takes 0 as the normal result, which lets the input be added to the corpus.
    return 0;
}
