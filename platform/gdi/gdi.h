// The drawing layer: device contexts over memory bitmaps, window images and printers, with the
// drawing objects and pixel rules the engine was written for.
//
// Pixel rules on raster surfaces (memory bitmaps, window images): a rectangle fills its interior
// and draws its outline as disjoint pixel sets and leaves out its right and bottom edge; lines
// and polylines leave out their last pixel, so a joint is drawn once; polygons fill alternately;
// ellipse, arc, pie and chord take a bounding box and two radial points and run
// counter-clockwise on the screen; set_pixel, fill_rect, bit_blt, stretch_dib and text ignore
// the raster operation; everything else goes through it, so a shape drawn twice in not-xor or
// xor mode leaves every pixel as it was. Antialiasing is off everywhere.
//
// Printer surfaces have no raster operations: not-xor and mask draw the plain colour, xor its
// inverse, and a pattern brush in mask mode only its 0-bits, which is what those operations
// give on white paper.
//
// A call with a null device context or object does nothing and answers failure.
#pragma once

#include "platform/gdi/gdi_fwd.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;

namespace platform::gdi {

// ---- Values -------------------------------------------------------------------------------

// Colours are 0x00BBGGRR.
constexpr Color rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16));
}
constexpr int color_red(Color c) {
    return static_cast<int>(c & 0xff);
}
constexpr int color_green(Color c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int color_blue(Color c) {
    return static_cast<int>((c >> 16) & 0xff);
}
// The answer of the colour setters on failure.
inline constexpr Color color_invalid = 0xffffffffu;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// right and bottom lie outside the rectangle.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Raster operations (how a pen or brush colour combines with the pixel below).
enum RasterOp : int { RopXor = 7, RopMask = 9, RopNotXor = 10, RopCopy = 13 };

// Background mode: whether dash gaps and text cells are filled with the background colour.
enum BkMode : int { BkTransparent = 1, BkOpaque = 2 };

// Text alignment: the output point is the top-left or the bottom-left corner of the text cell.
enum TextAlign : int { AlignTop = 0, AlignBottom = 8 };

// Pen styles of pen_create. The dashed styles are thin: dot 3/3, dash 18/6, dash-dot 9/6/3/6 and
// dash-dot-dot 9/3/3/3/3/3 pixels, running on across joints; wider pens of these styles draw
// solid.
enum PenStyle : int {
    PenSolid = 0,
    PenDash = 1,
    PenDot = 2,
    PenDashDot = 3,
    PenDashDotDot = 4,
    PenNull = 5
};

struct LogPen {
    int style = PenSolid;
    int width = 1;
    Color color = 0;
};

// A geometric pen: flat caps, bevel joins, a dash array (dash, gap, ...) in device pixels. A
// width below 2 draws one pixel wide; an array whose gaps are all 0 draws solid.
struct GeometricPen {
    int width = 1;
    Color color = 0;
    std::vector<std::uint32_t> dashes;
};

// Height above 0: cell height (ascent + descent) in pixels, the nearest the face has; below 0:
// character height; 0: a 16-pixel cell. Sizes beyond 4096 pixels draw at 4096. Escapement in
// tenths of a degree counter-clockwise (taken modulo 3600). Weight 1 to 1000, 0 normal (400).
// The face name is CP1252 bytes, at most 31 of them are used; an unknown face falls back to
// DejaVu Sans, then to the default family, which "system" names.
struct FontSpec {
    int height = 0;
    int escapement = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    std::string face;
};

struct TextMetrics {
    int height = 0;
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    int weight = 0;
    bool italic = false;
};

struct DeviceCaps {
    int horz_res = 0; // paint area in pixels
    int vert_res = 0;
    double horz_size_mm = 0; // paint area in millimetres
    double vert_size_mm = 0;
    int planes = 1;
    int bits_per_pixel = 32;
    bool printer = false;
};

// ---- Logical palettes ---------------------------------------------------------------------

inline constexpr std::uint8_t palette_no_collapse = 4;

struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
};

// A logical palette (version 0x300). Made and freed only by logpalette_alloc and
// logpalette_free, so a palette made by a host can be handed to and freed by the engine.
class LogPalette {
public:
    std::uint16_t version = 0x300;
    std::vector<PaletteEntry> entries;

private:
    LogPalette() = default;
    ~LogPalette() = default;
    friend LogPalette* logpalette_alloc(int count);
    friend void logpalette_free(LogPalette* palette);
};

// count entries, all zero; null for a negative count.
LogPalette* logpalette_alloc(int count);
void logpalette_free(LogPalette* palette);

// ---- Drawing objects ----------------------------------------------------------------------

enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette };

struct Object {
    Object(ObjectKind k, bool is_stock) : kind(k), stock(is_stock) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const ObjectKind kind;
    const bool stock;
    int selections = 0;          // device contexts that have it selected
    bool delete_pending = false; // deleted while selected: goes when the last one lets it go
};

