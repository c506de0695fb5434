// Drawing and view operations: bounds, view window, zoom, conversions, redrawing, background,
// snap distance, status, names, info text, dates, environment and printing.
#include "engine/view/drawing_view.h"
#include "engine/view/drawing_grid.h"

#include "engine/core/date.h"
#include "engine/core/device/device_tools.h"
#include "engine/core/device/view.h"
#include "engine/core/elem_search.h"
#include "engine/core/element.h"
#include "engine/core/geo_intersect.h"

#include <cmath>
#include <cstring>
#include <new>

namespace kelvo {

namespace {

// Smallest extent in world units that still makes a usable window, applied by drawing_adapt_view
// and drawing_zoom_pick.
constexpr double KV_ZOOM_MIN_EXTENT = 0.001;
// The info length is stored as a signed 16-bit number, and this is its largest value.
constexpr int KV_INFO_MAX = 32767;

// Whether the box (two corners in any order) lies strictly inside the drawing bounds, each axis
// compared against the smaller and the larger bound, whichever way the axes run.
bool strictly_inside_bounds(const kv_drawing* drawing, const kv_point& first,
                            const kv_point& second) {
    // Touching an edge already counts as outside: with x bounds 0 to 100, a box from 0 to 50 fails
    // and one from 1 to 50 passes.
    const kv_rect& b = drawing->head.bounds;
    const double bx0 = std::fmin(b.xmin, b.xmax);
    const double bx1 = std::fmax(b.xmin, b.xmax);
    const double by0 = std::fmin(b.ymin, b.ymax);
    const double by1 = std::fmax(b.ymin, b.ymax);
    return std::fmin(first.x, second.x) > bx0 && std::fmax(first.x, second.x) < bx1 &&
           std::fmin(first.y, second.y) > by0 && std::fmax(first.y, second.y) < by1;
}

// Elements carry their projected form, so this must run after the view matrices change, or they
// would be drawn at their former places.
void project_lists(kv_drawing* drawing) {
    elem_list_update(drawing->background, drawing->view);
    elem_list_update(drawing->elements, drawing->view);
}

} // namespace

int drawing_get_store_format(const kv_drawing* drawing, int* format) {
    if (drawing == nullptr)
        return 1;
    if (format != nullptr)
        *format = drawing->store_format;
    return 0;
}

int drawing_print(kv_drawing* drawing, platform::gdi::Dc* printer) {
    if (drawing == nullptr)
        return 1;
    // The background list goes to the view; dev_print receives the elements. The printed area is
    // the whole drawing bounds, whatever the view window shows.
    dev_elements_draw(drawing->view, drawing->background, KV_DRAW_STATIC);
    const kv_rect& b = drawing->head.bounds;
    return dev_print(drawing->view, drawing->elements, b.xmin, b.ymin, b.xmax, b.ymax, printer);
}

int drawing_update(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    project_lists(drawing);
    return 0;
}

// Answers 1 on success and 0 on refusal, unlike the operations that answer 0 for success. Both
// axes get the same factor.
int drawing_set_unit_factor(kv_drawing* drawing, int selector) {
    if (drawing == nullptr || (selector != 0 && selector != 1))
        return 0;
    const double factor = selector == 0 ? 1.0 : 2.54;
    drawing->head.unit_x = factor;
    drawing->head.unit_y = factor;
    return 1;
}

int drawing_set_bounds(kv_drawing* drawing, int init_flags, double x1, double y1, double x2,
                       double y2) {
    if (drawing == nullptr)
        return 1;
    // Stored before the view is looked at, so the bounds hold even when the answer is
    // KV_VIEW_NO_VIEW. The view window is set to the same box, which drops any zoom.
    drawing->head.bounds = {x1, y1, x2, y2};
    drawing->view_window = drawing->head.bounds;
    drawing_mark_modified(drawing);
    if (drawing->view == nullptr)
        return (init_flags & KV_INIT_WINDOW) != 0 ? KV_VIEW_NO_VIEW : 0;
    // The order matters: the grid element and the projection of both lists use the new matrices
    // and bounds. Nothing is redrawn.
    dev_view_matrices_set(drawing->view, drawing->view_window);
    grid_element_build(drawing);
    project_lists(drawing);
    return 0;
}

int drawing_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second) {
    if (drawing == nullptr)
        return 1;
    const kv_rect& b = drawing->head.bounds;
    if (first != nullptr)
        *first = {b.xmin, b.ymin};
    if (second != nullptr)
        *second = {b.xmax, b.ymax};
    return 0;
}

