// Calls of the dynamics exports.
#include "api_calls_fuzz.h"

#include <algorithm>

namespace velmar_fuzz::api {

// One call of the dynamics exports. Parameters go in as kelvo.h asks: the buffer holds the room
// of a count of at most 7 (max(2 * 7 + 1, 6) = 15 points); kinds from -2 to 13.
void dynamics_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)dir;
    static kelvo_point points[16];
    const std::int32_t kind = in.byte() % 16 - 2;
    std::int32_t count = in.byte() % 9 - 1;
    double value = in.real();
    std::int32_t word = in.small();
    switch (in.byte() % 9) {
    case 0:
        for (int i = 0; i < 2 * std::max(count, 0) + 1; ++i)
            points[i] = {in.real(), in.real()};
        Kelvo_pick_dyna_add(kind, count, maybe(in, points), status);
        break;
    case 1: {
        count = std::min<std::int32_t>(in.small(), 16);
        std::int32_t* room = maybe(in, &count);
        Kelvo_pick_dyna_inquire(kind, room, maybe(in, points), status);
        break;
    }
    case 2:
        Kelvo_pick_dyna_inquire_value(maybe(in, &value), status);
        break;
    case 3:
        Kelvo_pick_dyna_remove(kind, status);
        break;
    case 4:
        Kelvo_pick_dyna_delete(status);
        break;
    case 5:
        Kelvo_pick_dyna_update(maybe(in, &value), word, status);
        break;
    case 6:
        Kelvo_pick_dyna_set_val(maybe(in, &value), word, status);
        break;
    case 7:
        Kelvo_dyna_blink(status);
        break;
    default:
        Kelvo_dyna_blink_init(status);
        break;
    }
}

} // namespace velmar_fuzz::api