struct Pen : Object {
    enum class Shape { Null, Thin, Wide };
    Pen() : Object(ObjectKind::Pen, false) {}
    explicit Pen(bool is_stock) : Object(ObjectKind::Pen, is_stock) {}
    Shape shape = Shape::Thin;
    Color color = 0;
    int width = 1;
    bool round = false;                   // wide pens of pen_create: round caps and joins
    std::vector<double> dashes;           // on, off, ... in pixels; empty: solid
    std::vector<std::uint8_t> pixel_runs; // thin pens: 1 or 0 per pixel of the dash period
};

struct Brush : Object {
    enum class Style { Null, Solid, Pattern };
    Brush() : Object(ObjectKind::Brush, false) {}
    explicit Brush(bool is_stock) : Object(ObjectKind::Brush, is_stock) {}
    Style style = Style::Solid;
    Color color = 0;
    std::array<std::uint16_t, 16> rows{}; // pattern, bit 15 the leftmost pixel
};

struct DeviceFont;

struct Font : Object {
    Font() : Object(ObjectKind::Font, false) {}
    explicit Font(bool is_stock) : Object(ObjectKind::Font, is_stock) {}
    FontSpec logical;
    // The device font last made for it from the cache of device fonts, with the resolution it
    // was made for and the cache's generation then: a font selected again and again (texts of
    // one look) finds it without a look-up.
    mutable std::shared_ptr<const DeviceFont> made;
    mutable int made_dpi_x = 0;
    mutable int made_dpi_y = 0;
    mutable std::uint64_t made_generation = 0;
};

struct Bitmap : Object {
    Bitmap() : Object(ObjectKind::Bitmap, false) {}
    explicit Bitmap(bool is_stock) : Object(ObjectKind::Bitmap, is_stock) {}
    QImage image; // RGB32; null for monochrome bitmaps
    bool mono = false;
    std::array<std::uint16_t, 16> rows{}; // monochrome 16 x 16, bit 15 the leftmost pixel
    Size size;
};

struct Region : Object {
    Region() : Object(ObjectKind::Region, false) {}
    Rect rect;
};

struct Palette : Object {
    Palette() : Object(ObjectKind::Palette, false) {}
    explicit Palette(bool is_stock) : Object(ObjectKind::Palette, is_stock) {}
    std::vector<PaletteEntry> entries;
};

enum class StockObject {
    WhiteBrush,
    BlackBrush,
    NullBrush,
    WhitePen,
    BlackPen,
    NullPen,
    SystemFont,
    DefaultPalette,
    DefaultBitmap
};

// Stock objects exist for the whole program; deleting them does nothing.
Object* stock(StockObject which);

// A width x height RGB32 bitmap, black; null for an empty or too large size.
Bitmap* bitmap_create(int width, int height);
// A 16 x 16 monochrome bitmap from 16 rows of two bytes, the leftmost pixel in the high bit.
Bitmap* bitmap_create_mono16(std::span<const std::uint8_t, 32> rows);

// Pens: null for an unknown style or a geometric pen without dash entries.
Pen* pen_create(int style, int width, Color color);
Pen* pen_create_indirect(const LogPen& pen);
Pen* pen_create_geometric(const GeometricPen& pen);

Brush* brush_create_solid(Color color);
// A pattern brush from a monochrome 16 x 16 bitmap (copied): 0-bits are painted in the text
// colour, 1-bits in the background colour, both taken when filling, the tile fixed to device
// pixel 0, 0.
Brush* brush_create_pattern(const Bitmap* mono16);

Font* font_create(const FontSpec& wanted);
Region* region_create_rect(int left, int top, int right, int bottom);
Palette* palette_create(const LogPalette* palette);

// Deletes a drawing object. One that is still selected goes when it is deselected or its device
// context is deleted. Stock objects ignore it (answer true).
bool object_delete(Object* object);

// ---- Device contexts ----------------------------------------------------------------------

// A memory device context with the 1 x 1 stock bitmap selected (it draws nothing until a bitmap
// is selected). like is not used: every memory bitmap is RGB32.
Dc* dc_create_memory(const Dc* like = nullptr);

// A device context on a window image. damage is called with the device rectangle each drawing
// call changed. The image belongs to the caller, who keeps it alive for the context's life or
// detaches it with dc_set_surface(dc, nullptr).
Dc* dc_create_window(QImage* surface, std::function<void(const Rect&)> damage);
void dc_set_surface(Dc* dc, QImage* surface);

// Holds back the damage calls of a window context, for a run of many small drawing calls:
// while held, the rectangles drawn are gathered, and the last release reports their union in
// one call. Holds nest; a context without damage call ignores them.
void dc_hold_damage(Dc* dc);
void dc_release_damage(Dc* dc);

// A printer device context painting on a QPdfWriter or QPrinter, which must outlive it.
// Deleting the context ends the document.
Dc* dc_create_printer(QPagedPaintDevice* device);

// A printer device context on an image of the given pixels (white), the page measuring the
// given millimetres; for tests of the printer rules.
Dc* dc_create_image_printer(Size pixels, double width_mm, double height_mm);

