// The view: one per window the engine draws in. It holds the window's device contexts, two
// optional off-screen buffers, the world-to-device transform, a colour table of up to 128 colours
// with its logical palette, the fill-pattern brushes, the pen templates, the highlight settings
// and the links to the drawing shown, the input state and the script context of that window.
//
// Buffers and draw modes: the base buffer holds the static picture (the elements without
// dynamics), the display buffer composes the full picture before it is copied to the window.
//   mode 1: display buffer, else window; all shown elements
//   mode 2: base buffer; shown elements without dynamics
//   mode 4: display buffer, else window; shown elements with dynamics
//   mode 8: base buffer; all shown elements
//
// This header only names the platform's types, so the record's link functions (view_links.cpp)
// build without Qt; the functions that draw are in the device layer (engine/core/device).
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/vfont.h"
#include "platform/gdi/gdi_fwd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::wnd {
class Window;
}

namespace kelvo {

struct kv_drawing;
struct kv_state;
struct kv_kisp_context;
struct kv_line_style;

namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

inline constexpr int KV_VIEW_COLORS = 128;   // entries of a colour table read from "colors.txt"
inline constexpr int KV_BUILTIN_COLORS = 16; // the colours every table starts with
inline constexpr int KV_NPATTERNS = 26;      // fill patterns
inline constexpr std::int32_t KV_GEOMETRIC_PEN_STYLE = 70151;

// Buffer flags of dev_view_resize.
inline constexpr int KV_BUFFER_BASE = 8;
inline constexpr int KV_BUFFER_DISPLAY = 16;

// A pen the view keeps for later paints (dev_pen_get): the arguments it was made for.
struct kv_kept_pen {
    gdi::Color color = 0;
    int width = 0;
    int style = 0;
    gdi::Pen* pen = nullptr;
};
inline constexpr std::size_t KV_KEPT_PENS = 8;

// A device font the view keeps for later texts (dev_font_get): the logical font it was made
// from (its weight is always normal).
struct kv_kept_font {
    int height = 0;
    int escapement = 0;
    bool italic = false;
    std::string face;
    gdi::Font* font = nullptr;
};
inline constexpr std::size_t KV_KEPT_FONTS = 8;

// A thin pen: style (kv_line_styles' thin pen), width and colour.
struct kv_logpen {
    int style = 0;
    int width = 1;
    gdi::Color color = 1;
};

// The brush of geometric pens: solid, a colour, hatch 0. One record shared by all views.
struct kv_logbrush {
    int style = 0; // solid
    gdi::Color color = 1;
    int hatch = 0;
};

// The world box of the client area and the two corners it is made from
// (dev_view_world_bounds).
struct kv_world_bounds {
    kv_point first{};
    kv_point second{};
    kv_rect box{};
};

struct kv_view {
    wnd::Window* window = nullptr;          // 1: the window (print_sentinel() while printing)
    gdi::Dc* window_dc = nullptr;           // 2: the window's device context or the host's
    gdi::Dc* base_buffer = nullptr;         // 3: memory context with the static picture
    gdi::Dc* display_buffer = nullptr;      // 4: memory context the picture is composed in
    gdi::Dc* feedback_dc = nullptr;         // 5: where selection handles are drawn
    gdi::Dc* target = nullptr;              // 6: where element drawing goes
    gdi::Palette* saved_palette = nullptr;  // 7: selected before the view's own palette
    gdi::LogPalette* log_palette = nullptr; // 8: owned by the view
    std::array<gdi::Bitmap*, KV_NPATTERNS> pattern_bitmaps{};  // 9
    std::array<gdi::Brush*, KV_NPATTERNS> pattern_brushes{};   // 10
    kv_logpen thin_pen{};                                      // 11
    std::int32_t geometric_pen_style = KV_GEOMETRIC_PEN_STYLE; // 12
    kv_logbrush* geometric_pen_brush = nullptr;                // 13: shared by all views
    const kv_line_style* line_styles = nullptr;                // 14: kv_line_styles
    std::int32_t client_x = 0;                                 // 15: client origin
    std::int32_t client_y = 0;
    std::int32_t planes = 1;       // 16: colour planes of the device
    std::int32_t client_width = 0; // 17: client size
    std::int32_t client_height = 0;
    std::int32_t color_count = 0;              // 18
    std::int32_t pattern_count = KV_NPATTERNS; // 19
    std::unique_ptr<gdi::Color[]> colors;      // 20: color_count entries 0x00BBGGRR
    kv_font_slots* fonts = nullptr;            // 21: the engine's vector-font slots
    kv_state* state = nullptr;                 // 22: input state, not owned
    kv_kisp_context* kisp = nullptr;           // 23: script context, not owned
    kv_drawing* drawing = nullptr;             // 24: the drawing shown and its attach count
    std::int32_t attach_count = 0;
    kv_matrix inverse = KV_MATRIX_IDENTITY; // 25: device to world
    kv_matrix matrix = KV_MATRIX_IDENTITY;  // 26: world to device
    kv_matrix* current = nullptr;           // 27: the current world-to-device matrix
    std::int32_t draw_mode = 1;             // 28
    std::int32_t hl_current = 1;            // 29: current highlight type
    std::int32_t bg_index = 0;              // 30: background colour index
    std::int32_t hl_color = 0;              // 31: highlight colour index
    std::int32_t hl_default = 1;            // 32: default highlight type
    std::int32_t hl_style = 1;              // 33: highlight line style 0..16
    std::int32_t hl_width = 0;              // 34: highlight width 0..9
    // Pens of recent paints, owned by the view; the next slot to reuse.
    std::array<kv_kept_pen, KV_KEPT_PENS> kept_pens{};
    std::size_t kept_pen_next = 0;
    std::size_t kept_pen_last = 0; // the slot the last paint took
    // Fonts of recent texts, owned by the view, in the same way.
    std::array<kv_kept_font, KV_KEPT_FONTS> kept_fonts{};
    std::size_t kept_font_next = 0;
    std::size_t kept_font_last = 0;
    // The world box, kept while element lists are updated so that a pass over many elements
    // works it out once: update_depth counts the open passes (kv_update_pass); the box goes at
    // the end of the outermost one and whenever the client area or the mapping changes.
    std::int32_t update_depth = 0;
    mutable bool bounds_kept = false;
    mutable kv_world_bounds kept_bounds{};
};

// Drops the kept world box: called wherever the client area or the inverse matrix changes.
inline void view_bounds_changed(kv_view* view) {
    if (view != nullptr)
        view->bounds_kept = false;
}

// An update pass over elements of the view for the scope's life; passes nest.
class kv_update_pass {
public:
    explicit kv_update_pass(kv_view* view) : view_(view) {
        if (view_ != nullptr)
            ++view_->update_depth;
    }
    ~kv_update_pass() {
        if (view_ != nullptr && --view_->update_depth == 0)
            view_->bounds_kept = false;
    }
    kv_update_pass(const kv_update_pass&) = delete;
    kv_update_pass& operator=(const kv_update_pass&) = delete;

private:
    kv_view* view_;
};

// ---- Links of the record (view_links.cpp, no platform needed) --------------------------------

// Stores the drawing and counts the attachment; 0 without view.
int view_ctx_drawing_attach(kv_view* view, kv_drawing* drawing);
// Counts the attachment down; 0 without view.
int view_ctx_drawing_detach(kv_view* view, kv_drawing* drawing);
// The attach count, 0 without view.
int view_ctx_drawing_count(const kv_view* view);
// The input state and the script context: getters answer null without view, setters 0 without
// view and 1 otherwise.
kv_state* view_ctx_state_get(const kv_view* view);
int view_ctx_state_set(kv_view* view, kv_state* state);
kv_kisp_context* view_ctx_kisp_get(const kv_view* view);
int view_ctx_kisp_set(kv_view* view, kv_kisp_context* context);
// The draw mode; the getter answers 0 (paint nothing) and the setter 0 without view.
int dev_draw_mode_set(kv_view* view, int mode);
int dev_draw_mode_get(const kv_view* view);
// Paints the list in the view's draw mode.
void elem_list_draw(kv_list list, kv_view* view);

// ---- Life cycle and binding -----------------------------------------------------------------

// A new view: no window, contexts, buffers, palette or colour table; thin-pen template style 0,
// width 1, colour 1; the shared geometric-pen brush; client size = the screen size; identity
// matrices; the engine's font slots; background and highlight colour 0, default highlight type
// 1, highlight line style 1, width 0; draw mode and current highlight type 1. Answers 1.
int view_ctx_new(kv_view*& view);
// Gives the window context its previous palette back, deletes the view's palette, both buffers,
// the patterns, the colour table and the logical palette, frees the record and nulls the
// pointer. 0 for a null view.
int view_ctx_free(kv_view*& view);

// Binds a window: its own context as window and feedback context, the target reset, the colour
// table from "colors.txt" of the colour folder and the patterns; 1 when all three succeed.
int dev_view_form(kv_view* view, wnd::Window* window, std::string_view color_dir);
// Binds a host-prepared window: handle, logical palette (the view owns it from now on), the
// host's device context as window and target context, the host's colour table and the
// patterns; 1 when both succeed. Such a view has no feedback context.
int dev_view_init(kv_view* view, wnd::Window* window, gdi::Dc* dc, gdi::LogPalette* palette,
                  int count, const gdi::Color* colors);
// Reads the client area of the window and stores the handle; the first time also selects a
// palette made from the logical palette into the window context (keeping the previous one);
// realises it; stores client origin, size and the device's colour planes. 0 without a window
// or client area.
int dev_view_assign(kv_view* view, wnd::Window* window);
// Selects the saved palette back into the target and deletes the view's palette; 0 without
// window.
int dev_view_release(kv_view* view);
// Adapts the buffers to the window's client size: KV_BUFFER_BASE keeps or makes the base buffer,
// KV_BUFFER_DISPLAY the display buffer, a buffer whose flag is clear is deleted, a kept one is
// made again only when the size changed; then stores size, origin 0, 0 and the planes. A target
// that was a deleted buffer goes back to the display buffer or the window. 0 without window or
// target.
int dev_view_resize(kv_view* view, int flags);
// Target := display buffer, else the window context; 0 without window or window context.
int dev_target_reset(kv_view* view);
// -1 for a view, 6 for none.
int dev_init(kv_view* view);
// Not supported: -1.
int dev_font_set_new(int font);

// ---- Colours -------------------------------------------------------------------------------

// The 16 built-in colours.
extern const std::array<gdi::Color, KV_BUILTIN_COLORS> kv_builtin_colors;

// One entry of "colors.txt".
struct kv_color_entry {
    int index; // 0..127
    int red;   // 0..255 each
    int green;
    int blue;
};
// Reads the entries of a colour file: white-space separated index, name, red, green, blue, as
// many as the file holds up to the first entry that is short or holds a bad number. An index
// outside 0..127 (compared as an unsigned 16-bit number) becomes 127, a component its low 8
// bits.
std::vector<kv_color_entry> colors_file_read(std::string_view dir);

// Builds the 128-entry colour table and logical palette: the built-ins as the target shows them,
// then the entries of "colors.txt" in the folder; entries no one sets are black. Answers the
// result of dev_color_table_set; 0 without view or window.
int dev_colors_load(kv_view* view, std::string_view dir);
// Installs a colour table of count entries copied from colors (which may be the view's own) and
// the logical palette: a palette other than the view's replaces it and the old one is freed.
// 0, with nothing taken, without view or window, for a null array or a negative count.
int dev_color_table_set(kv_view* view, gdi::LogPalette* palette, int count,
                        const gdi::Color* colors);
// Sets entry index to (red, green, blue), each taken as its low 8 bits; the palette is not
// changed. 6 without view, 102 without window, logical palette or colour table, 10 for an index
// outside the table, else 0.
int dev_color_set(kv_view* view, int index, std::string_view name, int red, int green, int blue);
// The colour of an entry; 0 without view or table and for an index outside the table.
gdi::Color dev_color_get(const kv_view* view, int index);
gdi::Color dev_background_color_get(const kv_view* view);
gdi::Color dev_highlight_color_get(const kv_view* view);
// 30 without view or for an index outside 0..127; else stores it, 0.
int dev_background_index_set(kv_view* view, int& index);
gdi::LogPalette* view_ctx_palette_get(const kv_view* view);

// ---- Contexts, buffers and drawing -----------------------------------------------------------

// The window; 0 without view.
int dev_view_hwnd_get(const kv_view* view, wnd::Window*& window);
// The target context, with the window; null when view, target or window is missing.
gdi::Dc* dev_dc_get(const kv_view* view, wnd::Window*& window);
// Sets the target; 0 without view.
int dev_dc_set(kv_view* view, gdi::Dc* dc);

// A memory context (the given one, or a new one) with a new width x height bitmap selected; the
// bitmap it replaces is deleted. Null on failure, the context then deleted.
gdi::Dc* dev_memdc_create(kv_view* view, gdi::Dc* dc, int width, int height);
// Deletes a buffer's bitmap and the context; null is ignored.
void dev_memdc_delete(gdi::Dc* dc);
// Deletes the buffer when not wanted, keeps it when it exists at the view's stored size, else
// makes it again; a failure leaves no buffer. A target that was the deleted buffer goes back to
// the display buffer or the window. Always 1.
int dev_memdc_resize(kv_view* view, gdi::Dc*& buffer, bool wanted, int width, int height);
// Fills the base buffer and then the display buffer, or without it the window, with the
// background colour. 0 without window, target or colour table.
int dev_view_clear(kv_view* view);
// The same for the base buffer alone; 0 without it.
int dev_base_buffer_clear(kv_view* view);
// Copies the display buffer to the window; 0 without display buffer.
int dev_display_buffer_show(kv_view* view);
// Copies the device rectangle that dev_area_restore repairs for the world box (margin included)
// from the display buffer to the window; 0 without display buffer.
int dev_display_buffer_show_area(kv_view* view, const kv_rect& box);
gdi::Dc* dev_base_buffer_get(const kv_view* view);
// Draws the list in the mode: 2 into the base buffer when there is one, 8 always into the base
// buffer (nothing without one), else into the display buffer or the window. 0 without window or
// window context.
int dev_elements_draw(kv_view* view, kv_list list, int mode);
// Redraws part of the view: the static picture into the base buffer (whole), the area (the
// list's bounds when use_bounds, else the world box, else the client area; plus 8 pixels) copied
// from it to the display buffer or window, the elements with dynamics over it. Without base
// buffer the list is drawn in mode 1. 0 without window or window context.
int dev_area_redraw(kv_view* view, kv_list list, const kv_rect* box, int use_bounds);
// Copies the box plus 18 pixels from the base buffer to the display buffer or window and draws
// the list over it in mode 1. 0 without window or base buffer.
int dev_area_restore(kv_view* view, kv_list list, const kv_rect& box);

// ---- Transforms ----------------------------------------------------------------------------

// Fits the world rectangle into the client area with one scale on both axes (the world grows
// on the axis where it is relatively short), world y up, device y down. 0, the matrices kept,
// without window or for an empty world rectangle or client area.
int dev_view_matrices_set(kv_view* view, const kv_rect& world);
// The current world-to-device matrix (null: the view's own); 0 without view.
int dev_matrix_set(kv_view* view, kv_matrix* matrix);
const kv_matrix* dev_matrix_get(const kv_view* view);
const kv_matrix* dev_inverse_matrix_get(const kv_view* view);
// Map n points with the current matrix and its inverse; answer 1 (0 without view).
int dev_world_to_device(const kv_view* view, const kv_point* points, int n, kv_device_point* out);
int dev_device_to_world(const kv_view* view, const kv_device_point* points, int n, kv_point* out);
// The device box of a width x height image centred on the world point: left, top and the five
// corners left-bottom, right-bottom, right-top, left-top, left-bottom (bottom = top + height).
int dev_image_box_at(const kv_view* view, kv_point point, int width, int height, int& left,
                     int& top, kv_device_point corners[5]);
// The device rectangle's corners (x, y), (x, y + h), (x + w, y + h), (x + w, y) in the world.
int dev_device_rect_to_world(const kv_view* view, std::int16_t x, std::int16_t y,
                             std::int16_t width, std::int16_t height, kv_point out[4]);
// Client origin and size; 0 without view.
int dev_client_area_get(const kv_view* view, kv_point& origin, kv_point& size);
int dev_client_size_get(const kv_view* view, int& width, int& height);

} // namespace kelvo
