// The fixed snap points of a drawing: adding, reading, removing and marking them in the view.
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/view/drawing_grid.h"
#include "engine/view/drawing_view.h"

#include <algorithm>
#include <new>

namespace kelvo {

int drawing_add_snappoints(kv_drawing* drawing, int n, const kv_point* points) {
    if (drawing == nullptr)
        return 1;
    kv_snap_points& snap = drawing->snap;
    // The count is one byte: a total that would not fit is refused, as is a negative count.
    if (n < 0 || n > KV_SNAP_POINTS_MAX - snap.count || (n > 0 && points == nullptr))
        return KV_GRID_NO_SNAP_POINTS;
    const int total = snap.count + n;
    if (total > 0) {
        auto* joined = new (std::nothrow) kv_point[static_cast<std::size_t>(total)];
        if (joined == nullptr)
            return KV_GRID_NO_SNAP_POINTS;
        std::copy_n(snap.points, snap.count, joined);
        std::copy_n(points, n, joined + snap.count);
        delete[] snap.points;
        snap.points = joined;
        snap.count = static_cast<std::uint8_t>(total);
    }
    drawing_mark_modified(drawing);
    return KV_GRID_OK;
}

int drawing_get_snappoints(const kv_drawing* drawing, int* count, kv_point* points) {
    if (drawing == nullptr)
        return 1;
    if (count == nullptr)
        return KV_GRID_NO_SNAP_POINTS;
    const int copied = std::min(*count, static_cast<int>(drawing->snap.count));
    if (copied < 1 || points == nullptr) {
        *count = 0;
        return KV_GRID_NO_SNAP_POINTS;
    }
    std::copy_n(drawing->snap.points, copied, points);
    *count = copied;
    return KV_GRID_OK;
}

int drawing_remove_snappoints(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->snap.count == 0)
        return KV_GRID_NO_SNAP_POINTS;
    delete[] drawing->snap.points;
    drawing->snap.points = nullptr;
    drawing->snap.count = 0;
    drawing_mark_modified(drawing);
    return KV_GRID_OK;
}

int drawing_show_snappoints(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->snap.count == 0)
        return KV_GRID_NO_SNAP_POINTS;
    platform::wnd::Window* window = nullptr;
    platform::gdi::Dc* dc = dev_dc_get(drawing->view, window);
    if (dc == nullptr)
        return KV_GRID_NO_CONTEXT;
    const platform::gdi::Color color = dev_color_get(drawing->view, 1);
    // A dotted 5 x 5 pixel square whose first corner is the snap point, as relative steps.
    kv_device_point mark[8] = {{0, 0}, {2, 0}, {2, 0}, {0, 2}, {0, 2}, {-2, 0}, {-2, 0}, {0, -2}};
    for (int i = 0; i < drawing->snap.count; ++i) {
        dev_world_to_device(drawing->view, &drawing->snap.points[i], 1, &mark[0]);
        dev_pixels_draw(dc, mark, 8, true, color);
    }
    return KV_GRID_OK;
}

} // namespace kelvo
