// The scene of the process-value benchmarks: n short lines (10 units) on a grid filling a
// full-HD headless view with a base buffer, each with the dynamics records asked for, all picked
// and drawn once.
#pragma once

#include "engine/core/attribs.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/drawing.h"
#include "engine/core/dyna.h"
#include "engine/core/element.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_dyna.h"

#include "headless_view.h"

#include <cstdint>

namespace velmar_bench {

using namespace kelvo;

// Both the view size and the grid's extent: 160 columns spaced 12 units apart make up the 1920,
// and the rows share the 1080.
constexpr int width = 1920;
constexpr int height = 1080;

// Bits to be combined: COLOUR | MOVE is 3, which adds both of those records and no blink. A
// further kind needs the next free bit, 8.
enum kinds : int { COLOUR = 1, MOVE = 2, BLINK = 4 };

struct DynaScene : velmar_bench::HeadlessView {
    kv_drawing* drawing = nullptr;

    // The base has already started the globals and formed the view when this body runs, so
    // elements can be made and the drawing attached.
    DynaScene(std::int64_t n, int with) : HeadlessView(width, height) {
        dev_view_resize(view, KV_BUFFER_BASE);
        drawing = make_drawing(n, with);
        drawing_attach_view(drawing, view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, width, height);
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
        pick_add_list(drawing, list_copy(drawing->elements), 0);
    }
    ~DynaScene() {
        // The view belongs to the base, whose destructor runs after this body and frees it, so the
        // drawing lets go of it first.
        drawing->view = nullptr;
        drawing_free(drawing);
    }
    DynaScene(const DynaScene&) = delete;
    DynaScene& operator=(const DynaScene&) = delete;

    // Needs the engine's globals started but no view, so the save benchmark calls it without a
    // scene. The caller owns the drawing and ends it with drawing_free.
    static kv_drawing* make_drawing(std::int64_t n, int with) {
        kv_drawing* d = drawing_new();
        kv_attribs a{};
        a.bytes[KV_LINE_TYPE] = 1;
        a.bytes[KV_LINE_COLOR] = 1;
        const std::int64_t columns = 160;
        // With 100,000 lines there are 625 rows of 1.728 units; with 10,000 the rows are 17.28
        // apart and the 63rd is half full.
        const double row_height = static_cast<double>(height) * columns / static_cast<double>(n);
        kv_list_node* last = nullptr;
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % columns) * 12.0;
            const double y = static_cast<double>(i / columns) * row_height;
            const kv_point points[2] = {{x, y}, {x + 10.0, y}};
            kv_element* e = nullptr;
            elem_new(&e, KV_LINE, 1, 0, 0, 2, 0, points, nullptr, &a);
            if ((with & COLOUR) != 0) {
                // Each range takes two points, its limits and then its result: 25 falls in 0 to 50
                // and gives 2, 75 falls in 50 to 100 and gives 4.
                const kv_point ranges[4] = {{0, 50}, {2, 0}, {50, 100}, {4, 0}};
                elem_dyna_add(e, KV_DYNA_COLOR, 2, ranges);
            }
            if ((with & MOVE) != 0) {
                const kv_point move[3] = {{0, 0}, {2, 0}, {0, 0}};
                elem_dyna_add(e, KV_DYNA_MOVE, 1, move);
            }
            if ((with & BLINK) != 0) {
                const kv_point range[2] = {{0, 100}, {1, 0}};
                elem_dyna_add(e, KV_DYNA_BLINK, 1, range);
            }
            // Keeping the last node lets each element be appended without walking the list; the
            // drawing stores just the first node, as its head.
            last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
            if (d->elements == nullptr)
                d->elements = last;
        }
        return d;
    }

    void send(double value) { pick_dyna_update(drawing, &value, 1, 0); }
};

} // namespace velmar_bench