int drawing_get_view_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second) {
    if (drawing == nullptr)
        return 1;
    const kv_view* view = drawing->view;
    if (view == nullptr)
        return KV_VIEW_NO_VIEW;
    // Device y runs downwards, so the lower left corner is (0, height) and the upper right one is
    // (width, 0).
    const kv_device_point corners[2] = {{0, view->client_height}, {view->client_width, 0}};
    kv_point world[2]{};
    dev_device_to_world(view, corners, 2, world);
    if (first != nullptr)
        *first = world[0];
    if (second != nullptr)
        *second = world[1];
    // The corners have already been written at this point: the status tells where the box lies,
    // not whether the output is valid.
    return strictly_inside_bounds(drawing, world[0], world[1]) ? 0 : KV_VIEW_OUTSIDE_BOUNDS;
}

int drawing_get_element_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second) {
    if (drawing == nullptr)
        return 1;
    kv_point p1{};
    kv_point p2{};
    // The corners come back in the direction of the drawing's y axis. They are written even when
    // the box is reported as outside the bounds.
    if (!drawing_list_box(drawing, drawing->elements, p1, p2))
        return KV_VIEW_NO_ELEMENTS;
    if (first != nullptr)
        *first = p1;
    if (second != nullptr)
        *second = p2;
    return strictly_inside_bounds(drawing, p1, p2) ? 0 : KV_VIEW_OUTSIDE_BOUNDS;
}

int drawing_set_snap(kv_drawing* drawing, double distance) {
    if (drawing == nullptr)
        return 1;
    // The sign is dropped, so -5 sets the same distance as 5.
    const double d = std::fabs(distance);
    const kv_rect& b = drawing->head.bounds;
    // Both halves are taken as sizes, so that a drawing whose axes run backwards can be snapped
    // in as well.
    if (!(d < std::fabs((b.xmax - b.xmin) / 2.0)) || !(d < std::fabs((b.ymax - b.ymin) / 2.0)))
        return KV_VIEW_SNAP_TOO_LARGE;
    // A box around zero with the distance as half its width. On a sheet of 2970 x 2100 the
    // distance must stay below 1050, half the shorter side; 1050 itself is refused, and so is NaN.
    drawing->snap_box = {-d, -d, d, d};
    return 0;
}

int drawing_get_snap(const kv_drawing* drawing, double* distance) {
    if (drawing == nullptr)
        return 1;
    // The distance is not stored itself but recovered from the box: (d - (-d)) / 2 = d.
    if (distance != nullptr)
        *distance = std::fabs((drawing->snap_box.xmax - drawing->snap_box.xmin) / 2.0);
    return 0;
}

// Hands out the drawing's own strings, which the caller must not free. A null drawing sets the
// outputs to null and answers 0; otherwise 1 means that at least one of the two names is set.
int drawing_get_name(const kv_drawing* drawing, const char** directory, const char** file_name) {
    if (directory != nullptr)
        *directory = drawing != nullptr ? drawing->directory : nullptr;
    if (file_name != nullptr)
        *file_name = drawing != nullptr ? drawing->file_name : nullptr;
    if (drawing == nullptr)
        return 0;
    return drawing->directory != nullptr || drawing->file_name != nullptr ? 1 : 0;
}

// The value says unchanged, not modified: anything but 0 makes drawing_status_get answer 0.
int drawing_status_set(kv_drawing* drawing, int value) {
    if (drawing == nullptr)
        return 1;
    drawing->unchanged = value != 0 ? 1 : 0;
    return 0;
}

int drawing_status_get(const kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    return drawing->unchanged != 0 ? 0 : KV_VIEW_MODIFIED;
}

