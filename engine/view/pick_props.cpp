// The contents of the first picked element.
#include "engine/view/pick_props.h"

#include "engine/core/element.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick_internal.h"

#include <algorithm>

namespace kelvo {

int pick_inquire_element(const kv_drawing* drawing, int* type, std::uint32_t* id,
                         std::uint32_t* mask, int* count, int* second_count, kv_point* points,
                         int capacity, char* characters) {
    if (drawing == nullptr)
        return 1;
    std::int16_t t = -1;
    std::uint32_t i = 0;
    std::uint32_t m = 0;
    std::uint16_t first = 0;
    std::uint16_t second = 0;
    int answer = 0;
    if (characters != nullptr)
        characters[0] = '\0';
    const kv_element* element = pick_first_element(drawing);
    if (element != nullptr) {
        // The counts first: the data is copied only when the buffer has room for it.
        answer = elem_get(element, &t, &i, &m, &first, &second, nullptr, nullptr);
        const int room = std::max(first + 3, 4);
        if (answer == 0 || points == nullptr || characters == nullptr || capacity < room)
            answer = 0;
        else
            answer = elem_get(element, &t, &i, &m, &first, &second, points, characters);
    }
    if (type != nullptr)
        *type = t;
    if (id != nullptr)
        *id = i;
    if (mask != nullptr)
        *mask = m;
    if (count != nullptr)
        *count = first;
    if (second_count != nullptr)
        *second_count = second;
    return answer;
}

int pick_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second) {
    if (drawing == nullptr)
        return 1;
    kv_rect box{};
    if (elem_list_bounds(drawing->pick_set, drawing->view, &box) == 0)
        return KV_PROPS_NO_BOUNDS;
    kv_point a{box.xmin, box.ymin};
    kv_point b{box.xmax, box.ymax};
    drawing_normalize_box(drawing, a, b);
    if (first != nullptr)
        *first = a;
    if (second != nullptr)
        *second = b;
    return 0;
}

} // namespace kelvo
