// Support of the selection and view tests: test container columns at KV_SYMBOL (levels) and
// KV_PICTURE installed over the built-in tables, element makers on the real basic types, the
// fixture drawing, and a view on a headless window with pixel probes.
#pragma once

#include "../core/device/device_test.h"
#include "../core/klv_test_columns.h"
#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/elem_names.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace view_test {

using namespace kelvo;
namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

// ---- Test container columns --------------------------------------------------------------------
// A container owns a list of elements; its geometry is that of its contents, and it paints them
// in the view's draw mode.

struct box_part {
    kv_list elements = nullptr;
};

struct box_disp {
    const box_part* part;
};

inline const box_part* part(const void* p) {
    return static_cast<const box_part*>(p);
}

inline void box_alloc(void** out) {
    *out = new box_part{};
}
inline void box_new(void** out, void*, std::uint16_t, std::uint16_t, const void*, const void*) {
    *out = new box_part{};
}
inline void box_free(void* p) {
    elem_list_free(static_cast<box_part*>(p)->elements);
    delete static_cast<box_part*>(p);
}
inline int box_copy(void* d, const void* s) {
    static_cast<box_part*>(d)->elements = elem_list_copy(part(s)->elements, 1);
    return 1;
}
inline int box_bounds(const void* p, const void*, kv_view* view, kv_rect* out) {
    if (elem_list_bounds(part(p)->elements, view, out) != 0)
        return 1;
    *out = KV_RECT_EMPTY;
    return 0;
}
inline double box_distance(const void* p, const void*, kv_view* view, const kv_point& q,
                           int only_shown) {
    return elem_list_distance(part(p)->elements, view, q, only_shown);
}
inline int box_contains(const void* p, const void*, kv_view* view, const kv_point& q) {
    return elem_list_contains(part(p)->elements, view, q);
}
inline void box_translate(void* p, double dx, double dy) {
    elem_list_translate(static_cast<box_part*>(p)->elements, dx, dy);
}
inline void box_transform(void* p, const kv_matrix& m) {
    elem_list_transform(static_cast<box_part*>(p)->elements, m);
}
inline int box_config(void*, void*) {
    return 1;
}
inline int box_sublist_set(void* p, void*, kv_list list) {
    static_cast<box_part*>(p)->elements = list;
    return 1;
}
inline kv_list box_sublist_get(const void* p) {
    return part(p)->elements;
}
inline void box_disp_new(void** out, const void* p) {
    *out = new box_disp{part(p)};
}
inline void box_disp_free(void* d) {
    delete static_cast<box_disp*>(d);
}
inline int box_update(void* d, const void*, const void*, kv_view* view) {
    elem_list_update(static_cast<box_disp*>(d)->part->elements, view);
    return 1;
}
inline void box_style(void* d, const void*, kv_view* view) {
    elem_list_style(static_cast<box_disp*>(d)->part->elements, view);
}
inline void box_draw(void* d, kv_view* view) {
    elem_list_draw_mode(static_cast<box_disp*>(d)->part->elements, view, dev_draw_mode_get(view));
}

inline constexpr kv_prim_entries box_entries = {
    .prim_alloc = &box_alloc,
    .prim_new = &box_new,
    .prim_free = &box_free,
    .prim_copy = &box_copy,
    .prim_bounds = &box_bounds,
    .prim_distance = &box_distance,
    .prim_contains = &box_contains,
    .prim_translate = &box_translate,
    .prim_transform = &box_transform,
    .prim_config = &box_config,
    .prim_sublist_set = &box_sublist_set,
    .prim_sublist_get = &box_sublist_get,
    .prim_drawable_new = &box_disp_new,
    .prim_drawable_free = &box_disp_free,
    .prim_drawable_update = &box_update,
    .prim_drawable_style = &box_style,
    .prim_draw = &box_draw,
};

// The container's attribute part (a symbol code) is that of the drawing-file test columns.
using klv_test::box_attr;
using klv_test::box_attr_alloc;
using klv_test::box_attr_copy;
using klv_test::box_attr_free;
using klv_test::box_attr_get;
using klv_test::box_attr_new;
using klv_test::box_attr_set;

inline constexpr kv_attr_entries box_attr_entries = {
    .attr_alloc = &box_attr_alloc,
    .attr_new = &box_attr_new,
    .attr_get = &box_attr_get,
    .attr_set = &box_attr_set,
    .attr_free = &box_attr_free,
    .attr_copy = &box_attr_copy,
};