int drawing_get_info(const kv_drawing* drawing, char* buffer, int size, int* length) {
    if (drawing == nullptr)
        return 1;
    if (drawing->info == nullptr)
        return KV_VIEW_NO_INFO;
    // The length is reported before the buffer is checked, so a call with size 0 can be used to
    // learn how much room is needed: the length plus one for the terminator.
    const int n = drawing->head.info_length;
    if (length != nullptr)
        *length = n;
    if (size < 1 || buffer == nullptr)
        return KV_VIEW_BUFFER_TOO_SMALL;
    // For a text of 10 bytes, size 11 takes all of it. Size 10 falls through to the copy below,
    // which gives 9 bytes, the terminator and KV_VIEW_BUFFER_TOO_SMALL.
    if (size - 1 >= n) {
        std::memcpy(buffer, drawing->info, static_cast<std::size_t>(n));
        buffer[n] = '\0';
        return 0;
    }
    std::memcpy(buffer, drawing->info, static_cast<std::size_t>(size - 1));
    buffer[size - 1] = '\0';
    return KV_VIEW_BUFFER_TOO_SMALL;
}

// No copy is made: the pointer refers to the drawing's own text and becomes invalid with the next
// accepted drawing_set_info. Success is 1 here, and info may be null with length 0.
int drawing_get_info_ref(const kv_drawing* drawing, std::int32_t* symbol_code, int* length,
                         const char** info) {
    if (drawing == nullptr)
        return 0;
    if (symbol_code != nullptr)
        *symbol_code = drawing->head.symbol_code;
    if (length != nullptr)
        *length = drawing->head.info_length;
    if (info != nullptr)
        *info = drawing->info;
    return 1;
}

int drawing_set_info(kv_drawing* drawing, const char* bytes, int count) {
    if (drawing == nullptr)
        return 1;
    // Checked before the old text is released, so refused arguments leave it in place.
    if (count > KV_INFO_MAX || (count >= 1 && bytes == nullptr))
        return KV_VIEW_BAD_VALUE;
    // The old text goes first, so bytes must not point into it, for instance at the pointer from
    // drawing_get_info_ref. Pointer and length are reset together, which keeps them consistent if
    // the allocation below fails. A count below 1 ends there and so removes the text.
    delete[] drawing->info;
    drawing->info = nullptr;
    drawing->head.info_length = 0;
    if (count < 1)
        return 0;
    // One byte more than the text for a terminator, which info_length does not count. The nothrow
    // form gives null instead of an exception.
    char* copy = new (std::nothrow) char[static_cast<std::size_t>(count) + 1];
    if (copy == nullptr)
        return KV_VIEW_NO_MEMORY;
    std::memcpy(copy, bytes, static_cast<std::size_t>(count));
    copy[count] = '\0';
    drawing->info = copy;
    drawing->head.info_length = static_cast<std::int16_t>(count);
    return 0;
}

int drawing_get_date(const kv_drawing* drawing, std::string& created, std::string& modified) {
    // Cleared first, so the strings hold no earlier content when there is no drawing.
    created.clear();
    modified.clear();
    if (drawing == nullptr)
        return 1;
    date_format(drawing->head.created, created);
    date_format(drawing->head.modified, modified);
    return 0;
}

int drawing_get_environment(const kv_drawing* drawing, platform::wnd::Window** window,
                            platform::gdi::Dc** dc, platform::gdi::LogPalette** palette) {
    if (drawing == nullptr)
        return 1;
    // Set by dev_dc_get through its second argument. The outputs are written even if one of them
    // is null, and the status then tells that the environment is incomplete.
    platform::wnd::Window* w = nullptr;
    platform::gdi::Dc* context = dev_dc_get(drawing->view, w);
    if (window != nullptr)
        *window = w;
    if (dc != nullptr)
        *dc = context;
    if (palette != nullptr)
        *palette = view_ctx_palette_get(drawing->view);
    return w == nullptr || context == nullptr ? KV_VIEW_NO_ENVIRONMENT : 0;
}