// Deletes a memory or printer device context and lets go of its objects; window contexts
// belong to their window (false).
bool dc_delete(Dc* dc);

// The image a memory (selected bitmap), window or image printer context draws on; null else.
const QImage* dc_image(const Dc* dc);

bool dc_is_printer(const Dc* dc);

// Every device context has a 32-bit id, never 0 and never reused; dc_from_id answers null for
// an id whose context is gone.
std::uint32_t dc_id(const Dc* dc);
Dc* dc_from_id(std::uint32_t id);

// Selects a pen, brush, font or bitmap (memory contexts only); answers the object it replaces,
// null on failure (nothing selected then).
Object* select_object(Dc* dc, Object* object);
// The clip rectangle in device pixels (a copy of the region's); null removes it.
bool select_clip_region(Dc* dc, const Region* region);
// The clip rectangle in force, in device pixels: true and the rectangle when there is one, false
// (rectangle untouched) when there is none or no context.
bool get_clip_rect(const Dc* dc, Rect* out);

// Setters answer the previous value, 0 (color_invalid for colours) on failure.
int set_rop2(Dc* dc, int rop);
int get_rop2(const Dc* dc);
int set_bk_mode(Dc* dc, int mode);
int get_bk_mode(const Dc* dc);
Color set_bk_color(Dc* dc, Color color);
Color get_bk_color(const Dc* dc);
Color set_text_color(Dc* dc, Color color);
Color get_text_color(const Dc* dc);
int set_text_align(Dc* dc, int align);
int get_text_align(const Dc* dc);
// Logical 0, 0 is drawn at device x, y.
bool set_viewport_origin(Dc* dc, int x, int y, Point* old = nullptr);
Point get_viewport_origin(const Dc* dc);

// ---- Drawing ------------------------------------------------------------------------------

bool move_to(Dc* dc, int x, int y, Point* old = nullptr);
Point current_position(const Dc* dc);
bool line_to(Dc* dc, int x, int y);
bool polyline(Dc* dc, std::span<const Point> points);
bool polygon(Dc* dc, std::span<const Point> points);
bool rectangle(Dc* dc, int left, int top, int right, int bottom);
bool ellipse(Dc* dc, int left, int top, int right, int bottom);
bool arc(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end);
bool pie(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end);
bool chord(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
           int y_end);
// Answers the colour set, color_invalid on failure or outside the surface.
Color set_pixel(Dc* dc, int x, int y, Color color);
bool fill_rect(Dc* dc, const Rect& rect, const Brush* brush);

// Copies width x height pixels from src at sx, sy to dc at x, y (both logical).
bool bit_blt(Dc* dc, int x, int y, int width, int height, const Dc* src, int sx, int sy);

// A device-independent bitmap: bottom-up rows of 1 or 8 bits per pixel, each row padded to 4
// bytes; the colour table as blue, green, red, reserved bytes per entry.
struct DibInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    int bit_count = 8;
    std::span<const std::uint8_t> color_table;
};
// Draws the source rectangle (sx, sy its lower-left corner counted from the bottom row) of the
// bitmap into the destination rectangle, scaling by repeating pixels. Refuses a header or pixel
// block that does not fit.
bool stretch_dib(Dc* dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                 const DibInfo& info, std::span<const std::uint8_t> bits);

// Text from CP1252 bytes in the selected font and the text colour, at the output point the text
// alignment gives, turned by the font's escapement.
bool text_out(Dc* dc, int x, int y, std::string_view text);
// Advance width and cell height of the text.
bool text_extent(Dc* dc, std::string_view text, Size* size);

// Where a text was last found among those its device font keeps: a caller that measures and
// draws the same text again and again (an element redrawn) hands the same mark to each call and
// is spared the look-up of the text. Only a hint: a mark of another font, of forgotten texts or
// of other bytes is passed over and filled afresh.
struct TextMark {
    const void* entry = nullptr;
    std::uint64_t font_serial = 0;
    std::int32_t stamp = -1; // the stamp drawn last, by its place in the entry
};
// text_out and text_extent through the mark.
bool text_out(Dc* dc, int x, int y, std::string_view text, TextMark* mark);
bool text_extent(Dc* dc, std::string_view text, Size* size, TextMark* mark);
bool text_metrics(Dc* dc, TextMetrics* metrics);
// Fonts made for a device, with their metrics and measured widths, are kept for the next context
// that selects a font of the same face, height, weight and style, the least recently used going
// first once `capacity` are kept; 0 makes every selected font afresh.
void font_cache_set_capacity(std::size_t capacity);
std::size_t font_cache_capacity();

DeviceCaps device_caps(const Dc* dc);

// CP1252 bytes as a QString, for texts that cross into Qt.
QString cp1252_to_qstring(std::string_view bytes);

// Palettes are bookkeeping only (every surface shows true colour).
Palette* select_palette(Dc* dc, Palette* palette, bool background);
int realize_palette(Dc* dc);
Color nearest_color(const Dc* dc, Color color);

} // namespace platform::gdi
