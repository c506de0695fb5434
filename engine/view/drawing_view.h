// Operations on a drawing and the view it is shown in: bounds and the view window, zooming,
// adapting to a resized window, conversions between world and device points, redrawing, the
// background colour, the snap distance, the modified status, names, the info text, the dates,
// the environment handles and printing.
//
// Every operation takes the drawing first and answers 1 for a null drawing unless its comment
// says otherwise; 0 is success.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/geometry.h"
#include "engine/core/spatial_index.h"
#include "platform/gdi/gdi_fwd.h"

#include <string>

namespace platform::wnd {
class Window;
}

namespace kelvo {

struct kv_view;

// Status answers of the drawing and view operations.
enum kv_view_status : int {
    KV_VIEW_OK = 0,
    KV_VIEW_NO_ENVIRONMENT = 6,
    KV_VIEW_BAD_VALUE = 10,
    KV_VIEW_NO_WINDOW_MODE = 11,
    KV_VIEW_MODIFIED = 13,
    KV_VIEW_BOX_TOO_SMALL = 35,
    KV_VIEW_SNAP_TOO_LARGE = 36,
    KV_VIEW_NO_INFO = 46,
    KV_VIEW_OUTSIDE_BOUNDS = 47,
    KV_VIEW_NOTHING_PICKED = 52,
    KV_VIEW_NO_ELEMENTS = 53,
    KV_VIEW_BUFFER_TOO_SMALL = 90,
    KV_VIEW_NO_MEMORY = 91,
    KV_VIEW_NOT_SHOWN = 105,
    KV_VIEW_NO_VIEW = 106,
    KV_VIEW_BAD_COLOR = 30,
};

// Init flag of drawing_set_bounds and drawing_flush_view: the engine runs in window mode.
inline constexpr int KV_INIT_WINDOW = 1;

// The store format of the last read or write.
int drawing_get_store_format(const kv_drawing* drawing, int* format);

// Draws the background list into the base buffer, then prints the element list onto the printer
// context with the drawing bounds as world rectangle; the print's answer.
int drawing_print(kv_drawing* drawing, platform::gdi::Dc* printer);

// Re-projects the background list and the element list for the view; 0.
int drawing_update(kv_drawing* drawing);

// Selector 0: both unit factors 1.0; 1: both 2.54; result 1. Any other selector (or no
// drawing) changes nothing and answers 0.
int drawing_set_unit_factor(kv_drawing* drawing, int selector);

// Stores the drawing bounds and the view window and marks the drawing modified. Without view:
// 106 in window mode, else 0. With a view: fits it to the window and re-projects both lists; 0.
int drawing_set_bounds(kv_drawing* drawing, int init_flags, double x1, double y1, double x2,
                       double y2);
int drawing_get_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second);

// The world points of the client area's lower-left (0, height) and upper-right (width, 0)
// pixels; 106 without view; 0 when that rectangle lies strictly inside the drawing bounds, else
// 47 (the corners are filled in both cases).
int drawing_get_view_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second);
// The bounding box of the element list turned like the drawing bounds (drawing_normalize_box);
// 53 without bounds; then 0 or 47 as above.
int drawing_get_element_bounds(const kv_drawing* drawing, kv_point* first, kv_point* second);

// d = |distance|; 36 when d is not below half the drawing's width or height; else the snap box
// becomes (-d, -d)-(d, d); 0.
int drawing_set_snap(kv_drawing* drawing, double distance);
int drawing_get_snap(const kv_drawing* drawing, double* distance);

// The directory and file-name strings themselves (not copies); 1 when either is set, else 0
// (also for a null drawing).
int drawing_get_name(const kv_drawing* drawing, const char** directory, const char** file_name);

// Unchanged flag := (value != 0); 0.
int drawing_status_set(kv_drawing* drawing, int value);
// 0 when unchanged since loading or saving, 13 when modified.
int drawing_status_get(const kv_drawing* drawing);

// 46 without info text. Else *length is the text length; the whole text and a NUL when the
// buffer holds size - 1 or more bytes (0), else its first size - 1 bytes and a NUL in the last
// byte (90). A size below 1 writes nothing and answers 90.
int drawing_get_info(const kv_drawing* drawing, char* buffer, int size, int* length);
// The symbol code, the info length and the text itself; 1, 0 for a null drawing.
int drawing_get_info_ref(const kv_drawing* drawing, std::int32_t* symbol_code, int* length,
                         const char** info);