int drawing_attach_view(kv_drawing* drawing, kv_view* view) {
    if (drawing == nullptr)
        return 0;
    // The detach has to come while drawing->view still names the former view. The new view takes
    // over the current view window, but the lists are not projected here; drawing_update does
    // that.
    view_ctx_drawing_detach(drawing->view, drawing);
    view_ctx_drawing_attach(view, drawing);
    drawing->view = view;
    dev_view_matrices_set(view, drawing->view_window);
    return 1;
}

kv_view* drawing_get_view(const kv_drawing* drawing) {
    return drawing != nullptr ? drawing->view : nullptr;
}

int drawing_redraw(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    // The background goes first, so the elements are painted over it. The view is not cleared
    // beforehand, so what was removed or hidden stays visible unless drawing_clear_view ran
    // before.
    dev_elements_draw(drawing->view, drawing->background, KV_DRAW_STATIC);
    dev_area_redraw(drawing->view, drawing->elements, nullptr, 0);
    return 0;
}

int drawing_draw_bounds(kv_drawing* drawing, const kv_point& first, const kv_point& second) {
    if (drawing == nullptr)
        return 1;
    const kv_rect box{first.x, first.y, second.x, second.y};
    // Only the elements selected for the box are repainted, not the background list. The selection
    // is a list of its own, and freeing it afterwards leaves the elements with the drawing.
    kv_list inside = elem_list_select_in_rect(drawing->elements, drawing->view, box, 0);
    dev_area_redraw(drawing->view, inside, &box, 0);
    list_free(inside);
    return 0;
}

// Prepares the next redraw: the view is emptied and both lists are projected again, but nothing is
// drawn until the caller asks for it.
int drawing_clear_and_update(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    drawing_clear_view(drawing);
    project_lists(drawing);
    return 0;
}

int drawing_adapt_view(kv_drawing* drawing, int buffer_flags) {
    if (drawing == nullptr)
        return 1;
    dev_view_resize(drawing->view, buffer_flags);
    const kv_rect& w = drawing->view_window;
    // One axis with enough extent is sufficient. A window that is tiny both ways, such as one
    // never set, would give no usable matrices, so the present ones stay.
    if (std::fabs(w.xmax - w.xmin) >= KV_ZOOM_MIN_EXTENT ||
        std::fabs(w.ymax - w.ymin) >= KV_ZOOM_MIN_EXTENT)
        dev_view_matrices_set(drawing->view, w);
    return drawing_update(drawing);
}

int drawing_flush_view(kv_drawing* drawing, int init_flags) {
    if (drawing == nullptr)
        return 1;
    if ((init_flags & KV_INIT_WINDOW) == 0)
        return KV_VIEW_NO_WINDOW_MODE;
    // The device call answers nonzero for success, so the result is turned round to the status
    // convention used here.
    return dev_display_buffer_show(drawing->view) != 0 ? 0 : KV_VIEW_NOT_SHOWN;
}

// The factor relates to the drawing bounds, not to the present window, so repeating a call does
// not zoom further.
int drawing_zoom(kv_drawing* drawing, double cx, double cy, double factor) {
    if (drawing == nullptr)
        return 1;
    const kv_rect& b = drawing->head.bounds;
    // Factor 0 shows the whole drawing and ignores the centre; it also keeps the division below
    // from meeting a zero.
    if (factor == 0.0) {
        drawing->view_window = b;
    } else {
        // With bounds 2970 x 2100, centre (1000, 1000) and factor 2, the halves are 742.5 and 525,
        // so the window spans 257.5 to 1742.5 and 475 to 1525. The halves keep their sign, so an
        // axis that runs backwards does so in the window too.
        const double hw = (b.xmax - b.xmin) / (2.0 * factor);
        const double hh = (b.ymax - b.ymin) / (2.0 * factor);
        drawing->view_window = {cx - hw, cy - hh, cx + hw, cy + hh};
    }
    dev_view_matrices_set(drawing->view, drawing->view_window);
    return drawing_clear_and_update(drawing);
}

