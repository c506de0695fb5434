// Scale elements made through elem_new from the ten creation points, for the scale tests.
#pragma once

#include "type_test_support.h"

#include "engine/types/scale.h"

#include <string>
#include <vector>

namespace scale_test {

using namespace types_test;

// Turns a set of named scale parameters into an element for the tests. The defaults describe a
// valid straight scale from 0 to 100, so a test changes just the values it is about. make_scale
// packs them into the ten points that elem_new expects, and the two readers below look into the
// resulting record and display data.
struct scale_spec {
    int type = 0;
    kv_point p0{0.0, 0.0};
    kv_point p1{100.0, 0.0};
    kv_point p2{0.0, 0.0};
    double side = 0.0;
    double grid = 0.0;
    double subdivisions = 10.0;
    double width = 3.0;
    double decimals = 0.0;
    double factor = 1.0;
    double first = 0.0;
    double last = 100.0;
    double step = 10.0;
    std::string title;
    int text_size = 10; // tenths: h = 1 at factor 1
    int line_color = 9;
    int text_color = 12;
    int line_width = 1;
};

inline kv_attribs scale_attribs(const scale_spec& s) {
    return attribs_with({{KV_LINE_WIDTH, s.line_width},
                         {KV_LINE_COLOR, s.line_color},
                         {KV_GRID_COLOR, 3},
                         {KV_TEXT_COLOR, s.text_color},
                         {KV_TEXT_SIZE, s.text_size},
                         {KV_TEXT_FONT, 0},
                         {KV_TEXT_TYPE, 0}});
}

inline element_ptr make_scale(const scale_spec& s) {
    // Pairs share a point: slots 3 and 4 stay zero, and slot 8 takes the last value before the
    // first.
    const kv_point q[10] = {s.p0,
                            s.p1,
                            s.p2,
                            {0.0, 0.0},
                            {0.0, 0.0},
                            {s.side, s.grid},
                            {s.subdivisions, s.width},
                            {s.decimals, s.factor},
                            {s.last, s.first},
                            {s.step, 0.0}};
    const kv_attribs a = scale_attribs(s);
    kv_element* e = nullptr;
    // The scale type travels where other elements pass their point count.
    elem_new(&e, KV_SCALE, 1, 0, 0, static_cast<std::uint16_t>(s.type),
             static_cast<std::uint16_t>(s.title.size()), q, s.title.c_str(), &a);
    // Null when creation was refused.
    return element_ptr(e);
}

// The reference points into the element, so it must not outlive it.
inline const kv_scale_prim& record(const kv_element* e) {
    return *static_cast<const kv_scale_prim*>(e->prim);
}

// Copies the texts, so the result stays usable after the element is gone.
inline std::vector<std::string> texts(const kv_element* e) {
    std::vector<std::string> out;
    for (std::string_view t : scale_drawable_texts(e->disp))
        out.emplace_back(t);
    return out;
}

} // namespace scale_test