inline constexpr kv_attr_column level_attr_column =
    attr_column_build(KV_SYMBOL, box_attr_entries, kv_fill::pending);
inline constexpr kv_prim_column level_prim_column =
    prim_column_build(KV_SYMBOL, box_entries, kv_fill::pending);
inline constexpr kv_attr_column picture_attr_column =
    attr_column_build(KV_PICTURE, box_attr_entries, kv_fill::pending);
inline constexpr kv_prim_column picture_prim_column =
    prim_column_build(KV_PICTURE, box_entries, kv_fill::pending);

// Installs the container columns (and any further ones given) for the lifetime of the object.
class TablesInstalled {
public:
    TablesInstalled() : tables_(kv_builtin_op_tables) {
        tables_.attr[KV_SYMBOL] = &level_attr_column;
        tables_.prim[KV_SYMBOL] = &level_prim_column;
        tables_.attr[KV_PICTURE] = &picture_attr_column;
        tables_.prim[KV_PICTURE] = &picture_prim_column;
        before_ = op_tables_replace_for_test(&tables_);
    }
    ~TablesInstalled() { op_tables_replace_for_test(before_); }
    TablesInstalled(const TablesInstalled&) = delete;
    TablesInstalled& operator=(const TablesInstalled&) = delete;
    kv_op_tables& tables() { return tables_; }

private:
    kv_op_tables tables_;
    const kv_op_tables* before_ = nullptr;
};

// ---- Elements ----------------------------------------------------------------------------------

// Line type 1 (solid), the colour, width 0, hollow fill.
inline kv_attribs attribs(int color = 1) {
    kv_attribs a{};
    a.bytes[KV_LINE_TYPE] = 1;
    a.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(color);
    a.bytes[KV_MARKER_TYPE] = 1;
    a.bytes[KV_MARKER_COLOR] = static_cast<std::uint8_t>(color);
    return a;
}

inline kv_element* make(int type, std::vector<kv_point> points, int color = 1,
                        std::uint16_t layer = 1, std::uint16_t group = 0, std::uint32_t id = 0) {
    const kv_attribs a = attribs(color);
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, type, layer, group, id, static_cast<std::uint16_t>(points.size()), 0,
                       points.empty() ? nullptr : points.data(), nullptr, &a),
              1)
        << "type " << type;
    return e;
}

inline kv_element* line(kv_point a, kv_point b, int color = 1) {
    return make(KV_LINE, {a, b}, color);
}
inline kv_element* rect(kv_point a, kv_point b, int color = 1) {
    return make(KV_RECTANGLE, {a, b}, color);
}

// A spline of n segments of the kind from its data points.
inline kv_element* spline(std::vector<kv_point> data, int n, int kind) {
    const kv_attribs a = attribs(1);
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_CSPLINE, 1, 0, 0, static_cast<std::uint16_t>(n),
                       static_cast<std::uint16_t>(kind), data.data(), nullptr, &a),
              1);
    return e;
}

// A text element at the point holding the string (vector font 0, left aligned).
inline kv_element* text_element(const char* s, kv_point at) {
    kv_attribs a = attribs();
    a.bytes[KV_TEXT_SIZE] = 25;
    a.bytes[KV_TEXT_WIDTH] = 13;
    const double values[5] = {at.x, at.y, 0.0, 1.0, 11.0};
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_TEXT, 1, 0, 0, 0, static_cast<std::uint16_t>(std::strlen(s)), values,
                       s, &a),
              1);
    return e;
}

inline kv_element* named(kv_element* e, const char* name) {
    EXPECT_EQ(elem_set_name(e, name, static_cast<int>(std::strlen(name)), 1), 1);
    return e;
}

// A list holding the elements in the given order.
inline kv_list list_of(std::initializer_list<kv_element*> elements) {
    kv_list list = nullptr;
    kv_list_node* last = nullptr;
    for (kv_element* e : elements) {
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (list == nullptr)
            list = last;
    }
    return list;
}

// A container of the type (KV_SYMBOL or KV_PICTURE) holding the elements.
inline kv_element* container(int type, std::initializer_list<kv_element*> elements,
                             const char* name = nullptr) {
    kv_element* c = make(type, {});
    elem_set_sublist(c, list_of(elements));
    if (name != nullptr)
        named(c, name);
    return c;
}
inline kv_element* level(std::initializer_list<kv_element*> elements, const char* name = nullptr) {
    return container(KV_SYMBOL, elements, name);
}

