// The device context record and the helpers the drawing sources share.
#pragma once

#include "platform/gdi/gdi.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::gdi {

// A rectangle of device pixels in 64 bits, right and bottom outside.
struct IRect {
    std::int64_t l = 0;
    std::int64_t t = 0;
    std::int64_t r = 0;
    std::int64_t b = 0;
    bool empty() const { return l >= r || t >= b; }
    IRect intersect(const IRect& o) const {
        return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
    }
};

struct PointF {
    double x = 0;
    double y = 0;
};

struct Dc {
    enum class Kind { Memory, Window, Printer, ImagePrinter };

    Kind kind = Kind::Memory;
    std::uint32_t id = 0;

    // Raster surfaces: the image drawn on (memory: the selected bitmap's; window: the window's).
    QImage* surface = nullptr;
    std::function<void(const Rect&)> damage;
    int damage_holds = 0; // dc_hold_damage calls not yet released
    IRect held_damage;    // union of what was drawn while held

    // Printer surfaces: the painter, the page in pixels and millimetres.
    QPagedPaintDevice* device = nullptr;
    std::unique_ptr<QImage> page_image;
    std::unique_ptr<QPainter> painter;
    Size page_pixels;
    double page_width_mm = 0;
    double page_height_mm = 0;

    // Selected objects.
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr;
    Palette* palette = nullptr;

    int rop = RopCopy;
    int bk_mode = BkOpaque;
    Color bk_color = rgb(255, 255, 255);
    Color text_color = 0;
    int text_align = AlignTop;
    Point origin;
    bool has_clip = false;
    Rect clip;
    Point position;
    std::int64_t thin_style_pos = 0; // pixels of the thin pen's dash pattern used by a line_to run
    double wide_dash_pos = 0;        // length of the wide pen's dash pattern used by that run

    // The selected font made for this context's device.
    const Font* resolved_for = nullptr;
    std::optional<QFont> resolved_font;

    std::vector<std::uint8_t> mask; // scratch for shapes

    bool printer() const { return kind == Kind::Printer || kind == Kind::ImagePrinter; }
    // The part of the device that may be drawn on: surface (or page) and clip rectangle.
    IRect drawable() const;
    void report_damage(const IRect& r);
};

// 0x00BBGGRR to 0xAARRGGBB, opaque.
inline QRgb to_qrgb(Color c) {
    return 0xff000000u | ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
}
inline Color from_qrgb(QRgb c) {
    return ((c >> 16) & 0xffu) | (c & 0xff00u) | ((c & 0xffu) << 16);
}

// How a source pixel combines with a destination pixel under a raster operation (RGB32).
inline QRgb apply_rop(int rop, QRgb src, QRgb dst) {
    switch (rop) {
    case RopXor:
        return (src ^ dst) | 0xff000000u;
    case RopNotXor:
        return ~(src ^ dst) | 0xff000000u;
    case RopMask:
        return src & dst;
    default:
        return src;
    }
}

// The colour a printer shows for a pen or brush colour under a raster operation: what the
// operation gives over white paper.
inline Color printer_color(int rop, Color c) {
    return rop == RopXor ? (~c & 0xffffffu) : c;
}

// Counts a selection of the object (inline: every paint selects a pen and selects it back).
inline void object_retain(Object* object) {
    if (object != nullptr && !object->stock)
        ++object->selections;
}
// Releases a selection; deletes an object whose deletion waited for it.
inline void object_release(Object* object) {
    if (object == nullptr || object->stock)
        return;
    if (--object->selections == 0 && object->delete_pending)
        delete object;
}

// The selected font made for the context's device; null without a Qt application.
const QFont* dc_font(Dc& dc);

} // namespace platform::gdi
