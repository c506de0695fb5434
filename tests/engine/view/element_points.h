// The defining points of an element as elem_get hands them out (counts first, then the points).
#pragma once

#include "engine/core/element.h"

#include <cstdint>
#include <vector>

namespace view_test {

inline std::vector<kelvo::kv_point> points_of(kelvo::kv_element* e) {
    std::uint16_t count = 0;
    kelvo::elem_get(e, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    std::vector<kelvo::kv_point> out(count + 4u);
    char text[512]{};
    kelvo::elem_get(e, nullptr, nullptr, nullptr, &count, nullptr, out.data(), text);
    out.resize(count);
    return out;
}

} // namespace view_test
