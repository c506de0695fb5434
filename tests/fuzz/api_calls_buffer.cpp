// Calls of the buffer, level, pick-point and snap-point exports.
#include "api_calls_fuzz.h"

namespace velmar_fuzz::api {

namespace {

// Room for more snap points than a drawing holds, so that counts beyond 255 reach the export.
constexpr int kRoom = 320;

// A count that is mostly small, now and then negative or beyond the snap points' byte count.
std::int32_t count_arg(Bytes& in) {
    // The first byte picks the range: a multiple of 4 gives -128 to 127, remainder 1 gives 45 to
    // 300, and the other two remainders give 0 to 7. The remainder by 276 changes nothing, as a
    // byte ends at 255, so the largest count is 45 + 255 = 300 and stays below kRoom.
    const std::uint8_t kind = in.byte();
    if (kind % 4 == 0)
        return in.small();
    if (kind % 4 == 1)
        return 45 + in.byte() % (kRoom - 44);
    return in.byte() % 8;
}

} // namespace

// One call: arguments are read into locals first, so that they come from the bytes in one order.
void buffer_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    // Static, so points set by one call are still there in the next, and entries not yet written
    // are zero. A count above the number of points filled in this call therefore reads older but
    // initialised coordinates. As counts end at 300, the 320 entries cover the largest one.
    static kelvo_point points[kRoom];
    const char* files[] = {"a.klv", "b.klv", "level.klv", nullptr};
    switch (in.byte() % 26) {
    case 0:
        Kelvo_buffer_clear(status);
        break;
    case 1:
        Kelvo_buffer_copy(status);
        break;
    case 2:
        Kelvo_buffer_swap(status);
        break;
    case 3:
        Kelvo_buffer_paste(status);
        break;
    case 4:
        Kelvo_buffer_pop(status);
        break;
    case 5:
        Kelvo_buffer_push(status);
        break;
    case 6:
        Kelvo_buffer_top(status);
        break;
    case 7: {
        // The id byte is used up even when the next byte turns its pointer to null, so the bytes
        // that follow keep their place. Bytes 7 and 8, for example, give id 7 but a null pointer,
        // as 8 % 4 is 0.
        const std::uint32_t id = in.byte();
        const std::uint32_t* id_arg = maybe(in, &id);
        const std::int32_t count = count_arg(in);
        // Four points are refreshed whatever count says: a count of 300 takes the other 296 from
        // earlier calls, a count of 2 leaves two of the new ones unused. A braced pair is
        // evaluated left to right, so x is taken from the bytes before y.
        for (int i = 0; i < 4; ++i)
            points[i] = {in.real(), in.real()};
        Kelvo_pick_create_level(id_arg, count, maybe(in, points), status);
        break;
    }
    case 8:
        Kelvo_pick_dissolve_level(status);
        break;
    case 9:
        Kelvo_pick_move_level(status);
        break;
    case 10: {
        const char* file = files[in.byte() % 4];
        const std::int32_t format = in.small();
        Kelvo_pick_save_level(in.byte() % 4 == 0 ? nullptr : dir.c_str(), file, format, status);
        break;
    }
    case 11: {
        const double x = in.real();
        const double y = in.real();
        Kelvo_pick_point(x, y, status);
        break;
    }
    case 12:
        points[0] = {in.real(), in.real()};
        points[1] = {in.real(), in.real()};
        Kelvo_pick_points(maybe(in, points), status);
        break;
    case 13:
        Kelvo_pick_points_clear(status);
        break;
    case 14: {
        const double dx = in.real();
        const double dy = in.real();
        Kelvo_pick_points_move(dx, dy, status);
        break;
    }
    case 15: {
        const double x = in.real();
        const double y = in.real();
        Kelvo_pick_points_set(x, y, status);
        break;
    }
    case 16: {
        const double x = in.real();
        const double y = in.real();
        const std::int32_t index = in.small();
        const std::int32_t mode = in.small();
        Kelvo_pick_points_set_ex(x, y, index, mode, status);
        break;
    }
    case 17: {
        // One signed byte gives at most 127, well within the 320 entries behind out. The capacity
        // can also be negative, or positive while out is null.
        const std::int32_t capacity = in.small();
        kelvo_point* out = maybe(in, points);
        std::int32_t n = 0;
        Kelvo_pick_points_get(out, capacity, maybe(in, &n), status);
        break;
    }
    case 18: {
        const double x = in.real();
        const double y = in.real();
        const std::int32_t index = in.small();
        Kelvo_pick_point_insert(x, y, maybe(in, &index), status);
        break;
    }
    case 19: {
        const kelvo_point p{in.real(), in.real()};
        std::int32_t index = in.small();
        const kelvo_point* point = maybe(in, &p);
        Kelvo_pick_point_remove(point, maybe(in, &index), status);
        break;
    }
    case 20: {
        kelvo_point p{in.real(), in.real()};
        std::int32_t index = 0;
        std::int32_t flag = 0;
        kelvo_point* point = maybe(in, &p);
        std::int32_t* index_arg = maybe(in, &index);
        Kelvo_pick_get_point_index(point, index_arg, maybe(in, &flag), status);
        break;
    }
    case 21: {
        kelvo_device_point d{in.small(), in.small()};
        kelvo_point w{};
        kelvo_device_point* device = maybe(in, &d);
        Kelvo_pick_next_point(device, maybe(in, &w), status);
        break;
    }
    case 22: {
        const std::int32_t count = count_arg(in);
        for (int i = 0; i < 4; ++i)
            points[i] = {in.real(), in.real()};
        Kelvo_snappoints_set(count, maybe(in, points), status);
        break;
    }
    case 23: {
        // The count goes in through its pointer, and its upper end of 300 still fits the 320
        // points handed over with it.
        std::int32_t n = count_arg(in);
        std::int32_t* count = maybe(in, &n);
        Kelvo_snappoints_get(count, maybe(in, points), status);
        break;
    }
    case 24:
        Kelvo_snappoints_remove(status);
        break;
    default:
        Kelvo_snappoints_display(status);
        break;
    }
}

} // namespace velmar_fuzz::api