// Count below 1: no info text, 0. A count above 32767 (or no bytes) is refused with 10, the old
// text kept. Else the text becomes a copy of the bytes plus a NUL, 0; 91 without memory (no info
// text left).
int drawing_set_info(kv_drawing* drawing, const char* bytes, int count);

// Both texts are cleared first; then the creation and modification dates as "dd/mm/yyyy\n"; 0.
int drawing_get_date(const kv_drawing* drawing, std::string& created, std::string& modified);

// The view's window, device context and palette (opaque handles); 6 when the view has no window
// or no device context, else 0.
int drawing_get_environment(const kv_drawing* drawing, platform::wnd::Window** window,
                            platform::gdi::Dc** dc, platform::gdi::LogPalette** palette);

// Detaches the drawing from its former view, attaches it to this one, stores the view and fits
// it to the drawing's view window; 1, 0 for a null drawing.
int drawing_attach_view(kv_drawing* drawing, kv_view* view);
kv_view* drawing_get_view(const kv_drawing* drawing);

// Draws the background list into the base buffer, then redraws the element list over the whole
// client area; 0.
int drawing_redraw(kv_drawing* drawing);
// Redraws the elements lying in the world rectangle over that rectangle; 0.
int drawing_draw_bounds(kv_drawing* drawing, const kv_point& first, const kv_point& second);
// drawing_clear_view, then both lists re-projected; 0.
int drawing_clear_and_update(kv_drawing* drawing);
// Adapts the view's buffers (KV_BUFFER_BASE, KV_BUFFER_DISPLAY) to its window, fits the view to
// the view window again when that is at least 0.001 wide or high, re-projects both lists; 0.
int drawing_adapt_view(kv_drawing* drawing, int buffer_flags);
// 11 without window mode; else the display buffer copied to the window: 0, or 105 when there was
// nothing to copy.
int drawing_flush_view(kv_drawing* drawing, int init_flags);

// Factor 0 shows the drawing bounds; any other factor f a window of the bounds' size divided by
// f around the centre (the y direction kept). The view is fitted and cleared, both lists are
// re-projected; nothing is painted; 0.
int drawing_zoom(kv_drawing* drawing, double cx, double cy, double factor);
// With a downward y axis (second bound y below the first) a box whose second y is above its
// first gets its y values swapped; 1 when it swapped, else 0.
int drawing_normalize_box(const kv_drawing* drawing, kv_point& first, kv_point& second);
// The union of the bounds of the list's valid elements as two corners turned like the drawing
// bounds (drawing_normalize_box); false when no element has bounds.
bool drawing_list_box(const kv_drawing* drawing, kv_list list, kv_point& first, kv_point& second);
// The view window becomes the bounding box of the picked elements; 52 nothing picked, 35 when
// the box is less than 0.001 wide and high (nothing changes), else 0.
int drawing_zoom_pick(kv_drawing* drawing);

// Point conversions through the view's matrices; 0.
int drawing_view_to_world(const kv_drawing* drawing, const kv_device_point* points, int count,
                          kv_point* out);
int drawing_world_to_view(const kv_drawing* drawing, const kv_point* points, int count,
                          kv_device_point* out);
// The first picked element's own coordinate mapping (selector 5 world to element, 6 back) when
// something is picked, else a plain copy; 0.
int drawing_convert_subworld(const kv_drawing* drawing, const kv_point* points, int count,
                             kv_point* out, int selector);

// Sets the view's background colour from the drawing and fills the view with it; 0.
int drawing_clear_view(kv_drawing* drawing);

// 30 for an index outside 0..127; else stores it and marks the drawing modified; with redraw
// flag exactly 1 the view is cleared and redrawn; 0.
int drawing_set_bg(kv_drawing* drawing, int index, int redraw);
int drawing_get_bg(const kv_drawing* drawing, int* index);

// Marks the drawing modified (clears its unchanged flag); counts as an edit of its elements.
inline void drawing_mark_modified(kv_drawing* drawing) {
    elem_note_edit();
    if (drawing != nullptr)
        drawing->unchanged = 0;
}

// Marks the drawing modified after edits that were each counted for what they did (element
// changes, elements added at the end, unlinked or freed through the drawing's calls): the grid
// of element bounds follows them in place.
inline void drawing_mark_changed(kv_drawing* drawing) {
    if (drawing != nullptr)
        drawing->unchanged = 0;
}

} // namespace kelvo