// Concerns y alone: when the drawing's y axis runs backwards, the box is made to run the same way.
// With y bounds 2100 to 0, a box from 100 to 300 becomes 300 to 100. The answer 1 means swapped.
int drawing_normalize_box(const kv_drawing* drawing, kv_point& first, kv_point& second) {
    if (drawing == nullptr)
        return 0;
    const kv_rect& b = drawing->head.bounds;
    if (b.ymax < b.ymin && second.y > first.y) {
        geo_double_swap(first.y, second.y);
        return 1;
    }
    return 0;
}

// Needs a drawing, which its callers have checked. The box is passed through
// drawing_normalize_box, so that it can serve directly as a view window. On false the corners are
// not written.
bool drawing_list_box(const kv_drawing* drawing, kv_list list, kv_point& first, kv_point& second) {
    kv_rect box{};
    if (elem_list_bounds(list, drawing->view, &box) == 0)
        return false;
    first = {box.xmin, box.ymin};
    second = {box.xmax, box.ymax};
    drawing_normalize_box(drawing, first, second);
    return true;
}

int drawing_zoom_pick(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    if (drawing->pick_set == nullptr)
        return KV_VIEW_NOTHING_PICKED;
    kv_point p1{};
    kv_point p2{};
    // A box whose corners practically coincide, as for a single point, cannot be spread over the
    // view. The window is replaced only after this test, so a refusal leaves the present zoom.
    if (!drawing_list_box(drawing, drawing->pick_set, p1, p2) ||
        geo_points_moved(p1, p2, KV_ZOOM_MIN_EXTENT) == 0)
        return KV_VIEW_BOX_TOO_SMALL;
    drawing->view_window = {p1.x, p1.y, p2.x, p2.y};
    dev_view_matrices_set(drawing->view, drawing->view_window);
    return drawing_clear_and_update(drawing);
}

int drawing_view_to_world(const kv_drawing* drawing, const kv_device_point* points, int count,
                          kv_point* out) {
    if (drawing == nullptr)
        return 1;
    // The answer of the conversion is not passed on: 0 says that there was a drawing, not that
    // points were written.
    dev_device_to_world(drawing->view, points, count, out);
    return 0;
}

int drawing_world_to_view(const kv_drawing* drawing, const kv_point* points, int count,
                          kv_device_point* out) {
    if (drawing == nullptr)
        return 1;
    dev_world_to_device(drawing->view, points, count, out);
    return 0;
}

int drawing_convert_subworld(const kv_drawing* drawing, const kv_point* points, int count,
                             kv_point* out, int selector) {
    if (drawing == nullptr)
        return 1;
    // The first picked element decides the coordinate system. With nothing picked, or when it
    // cannot map the points, they are copied unchanged, and the answer is 0 either way.
    const auto* first = reinterpret_cast<const kv_element*>(list_value(drawing->pick_set));
    if (first == nullptr ||
        elem_map_subworld(first, points, count, out, static_cast<std::int16_t>(selector)) == 0)
        geo_points_copy(points, count, out);
    return 0;
}

int drawing_clear_view(kv_drawing* drawing) {
    if (drawing == nullptr)
        return 1;
    int index = drawing->head.bg_color;
    // The stored colour is given to the view at every clear, so a colour set without redrawing
    // takes effect at the next one.
    dev_background_index_set(drawing->view, index);
    dev_view_clear(drawing->view);
    return 0;
}

int drawing_set_bg(kv_drawing* drawing, int index, int redraw) {
    if (drawing == nullptr)
        return 1;
    if (index < 0 || index >= KV_VIEW_COLORS)
        return KV_VIEW_BAD_COLOR;
    drawing->head.bg_color = index;
    drawing_mark_modified(drawing);
    // The view is cleared first because the background colour reaches it through
    // drawing_clear_view; redrawing alone would paint over the former colour. Values other than 1
    // just store the colour.
    if (redraw == 1) {
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
    }
    return 0;
}

int drawing_get_bg(const kv_drawing* drawing, int* index) {
    if (drawing == nullptr)
        return 1;
    if (index != nullptr)
        *index = drawing->head.bg_color;
    return 0;
}

} // namespace kelvo
