// Calls of the input-state exports.
#include "api_calls_fuzz.h"

namespace velmar_fuzz::api {

// One call of the input-state exports: the state's point array lives as long as the process.
void state_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)dir;
    static kelvo_point world[17];
    kelvo_state_event e{};
    e.window = window_arg(in);
    e.message = in.byte() % 2 ? 0x200u + in.byte() % 10 : 0x100u + in.byte() % 3;
    e.wparam = in.byte();
    e.lparam = in.word();
    kelvo_state_event* event = maybe(in, &e);
    int32_t n = 0;
    std::uint32_t u = 0;
    kelvo_state_coor c{};
    kelvo_point* data = nullptr;
    switch (in.byte() % 16) {
    case 0:
        Kelvo_state_create(nullptr, maybe(in, world), in.byte() % 18, status);
        break;
    case 1:
        Kelvo_state_destroy(status);
        break;
    case 2:
        Kelvo_state_init(in.small(), in.small(), nullptr, 0, status);
        break;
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
        Kelvo_state_data_get(maybe(in, &n), maybe(in, &n), maybe(in, &data), status);
        Kelvo_state_key_get(maybe(in, &n), maybe(in, &u), status);
        break;
    default:
        Kelvo_state_pick_copy(in.small(), status);
        Kelvo_state_reference_set(in.real(), in.real(), status);
        break;
    }
}

} // namespace velmar_fuzz::api
