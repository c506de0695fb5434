// The device context record and the helpers the drawing sources share.
#pragma once

#include "platform/gdi/gdi.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The pixels a text in a font covers, drawn at a whole output point with a transparent
// background: runs of pixels relative to that point. Texts drawn at whole points differ only by
// the point, so what the font engine drew once is repeated. Not usable where the drawing showed
// pixels that are not wholly covered or that reached the edge of the picture it was taken from.
struct TextStamp {
    struct Run {
        std::int32_t y = 0;
        std::int32_t x0 = 0;
        std::int32_t x1 = 0; // outside
    };
    std::vector<Run> runs;
    bool usable = false;
};

// A font made for a device, with the metrics every text in it needs, the advance widths of the
// texts measured in it so far (CP1252 bytes to pixels) and the stamps of the texts drawn in it.
struct DeviceFont {
    DeviceFont(const QFont& made, const QPaintDevice* device);
    DeviceFont(const DeviceFont&) = delete;
    DeviceFont& operator=(const DeviceFont&) = delete;
    ~DeviceFont();

    QFont font;
    QFontMetrics metrics;
    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;

    // What is known of one text in the font: its advance width and its stamps, each for an
    // escapement and an alignment (top or bottom).
    struct TextEntry {
        struct Turned {
            int escapement = 0;
            bool bottom = false;
            TextStamp stamp;
        };
        int width = 0;
        std::vector<Turned> stamps;
        const TextStamp* stamp(int escapement, bool bottom) const {
            for (const Turned& t : stamps)
                if (t.escapement == escapement && t.bottom == bottom)
                    return &t.stamp;
            return nullptr;
        }
        // The same, first at the place the mark holds (a text drawn again in its turn); the
        // place found is marked.
        const TextStamp* stamp(int escapement, bool bottom, TextMark* mark) const {
            if (mark == nullptr)
                return stamp(escapement, bottom);
            if (mark->stamp >= 0 && static_cast<std::size_t>(mark->stamp) < stamps.size()) {
                const Turned& t = stamps[static_cast<std::size_t>(mark->stamp)];
                if (t.escapement == escapement && t.bottom == bottom)
                    return &t.stamp;
            }
            for (std::size_t i = 0; i < stamps.size(); ++i)
                if (stamps[i].escapement == escapement && stamps[i].bottom == bottom) {
                    mark->stamp = static_cast<std::int32_t>(i);
                    return &stamps[i].stamp;
                }
            return nullptr;
        }
    };

    // The entry of the text, made with its width measured when first asked for; null where
    // fonts are not kept, for the empty text, and when the bound of texts kept is reached.
    const TextEntry* text(std::string_view text) const;
    // The same through a caller's mark: the entry the mark holds when it is this font's, from
    // before its texts were last forgotten, and of the same bytes; else looked up and marked.
    const TextEntry* text(std::string_view text, TextMark* mark) const;
    // The advance width of the text, from its entry where there is one.
    int width(std::string_view text) const;
    // Keeps the stamp of the text for the escapement and alignment and answers it; null where
    // the text has no entry or the bound of stamps kept is reached.
    const TextStamp* keep_stamp(std::string_view text, int escapement, bool bottom,
                                TextStamp stamp) const;
    void forget_texts() const;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    mutable std::unordered_map<std::string, TextEntry, Hash, std::equal_to<>> texts;
    mutable std::pair<const std::string, TextEntry>* last_text = nullptr;
    // Names this font with the texts it keeps now: unique among all fonts made, and new
    // whenever its texts are forgotten, so that marks of entries that went are not taken.
    mutable std::uint64_t serial = 0;
};

// Whether the stamps kept leave room for more.
bool stamp_room();

// The device font for the font on the device, from the cache of device fonts.
std::shared_ptr<const DeviceFont> device_font(const Font& font, const QPaintDevice* device);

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
    std::shared_ptr<const DeviceFont> resolved_font;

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
const DeviceFont* dc_font(Dc& dc);

} // namespace platform::gdi