inline kv_list contents(const kv_element* c) {
    kv_list list = nullptr;
    elem_get_sublist(c, &list, 0, 0);
    return list;
}

inline kv_element* at(kv_list list, int index) {
    for (int i = 0; i < index && list != nullptr; ++i)
        list = list_next(list);
    return reinterpret_cast<kv_element*>(list_value(list));
}

inline std::vector<kv_element*> elements_of(kv_list list) {
    std::vector<kv_element*> out;
    for (; list != nullptr; list = list_next(list))
        out.push_back(reinterpret_cast<kv_element*>(list_value(list)));
    return out;
}

inline std::uintptr_t v(const kv_element* e) {
    return reinterpret_cast<std::uintptr_t>(e);
}

// The fixture drawing: a line, a polyline and a rectangle at the top level, an empty level, and
// the level "outer" holding the element "a" (a line) and the level "inner", which holds "b".
struct fixture {
    kv_drawing* drawing = nullptr;
    kv_element* line = nullptr;
    kv_element* polyline = nullptr;
    kv_element* rectangle = nullptr;
    kv_element* empty = nullptr;
    kv_element* outer = nullptr;
    kv_element* a = nullptr;
    kv_element* inner = nullptr;
    kv_element* b = nullptr;

    fixture() {
        drawing = drawing_new();
        line = view_test::line({10, 10}, {40, 10});
        polyline = make(KV_POLYLINE, {{10, 20}, {25, 35}, {40, 20}});
        rectangle = rect({50, 10}, {70, 30});
        empty = level({});
        a = named(view_test::line({10, 60}, {30, 60}), "a");
        b = named(view_test::line({10, 80}, {30, 80}), "b");
        inner = level({b}, "inner");
        outer = level({a, inner}, "outer");
        drawing->elements = list_of({line, polyline, rectangle, empty, outer});
    }
    ~fixture() { drawing_free(drawing); }
    fixture(const fixture&) = delete;
    fixture& operator=(const fixture&) = delete;
};

// A clean engine, the test columns and the fixture drawing, without a view.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }
    kv_drawing* d() const { return f.drawing; }
    std::vector<kv_element*> picked() const { return elements_of(f.drawing->pick_set); }
    std::vector<kv_element*> top() const { return elements_of(f.drawing->elements); }
    // The elements become the pick set.
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }

    TablesInstalled tables;
    fixture f;
};

// ---- Views -------------------------------------------------------------------------------------

// The Qt application and the pixel probes are the device tests' own.
using device_test::ensure_app;
using device_test::pixel;

inline constexpr gdi::Color white = gdi::rgb(255, 255, 255);
inline constexpr gdi::Color black = gdi::rgb(0, 0, 0);
inline constexpr gdi::Color red = gdi::rgb(255, 0, 0);
inline constexpr gdi::Color blue = gdi::rgb(0, 0, 255);

// A clean engine, the test columns, and a view with a base buffer on a 100 x 100 headless window
// showing the world (0, 0)-(100, 100) of the drawing attached to it.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensure_app();
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        window = wnd::HeadlessWindow::create({100, 100});
        ASSERT_EQ(view_ctx_new(view), 1);
        ASSERT_EQ(dev_view_form(view, window, "/nonexistent"), 1);
        ASSERT_EQ(dev_view_assign(view, window), 1);
        ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE), 1);
        ASSERT_EQ(drawing_attach_view(f.drawing, view), 1);
        ASSERT_EQ(drawing_set_bounds(f.drawing, KV_INIT_WINDOW, 0, 0, 100, 100), 0);
    }
    void TearDown() override {
        view_ctx_free(view);
        f.drawing->view = nullptr;
        engine_globals_reset();
    }
    // The pixel that shows the world point.
    gdi::Color at(kv_point p) const {
        kv_device_point d{};
        dev_world_to_device(view, &p, 1, &d);
        return pixel(window->surface(), d.x, d.y);
    }
    void redraw() {
        drawing_clear_view(f.drawing);
        drawing_redraw(f.drawing);
    }
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }

    TablesInstalled tables;
    fixture f;
    wnd::Window* window = nullptr;
    kv_view* view = nullptr;
};

} // namespace view_test
