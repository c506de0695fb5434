// Charts and curves elements made through elem_new in a temporary folder, for the chart tests.
#pragma once

#include "temp_dir.h"
#include "type_test_support.h"

#include "engine/core/attribs_set.h"
#include "engine/core/elem_names.h"
#include "engine/core/engine_globals.h"
#include "engine/types/curves.h"
#include "engine/types/graf.h"

#include <string>
#include <vector>

namespace chart_test {

using namespace types_test;

// Text size 1.0, line colour 3, fill colour 4, text colour 7.
inline kv_attribs chart_attribs() {
    // Text size is stored in tenths, so 10 stands for 1.0.
    kv_attribs a = attribs_with({{KV_LINE_TYPE, 1},
                                 {KV_LINE_WIDTH, 0},
                                 {KV_LINE_COLOR, 3},
                                 {KV_MARKER_TYPE, 1},
                                 {KV_MARKER_COLOR, 5},
                                 {KV_FILL_STYLE, 1},
                                 {KV_FILL_COLOR, 4},
                                 {KV_TEXT_SIZE, 10},
                                 {KV_TEXT_COLOR, 7},
                                 {KV_TEXT_FONT, 0}});
    return a;
}

// The box runs from the top left p0 to the bottom right p1, with y growing upwards. Curves and
// points are doubles because they travel in the parameter array, which also lets a test pass
// counts that creation must refuse, such as -1 or 40000.
struct chart_spec {
    int kind = 2;
    double curves = 2;
    double points = 10;
    double max_x = 10.0;
    double size_factor = 1.0;
    double min_val = 0.0;
    double max_val = 100.0;
    kv_point p0{0.0, 100.0};
    kv_point p1{200.0, 0.0};
};

inline element_ptr make_chart(const std::string& name, const chart_spec& s = {},
                              const kv_attribs& a = chart_attribs()) {
    // The order is fixed by the element's parameter list: the two corners, the two counts, the x
    // maximum, the size factor and the value range.
    const double v[10] = {s.p0.x,   s.p0.y,  s.p1.x,        s.p1.y,    s.curves,
                          s.points, s.max_x, s.size_factor, s.min_val, s.max_val};
    // Starts as null, so a refused creation gives an empty element_ptr, which the failure tests
    // compare with nullptr.
    kv_element* e = nullptr;
    elem_new(&e, KV_GRAF, 1, 0, 0, static_cast<std::uint16_t>(s.kind),
             static_cast<std::uint16_t>(name.size()), v, name.c_str(), &a);
    return element_ptr(e);
}

// Casts without looking at the type, so e must be a chart; the reference lives no longer than the
// element.
inline const kv_graf_prim& graf(const kv_element* e) {
    return *static_cast<const kv_graf_prim*>(e->prim);
}

// The names of a list's elements in order ("" for an unnamed one), with their types.
inline std::vector<std::string> names(kv_list list) {
    std::vector<std::string> out;
    for (kv_list n = list; n != nullptr; n = n->next) {
        // List nodes carry element pointers as integers, hence the cast back.
        const auto* e = reinterpret_cast<const kv_element*>(list_value(n));
        // An entry reads like "8:header", or "8:" without a name. The name's length comes from the
        // element, not from a terminator.
        out.push_back(
            std::to_string(e->type) + ":" +
            (elem_name(e) != nullptr ? std::string(elem_name(e), e->name_length) : std::string()));
    }
    return out;
}

// The result still belongs to the list and is null when the name is not found.
inline kv_element* find(kv_list list, const char* name) {
    return elem_list_find_path_name(list, name);
}

// A curves element of one x item and `curves` curve items of the kind over the data file.
struct curves_spec {
    std::string file;
    int kind = 2;
    // Does not count the x item, so the element gets curves + 1 items.
    int curves = 1;
    kv_point p0{0.0, 100.0};
    kv_point p1{100.0, 0.0};
    double size_factor = 1.0;
    double planes = 0.0;
    int x_span = 10;
    int rows = 10;
    int first_row = 0;
    int x_texts = 0; // x labels: count, width and interval
    int x_width = 0;
    int x_interval = 1;
    int texts = 0; // value texts of every curve: count, width and interval
    int text_width = 0;
    int interval = 1;
    int step = 1;
    int per = -1; // -1: the x span
    double min_x = 0.0;
    double max_x = 10.0;
    double min_val = 0.0;
    double max_val = 100.0;
};

// Builds ten leading values, then twelve for the x item and twelve for each curve: eight settings
// and a window of four. The defaults give 10 + 12 + 12 = 34 values. The item count passed to
// elem_new has to agree with this length.
inline std::vector<double> curves_parameters(const curves_spec& s) {
    std::vector<double> v = {s.p0.x,
                             s.p0.y,
                             s.p1.x,
                             s.p1.y,
                             s.size_factor,
                             s.planes,
                             static_cast<double>(s.x_span),
                             static_cast<double>(s.rows),
                             static_cast<double>(s.first_row),
                             static_cast<double>(s.first_row + s.rows)};
    // A window is given as top left and bottom right corner, so the maximum value precedes the
    // minimum.
    const auto window = [&](std::vector<double>& out) {
        out.insert(out.end(), {s.min_x, s.max_val, s.max_x, s.min_val});
    };
    // The x item always has kind 128; s.kind applies to the curves only.
    v.insert(v.end(), {128, static_cast<double>(s.x_texts), static_cast<double>(s.x_width), 0,
                       static_cast<double>(s.x_texts), 0, static_cast<double>(s.x_interval), 0});
    window(v);
    for (int k = 1; k <= s.curves; ++k) {
        v.insert(v.end(), {static_cast<double>(s.kind), static_cast<double>(s.texts),
                           static_cast<double>(s.text_width),
                           static_cast<double>(s.per < 0 ? s.x_span : s.per),
                           static_cast<double>(s.texts), static_cast<double>(s.rows),
                           static_cast<double>(s.interval), static_cast<double>(s.step)});
        window(v);
    }
    return v;
}

// Entry k: fill colour 10 + k, line colour 20 + k, text size 1.0.
inline element_ptr make_curves(const curves_spec& s, int entries = -1) {
    kv_attribs a = chart_attribs();
    // The attributes keep a pointer to this local buffer, so neither a nor its copies may be used
    // after the function returns.
    char unit[8] = "";
    a.curves_unit = unit;
    // By default there is one entry per item, including the x item; another count makes the two
    // disagree on purpose.
    attribs_curves_n_set(&a, entries < 0 ? s.curves + 1 : entries);
    const std::vector<double> v = curves_parameters(s);
    kv_element* e = nullptr;
    elem_new(&e, KV_CURVES, 1, 0, 0, static_cast<std::uint16_t>(s.curves + 1),
             static_cast<std::uint16_t>(s.file.size()), v.data(), s.file.c_str(), &a);
    // Entry 0 belongs to the x item, and curve 1 gets fill colour 11 and line colour 21. A refused
    // creation leaves e null and skips the loop.
    for (int k = 0; e != nullptr && k <= s.curves; ++k) {
        // Each entry starts from the common attributes, so the previous entry's colours and index
        // are not carried over.
        kv_attribs c = a;
        c.bytes[KV_FILL_COLOR] = static_cast<std::uint8_t>(10 + k);
        c.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(20 + k);
        attribs_curves_index_set(&c, k);
        elem_attr_set(e, &c);
    }
    return element_ptr(e);
}

// Reads the display part without a check, so it has to exist already.
inline const kv_curves_disp& display(const kv_element* e) {
    return *static_cast<const kv_curves_disp*>(e->disp);
}

} // namespace chart_test
