// Calls of the input-state exports.
#include "api_calls_fuzz.h"

#include <algorithm>

namespace velmar_fuzz::api {

namespace {

// The state's point array, as long as the process: room for the largest maximum the calls pass
// plus the one point more the machine may write.
constexpr int kMaximum = 17;
kelvo_point g_world[kMaximum + 1];
// What the reads of the reported points add up to, so that they are not left out.
volatile double g_sink = 0;

// A callback of one reason, as a host writes it: it reads what the machine reports through the
// inquiring exports (the figure's points, the pointer, the last event) and answers the bit of
// its reason in the user value.
template <int Reason>
int noticed(std::uintptr_t zero, std::uintptr_t user, std::uintptr_t reserved) {
    (void)zero;
    (void)reserved;
    int32_t points = 0;
    kelvo_point* data = nullptr;
    Kelvo_state_data_get(nullptr, &points, &data, nullptr);
    for (int i = 0; data != nullptr && i < std::min(points, kMaximum + 1); ++i)
        g_sink = g_sink + data[i].x + data[i].y;
    kelvo_state_coor coor{};
    Kelvo_state_coor_get(&coor, nullptr);
    kelvo_state_event last{};
    Kelvo_state_event_get(&last, nullptr);
    int32_t kind = 0;
    Kelvo_state_type_get(&kind, nullptr);
    return static_cast<int>(user >> Reason & 1u);
}

constexpr kelvo_state_callback kNoticed[9] = {&noticed<0>, &noticed<1>, &noticed<2>,
                                              &noticed<3>, &noticed<4>, &noticed<5>,
                                              &noticed<6>, &noticed<7>, &noticed<8>};

// A window event: a message the machine reads, a key byte, a point inside the window now and
// then, else any packed point.
kelvo_state_event event_from(Bytes& in) {
    kelvo_state_event e{};
    e.window = window_arg(in);
    e.message = in.byte() % 2 ? 0x200u + in.byte() % 10 : 0x100u + in.byte() % 3;
    e.wparam = in.byte();
    if (in.byte() % 2) {
        e.x = in.byte() % 64;
        e.y = in.byte() % 48;
        e.lparam = static_cast<std::int32_t>(static_cast<std::uint32_t>(e.y) << 16 |
                                             static_cast<std::uint32_t>(e.x));
    } else {
        e.lparam = in.word();
    }
    e.time = in.byte();
    return e;
}

} // namespace

// One call of the input-state exports.
void state_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)dir;
    kelvo_state_event e = event_from(in);
    kelvo_state_event* event = maybe(in, &e);
    int32_t n = 0;
    int32_t m = 0;
    std::uint32_t u = 0;
    kelvo_state_coor c{};
    kelvo_point* data = nullptr;
    switch (in.byte() % 27) {
    case 0:
        Kelvo_state_create(nullptr, maybe(in, g_world), in.byte() % (kMaximum + 1), status);
        break;
    case 1:
        Kelvo_state_destroy(status);
        break;
    case 2: {
        // Callbacks in the slots whose bit is set; the user value chooses their answers.
        kelvo_state_callback callbacks[9] = {};
        const std::uint32_t slots = static_cast<std::uint32_t>(in.byte()) << 1 | in.byte() % 2;
        for (int i = 0; i < 9; ++i)
            if ((slots >> i & 1u) != 0)
                callbacks[i] = kNoticed[i];
        const std::uintptr_t user = in.word();
        Kelvo_state_init(in.small(), in.small(), maybe(in, callbacks), user, status);
        break;
    }
    case 3:
        Kelvo_state_btn_down(event, status);
        break;
    case 4:
        Kelvo_state_btn_up(event, status);
        break;
    case 5:
        Kelvo_state_motion(event, status);
        break;
    case 6:
        Kelvo_state_key_down(event, status);
        break;
    case 7:
        Kelvo_state_next(event, status);
        break;
    case 8:
        Kelvo_state_end(event, status);
        break;
    case 9:
        Kelvo_state_exit(event, status);
        break;
    case 10:
        Kelvo_state_configure(event, status);
        break;
    case 11:
        Kelvo_state_flag_set(in.small() + 50, in.byte() % 2, status);
        break;
    case 12:
        Kelvo_state_coor_mode_set(in.word(), status);
        Kelvo_state_coor_get(maybe(in, &c), status);
        break;
    case 13:
        Kelvo_state_confine_set_box(in.real(), in.real(), in.real(), in.real(), status);
        Kelvo_state_sizer_set_box(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 14:
        Kelvo_state_data_get(maybe(in, &n), maybe(in, &m), maybe(in, &data), status);
        // The array handed back is the caller's own; read the points it reports.
        for (int i = 0; data != nullptr && i < std::min(m, kMaximum + 1); ++i)
            g_sink = g_sink + data[i].x + data[i].y;
        Kelvo_state_key_get(maybe(in, &n), maybe(in, &u), status);
        break;
    case 15:
        Kelvo_state_pick_copy(in.small(), status);
        Kelvo_state_reference_set(in.real(), in.real(), status);
        break;
    case 16:
        switch (in.byte() % 3) {
        case 0:
            Kelvo_state_key_up(event, status);
            break;
        case 1:
            Kelvo_state_enter(event, status);
            break;
        default:
            Kelvo_state_leave(event, status);
            break;
        }
        break;
    case 17:
        Kelvo_state_expose(event, status);
        break;
    case 18:
        Kelvo_state_draw(status);
        break;
    case 19:
        Kelvo_state_undraw(status);
        break;
    case 20:
        Kelvo_state_key_return_set(in.small(), in.word(), status);
        break;
    case 21:
        Kelvo_state_last_coor_get(maybe(in, &c), status);
        Kelvo_state_coor_mode_get(maybe(in, &u), status);
        break;
    case 22:
        Kelvo_state_type_get(maybe(in, &n), status);
        Kelvo_state_flag_get(in.byte() % 2 ? in.small() + 50 : in.small(), maybe(in, &m), status);
        break;
    case 23:
        Kelvo_state_cursor_set(in.small(), status);
        Kelvo_state_cursor_get(maybe(in, &n), status);
        break;
    case 24:
        Kelvo_state_angle_set(in.byte() % 2 ? in.small() * 15 : in.word(), status);
        break;
    case 25: {
        std::int32_t layer = 0;
        std::int32_t group = 0;
        std::uint32_t id = 0;
        Kelvo_state_inquire_element(maybe(in, &n), maybe(in, &id), maybe(in, &u), maybe(in, &layer),
                                    maybe(in, &group), maybe(in, &m), maybe(in, &n), maybe(in, &m),
                                    status);
        Kelvo_state_event_get(maybe(in, &e), status);
        break;
    }
    default:
        Kelvo_state_clean_up(status);
        break;
    }
}

} // namespace velmar_fuzz::api
