// Diagram elements for the tests: the parameter blocks of gantt and trend diagrams, made through
// elem_new with attribute entries, and access to their planes and curves.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/types/elem_diagram.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace diagram_test {

using namespace kelvo;

using parameters = std::array<double, 14>;

// A gantt diagram over the box (x0, y0)-(x1, y1): times start..end, rows first..last.
inline parameters gantt_block(kv_rect box, int planes, int start, int end, int first, int last,
                              int flags = 0) {
    return {box.xmin,      box.ymax,
            box.xmax,      box.ymin,
            1.0,           double(planes),
            1.0,           double(flags),
            double(start), double(first),
            double(end),   double(last),
            0.0,           0.0};
}

// A trend diagram: scroll directions and fraction, curve flags, capacity, grid columns and rows.
inline parameters trend_block(kv_rect box, int planes, int capacity, int dirs = 0,
                              double fraction = 0.25, int curve_flags = 1, int flags = 0) {
    return {box.xmin,
            box.ymax,
            box.xmax,
            box.ymin,
            1.0,
            double(planes),
            2.0,
            double(flags),
            double(dirs),
            fraction,
            double(curve_flags),
            double(capacity),
            2.0,
            2.0};
}

// Attribute entries: `entries` of them, each from the same record (fill colour as given).
inline kv_attribs entry_record(int entries, int fill_color = 3, int line_color = 2) {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(line_color);
    a.bytes[KV_FILL_STYLE] = 1;
    a.bytes[KV_FILL_COLOR] = static_cast<std::uint8_t>(fill_color);
    a.bytes[KV_MARKER_COLOR] = 1;
    a.bytes[KV_TEXT_COLOR] = 1;
    a.bytes[KV_TEXT_SIZE] = 20;
    a.bytes[KV_TEXT_FONT] = 1;
    a.bytes[KV_TEXT_TYPE] = 1;
    a.bytes[26] = static_cast<std::uint8_t>(entries);
    return a;
}

inline kv_element* diagram_new(const parameters& p, const std::string& name = "",
                               const kv_attribs& a = entry_record(0)) {
    kv_element* e = nullptr;
    elem_new(&e, KV_DIAGRAM, 1, 0, 0, 0, static_cast<std::uint16_t>(name.size()), p.data(),
             name.empty() ? nullptr : name.c_str(), &a);
    return e;
}

inline kv_element* plane_of(const kv_element* diagram, int j) {
    kv_list planes = nullptr;
    elem_get_sublist(diagram, &planes, 0, 0);
    const std::string name = "p" + std::to_string(j);
    for (; planes != nullptr; planes = list_next(planes)) {
        auto* e = reinterpret_cast<kv_element*>(list_value(planes));
        if (elem_name_equals(e, name.data(), static_cast<int>(name.size())) != 0)
            return e;
    }
    return nullptr;
}

inline std::vector<kv_element*> contents_of(const kv_element* container) {
    kv_list list = nullptr;
    elem_get_sublist(container, &list, 0, 0);
    std::vector<kv_element*> out;
    for (; list != nullptr; list = list_next(list))
        out.push_back(reinterpret_cast<kv_element*>(list_value(list)));
    return out;
}

// The (x, y, marker) triples of a trend plane, in data coordinates.
inline std::vector<double> trend_values(kv_element* diagram, int plane, int capacity = 1000) {
    std::vector<double> values(3 * static_cast<std::size_t>(capacity));
    int count = -1;
    elem_diagram_get_data(diagram, plane, capacity, &count, values.data(), 0);
    values.resize(3 * static_cast<std::size_t>(std::max(count, 0)));
    return values;
}

} // namespace diagram_test
