// Elements of the basic types made through elem_new, for the tests of the type columns.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace types_test {

using namespace kelvo;

struct elem_deleter {
    void operator()(kv_element* e) const { elem_free(e); }
};
using element_ptr = std::unique_ptr<kv_element, elem_deleter>;

// An attribute record with every byte zero except those given as (id, value).
inline kv_attribs attribs_with(std::initializer_list<std::pair<int, int>> values = {}) {
    kv_attribs a{};
    for (auto [id, value] : values)
        a.bytes[id] = static_cast<std::uint8_t>(value);
    return a;
}

// elem_new with the points as the first data; count defaults to the number of points.
inline element_ptr make(int type, std::vector<kv_point> points, int count = -1, int flags = 0,
                        const kv_attribs& attribs = attribs_with()) {
    kv_element* e = nullptr;
    const auto n = static_cast<std::uint16_t>(count < 0 ? static_cast<int>(points.size()) : count);
    elem_new(&e, type, 1, 0, 0, n, static_cast<std::uint16_t>(flags),
             points.empty() ? nullptr : points.data(), nullptr, &attribs);
    return element_ptr(e);
}

// The row's own answer of prim_contains (elem_contains folds it to 1 or 0).
inline int contains_row(const kv_element* e, kv_point p) {
    return prim_ops(e->type).prim_contains(e->prim, e->attr, nullptr, p);
}

// The defining points elem_points hands out, in list order.
inline std::vector<kv_point> points_of(kv_element* e) {
    kv_list list = elem_points(e, nullptr);
    std::vector<kv_point> out;
    for (kv_list n = list; n != nullptr; n = n->next)
        out.push_back(*reinterpret_cast<const kv_point*>(list_value(n)));
    list_free(list);
    return out;
}

inline double measure(const kv_element* e, int selector, double in = 0.0, kv_point* out = nullptr) {
    return elem_measure(e, static_cast<std::int16_t>(selector), &in, out);
}

} // namespace types_test
