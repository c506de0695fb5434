/*
 * Carries a box and its text size through a matrix adapted to scale evenly, and reads a name of
 * known length from an ASCII record; the two jobs share no state.
 */
#include "engine/types/chart_box.h"

#include "platform/base/text_file.h"

#include <new>
#include <string>

namespace kelvo {

kv_matrix chart_box_transform(kv_point& top_left, kv_point& bottom_right, float& size_factor,
                              const kv_matrix& m) {
    const kv_point centre{(top_left.x + bottom_right.x) * 0.5, (top_left.y + bottom_right.y) * 0.5};
    kv_matrix round{};
    geo_matrix_uniform_scaling(m, centre, round);
    geo_box_transform(top_left, bottom_right, round);
    size_factor = static_cast<float>(geo_matrix_scale_length(size_factor, round));
    return round;
}

bool chart_name_read_asc(platform::TextFile& file, std::int32_t length, kv_counted_text& name) {
    // The name keeps what it held; it is not emptied.
    if (length == 0)
        return true;
    if (!counted_text_length_ok(length) || file.get() != ' ')
        return false;
    std::string bytes;
    try {
        // A large announced length reserves at most 4096 bytes before characters actually arrive.
        bytes.reserve(static_cast<std::size_t>(length < 4096 ? length : 4096));
        for (std::int32_t i = 0; i < length; ++i) {
            const int c = file.get();
            if (c < 0)
                return false;
            bytes += static_cast<char>(c);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return counted_text_assign(name, bytes.data(), length);
}

} // namespace kelvo
