// Drawing objects: pens, brushes, fonts, bitmaps, regions, palettes and the stock objects.
#include "platform/gdi/dc_internal.h"

#include <cmath>

namespace platform::gdi {

namespace {

// Largest bitmap: 64 M pixels (256 MB).
constexpr std::int64_t max_bitmap_pixels = std::int64_t{1} << 26;

// The dash runs of the thin styles, in pixels.
std::vector<double> thin_style_dashes(int style) {
    // Runs alternate drawn and gap, starting with drawn, so PenDashDot repeats every 9 + 6 + 3 + 6
    // = 24 pixels. Each list has an even length and needs no normalising. The empty list stands
    // for a solid line.
    switch (style) {
    case PenDash:
        return {18, 6};
    case PenDot:
        return {3, 3};
    case PenDashDot:
        return {9, 6, 3, 6};
    case PenDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// An odd array repeats with dashes and gaps swapped; gaps all 0 (or nothing at all) is solid.
std::vector<double> normalised_dashes(const std::vector<std::uint32_t>& in) {
    std::vector<double> out(in.begin(), in.end());
    // {4, 2, 1} becomes {4, 2, 1, 4, 2, 1}: in the second half the 4 and the 1 fall on odd indexes
    // and turn into gaps. After this, even indexes are drawn and odd ones are gaps.
    if (out.size() % 2 != 0)
        out.insert(out.end(), in.begin(), in.end());
    bool gaps = false;
    for (std::size_t i = 1; i < out.size(); i += 2)
        gaps = gaps || out[i] > 0;
    if (!gaps)
        out.clear();
    return out;
}

// Per pixel of the period: drawn (1) or gap (0).
std::vector<std::uint8_t> pixel_runs(const std::vector<double>& dashes) {
    // {3, 3} gives 1 1 1 0 0 0. DashCursor steps through this one pixel at a time and takes an
    // empty vector as a solid pen.
    std::vector<std::uint8_t> on;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        const auto len = static_cast<std::size_t>(std::max(0.0, std::round(dashes[i])));
        on.insert(on.end(), len, i % 2 == 0 ? 1 : 0);
    }
    return on;
}

Pen* make_stock_pen(Pen::Shape shape, Color color) {
    auto* p = new Pen(true);
    p->shape = shape;
    p->color = color;
    return p;
}

Brush* make_stock_brush(Brush::Style style, Color color) {
    auto* b = new Brush(true);
    b->style = style;
    b->color = color;
    return b;
}

} // namespace

// The first call builds the whole set, whichever object is asked for, and the language runs each
// static initialiser once even when threads race. Later calls hand out the same pointers.
Object* stock(StockObject which) {
    // Made once and kept for the program's life.
    static Pen* const black_pen = make_stock_pen(Pen::Shape::Thin, rgb(0, 0, 0));
    static Pen* const white_pen = make_stock_pen(Pen::Shape::Thin, rgb(255, 255, 255));
    static Pen* const null_pen = make_stock_pen(Pen::Shape::Null, 0);
    static Brush* const white_brush = make_stock_brush(Brush::Style::Solid, rgb(255, 255, 255));
    static Brush* const black_brush = make_stock_brush(Brush::Style::Solid, rgb(0, 0, 0));
    static Brush* const null_brush = make_stock_brush(Brush::Style::Null, 0);
    static Font* const system_font = [] {
        auto* f = new Font(true);
        f->logical.face = "system";
        return f;
    }();
    static Palette* const default_palette = new Palette(true);
    // Only the size is set here; unlike bitmap_create, no pixel image is assigned.
    static Bitmap* const default_bitmap = [] {
        auto* b = new Bitmap(true);
        b->size = {1, 1};
        return b;
    }();
    switch (which) {
    case StockObject::WhiteBrush:
        return white_brush;
    case StockObject::BlackBrush:
        return black_brush;
    case StockObject::NullBrush:
        return null_brush;
    case StockObject::WhitePen:
        return white_pen;
    case StockObject::BlackPen:
        return black_pen;
    case StockObject::NullPen:
        return null_pen;
    case StockObject::SystemFont:
        return system_font;
    case StockObject::DefaultPalette:
        return default_palette;
    case StockObject::DefaultBitmap:
        return default_bitmap;
    }
    return nullptr;
}

Bitmap* bitmap_create(int width, int height) {
    // The product is taken in 64 bits so that large sides cannot wrap past the limit: 8192 x 8192
    // is exactly 2^26 and passes, 8193 x 8192 is refused.
    if (width <= 0 || height <= 0 || std::int64_t{width} * height > max_bitmap_pixels)
        return nullptr;
    QImage image(width, height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had. Testing before the Bitmap is made leaves
    // nothing to free.
    if (image.isNull())
        return nullptr;
    // A new QImage holds undefined pixels, so start from black, with the top byte at 0xff as
    // Format_RGB32 expects.
    image.fill(0xff000000u);
    auto* b = new Bitmap;
    b->image = std::move(image);
    b->size = {width, height};
    return b;
}

Bitmap* bitmap_create_mono16(std::span<const std::uint8_t, 32> rows) {
    auto* b = new Bitmap;
    b->mono = true;
    b->size = {16, 16};
    // Two bytes per row, the first holding the left eight pixels: 0x80, 0x01 gives 0x8001, which
    // sets the leftmost and rightmost pixels. painter_brush reads bit 15 - x for pixel x.
    for (std::size_t i = 0; i < 16; ++i)
        b->rows[i] = static_cast<std::uint16_t>((rows[2 * i] << 8) | rows[2 * i + 1]);
    return b;
}

Pen* pen_create(int style, int width, Color color) {
    if (style < PenSolid || style > PenNull)
        return nullptr;
    auto* p = new Pen;
    p->color = color & 0xffffffu;
    // Widths of 0 and below are stored as 1 and take the thin branch below, as width 1 does.
    p->width = std::max(width, 1);
    if (style == PenNull) {
        p->shape = Pen::Shape::Null;
    } else if (width > 1) {
        // Wide pens of every style draw solid, with round ends and joints.
        p->shape = Pen::Shape::Wide;
        p->round = true;
    } else {
        p->shape = Pen::Shape::Thin;
        p->dashes = thin_style_dashes(style);
        p->pixel_runs = pixel_runs(p->dashes);
    }
    return p;
}

Pen* pen_create_indirect(const LogPen& pen) {
    return pen_create(pen.style, pen.width, pen.color);
}

Pen* pen_create_geometric(const GeometricPen& pen) {
    // An empty array is refused; a solid pen is asked for with gaps of 0, such as {1, 0}, which
    // normalised_dashes reduces to nothing.
    if (pen.dashes.empty())
        return nullptr;
    auto* p = new Pen;
    p->color = pen.color & 0xffffffu;
    p->dashes = normalised_dashes(pen.dashes);
    if (pen.width < 2) {
        p->shape = Pen::Shape::Thin;
        p->width = 1;
        p->pixel_runs = pixel_runs(p->dashes);
    } else {
        // A wide pen keeps its dashes as lengths and gets no pixel_runs, which serve thin lines
        // drawn pixel by pixel.
        p->shape = Pen::Shape::Wide;
        p->width = pen.width;
    }
    return p;
}

Brush* brush_create_solid(Color color) {
    auto* b = new Brush;
    b->style = Brush::Style::Solid;
    b->color = color & 0xffffffu;
    return b;
}

Brush* brush_create_pattern(const Bitmap* mono16) {
    if (mono16 == nullptr || !mono16->mono || mono16->delete_pending)
        return nullptr;
    auto* b = new Brush;
    b->style = Brush::Style::Pattern;
    // The rows are copied, so the brush does not need the bitmap afterwards.
    b->rows = mono16->rows;
    return b;
}

Font* font_create(const FontSpec& wanted) {
    auto* f = new Font;
    f->logical = wanted;
    // Face names end at a 0 byte and keep at most 31 bytes.
    const std::size_t end = std::min(f->logical.face.find('\0'), std::size_t{31});
    // find gives npos when there is no 0 byte, so end is then 31. Without this test, resize would
    // pad a shorter name with 0 bytes.
    if (end < f->logical.face.size())
        f->logical.face.resize(end);
    return f;
}

Region* region_create_rect(int left, int top, int right, int bottom) {
    auto* r = new Region;
    // Corners may come in either order: left 30 and right 10 are stored as 10 and 30. Equal sides
    // are accepted and give an empty rectangle.
    r->rect = {std::min(left, right), std::min(top, bottom), std::max(left, right),
               std::max(top, bottom)};
    return r;
}

LogPalette* logpalette_alloc(int count) {
    if (count < 0 || count > 65535)
        return nullptr;
    auto* p = new LogPalette;
    p->entries.resize(static_cast<std::size_t>(count));
    return p;
}

void logpalette_free(LogPalette* palette) {
    delete palette;
}

Palette* palette_create(const LogPalette* palette) {
    if (palette == nullptr || palette->version != 0x300)
        return nullptr;
    auto* p = new Palette;
    // The entries are copied; the caller still owns the LogPalette and releases it with
    // logpalette_free.
    p->entries = palette->entries;
    return p;
}

bool object_delete(Object* object) {
    if (object == nullptr)
        return false;
    // Tested before the selection count, so a shared stock object is never marked or freed, yet
    // the caller sees success.
    if (object->stock)
        return true;
    // A second delete of an object that is still waiting fails.
    if (object->delete_pending)
        return false;
    if (object->selections > 0) {
        // A selected object is still in use, so it is only marked here and stays allocated.
        // brush_create_pattern refuses a bitmap in this state.
        object->delete_pending = true;
        return true;
    }
    delete object;
    return true;
}

} // namespace platform::gdi
