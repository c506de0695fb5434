// Device fonts and text output.
#include "platform/gdi/painter.h"

#include "platform/base/cp1252.h"

#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QTransform>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <string>

namespace platform::gdi {

namespace {

bool have_gui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

const QPaintDevice* paint_device(const Dc& dc) {
    if (dc.device != nullptr)
        return dc.device;
    if (dc.page_image)
        return dc.page_image.get();
    return dc.surface;
}

// Stamps are taken of texts the raster engine draws from its glyph cache; larger fonts it fills
// as outlines, with pixels that are not wholly covered. Output points stay in this range, where
// the engine's fixed-point positions keep their fractions.
constexpr int max_stamp_pixel_size = 60;
constexpr double max_stamp_coordinate = 1 << 20;
// The largest picture a stamp is taken from, in pixels.
constexpr std::int64_t max_stamp_area = std::int64_t{1} << 22;

// Whether the stamp of a text with this cell box and escapement is what the engine draws there.
// Turned by other than 0, 90 or 270 degrees (the turns whose sine and cosine the engine takes
// exactly) positions have fractions the engine cuts towards 0, so such a text repeats its stamp
// only at positive coordinates.
bool stamp_fits(int escapement, double l, double t, double r, double b) {
    if (l <= -max_stamp_coordinate || t <= -max_stamp_coordinate || r >= max_stamp_coordinate ||
        b >= max_stamp_coordinate)
        return false;
    return escapement == 0 || escapement == 900 || escapement == 2700 || (l >= 1 && t >= 1);
}

// Where a text goes: the output point, the escapement in tenths of a degree, the top of the cell
// relative to the output point, the advance width and the cell height.
struct TextPlace {
    double ox = 0;
    double oy = 0;
    int escapement = 0;
    double top = 0;
    int width = 0;
    int height = 0;
};

// The painter steps of a text, turned by the escapement about the output point; with a
// background colour the cell is filled first.
void paint_text(QPainter& p, const DeviceFont& font, const TextPlace& at, const QColor* background,
                const QColor& ink, std::string_view text) {
    QTransform tr;
    tr.translate(at.ox, at.oy);
    tr.rotate(-at.escapement / 10.0);
    p.setTransform(tr);
    p.setFont(font.font);
    if (background != nullptr)
        p.fillRect(QRectF(0, at.top, at.width, at.height), *background);
    p.setPen(ink);
    p.drawText(QPointF(0, at.top + font.ascent), cp1252_to_qstring(text));
}

// The stamp of the text with its cell box (l, t, r, b) relative to the output point: drawn in
// black on a white picture with room of a cell height and more around the box.
TextStamp take_stamp(const DeviceFont& font, TextPlace at, double l, double t, double r, double b,
                     std::string_view text) {
    TextStamp stamp;
    const int margin = at.height + 8;
    const int x0 = static_cast<int>(std::floor(l)) - margin;
    const int y0 = static_cast<int>(std::floor(t)) - margin;
    const int w = static_cast<int>(std::ceil(r)) + margin - x0 + 1;
    const int h = static_cast<int>(std::ceil(b)) + margin - y0 + 1;
    // Long turned texts would need a large picture: they are drawn as they come.
    if (static_cast<std::int64_t>(w) * h > max_stamp_area)
        return stamp;
    // One picture serves every stamp (its paint engine is made once), grown as needed; only the
    // part a stamp uses is cleared and drawn on.
    static QImage picture;
    if (picture.width() < w || picture.height() < h) {
        picture = QImage(std::max(w, picture.width()), std::max(h, picture.height()),
                         QImage::Format_RGB32);
        if (picture.isNull())
            return stamp;
    }
    {
        QPainter p(&picture);
        p.setClipRect(QRect(0, 0, w, h));
        p.fillRect(QRect(0, 0, w, h), QColor(Qt::white));
        p.setRenderHint(QPainter::TextAntialiasing, false);
        at.ox = -x0;
        at.oy = -y0;
        paint_text(p, font, at, nullptr, QColor(Qt::black), text);
    }
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w;) {
            if ((row[x] & 0xffffffu) == 0xffffffu) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && (row[x] & 0xffffffu) == 0)
                ++x;
            // Partly covered pixels depend on what is below; ink at the edge may go on beyond it.
            if (x == start || start == 0 || x == w || y == 0 || y == h - 1) {
                stamp.runs.clear();
                return stamp;
            }
            stamp.runs.push_back({y + y0, start + x0, x + x0});
        }
    }
    stamp.usable = true;
    return stamp;
}

// Sets the stamp's pixels, moved to the output point, inside the drawable part.
void stamp_draw(QImage& surface, const TextStamp& stamp, std::int64_t ox, std::int64_t oy,
                const IRect& drawable, QRgb ink) {
    uchar* bits = surface.bits();
    const qsizetype line = surface.bytesPerLine();
    for (const TextStamp::Run& run : stamp.runs) {
        const std::int64_t y = oy + run.y;
        if (y < drawable.t || y >= drawable.b)
            continue;
        const std::int64_t xa = std::max(ox + run.x0, drawable.l);
        const std::int64_t xb = std::min(ox + run.x1, drawable.r);
        if (xa >= xb)
            continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * line);
        std::fill(row + xa, row + xb, ink);
    }
}

} // namespace

QString cp1252_to_qstring(std::string_view bytes) {
    const std::u16string s = platform::cp1252_to_utf16(bytes);
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

const DeviceFont* dc_font(Dc& dc) {
    if (!have_gui())
        return nullptr;
    if (dc.resolved_for != dc.font || !dc.resolved_font) {
        dc.resolved_font = device_font(*dc.font, paint_device(dc));
        dc.resolved_for = dc.font;
    }
    return dc.resolved_font.get();
}

bool text_out(Dc* dc, int x, int y, std::string_view text) {
    return text_out(dc, x, y, text, nullptr);
}

bool text_out(Dc* dc, int x, int y, std::string_view text, TextMark* mark) {
    if (dc == nullptr)
        return false;
    const DeviceFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    if (text.empty())
        return true;
    const int ascent = font->ascent;
    const int height = ascent + font->descent;
    const DeviceFont::TextEntry* entry = font->text(text, mark);
    const int width = entry != nullptr ? entry->width : font->width(text);
    const int escapement = ((dc->font->logical.escapement % 3600) + 3600) % 3600;
    const double ox = static_cast<double>(x) + dc->origin.x;
    const double oy = static_cast<double>(y) + dc->origin.y;
    const double top = (dc->text_align & AlignBottom) != 0 ? -height : 0;

    // The device box of the turned cell; nothing to do where it misses the drawable part.
    const IRect drawable = dc->drawable();
    const double a = escapement * std::numbers::pi / 1800;
    // Most texts are not turned: cos 0 and sin 0 are 1 and 0.
    const double ca = escapement == 0 ? 1.0 : std::cos(a);
    const double sa = escapement == 0 ? 0.0 : std::sin(a);
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, b = -HUGE_VAL;
    for (const auto& [cx, cy] :
         {std::pair{0.0, top}, std::pair{double(width), top}, std::pair{0.0, top + height},
          std::pair{double(width), top + height}}) {
        // Counter-clockwise on the screen (y down).
        const double px = ox + cx * ca + cy * sa;
        const double py = oy - cx * sa + cy * ca;
        l = std::min(l, px);
        t = std::min(t, py);
        r = std::max(r, px);
        b = std::max(b, py);
    }
    if (r + 2 < static_cast<double>(drawable.l) || l - 2 > static_cast<double>(drawable.r) ||
        b + 2 < static_cast<double>(drawable.t) || t - 2 > static_cast<double>(drawable.b) ||
        drawable.empty())
        return true;
    const IRect touched = IRect{static_cast<std::int64_t>(std::floor(l)) - 2,
                                static_cast<std::int64_t>(std::floor(t)) - 2,
                                static_cast<std::int64_t>(std::ceil(r)) + 3,
                                static_cast<std::int64_t>(std::ceil(b)) + 3}
                              .intersect(drawable);

    const TextPlace at{ox, oy, escapement, top, width, height};
    const QColor ink = QColor::fromRgb(to_qrgb(dc->text_color));
    const QColor background = QColor::fromRgb(to_qrgb(dc->bk_color));
    const QColor* fill = dc->bk_mode == BkOpaque ? &background : nullptr;
    if (dc->printer()) {
        PainterScope scope(*dc);
        paint_text(scope.painter, *font, at, fill, ink, text);
        return true;
    }
    // A transparent text of a small font on a raster surface repeats its stamp.
    if (fill == nullptr && entry != nullptr && dc->surface->format() == QImage::Format_RGB32 &&
        font->font.pixelSize() <= max_stamp_pixel_size && stamp_fits(escapement, l, t, r, b)) {
        const bool bottom = top != 0;
        const TextStamp* stamp = entry->stamp(escapement, bottom, mark);
        if (stamp == nullptr && stamp_room()) {
            stamp = font->keep_stamp(text, escapement, bottom,
                                     take_stamp(*font, at, l - ox, t - oy, r - ox, b - oy, text));
            if (stamp != nullptr && mark != nullptr)
                mark->stamp = static_cast<std::int32_t>(entry->stamps.size()) - 1;
        }
        if (stamp != nullptr && stamp->usable) {
            stamp_draw(*dc->surface, *stamp, static_cast<std::int64_t>(ox),
                       static_cast<std::int64_t>(oy), drawable, ink.rgb());
            dc->report_damage(touched);
            return true;
        }
    }
    QPainter p(dc->surface);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(QRect(static_cast<int>(drawable.l), static_cast<int>(drawable.t),
                        static_cast<int>(drawable.r - drawable.l),
                        static_cast<int>(drawable.b - drawable.t)));
    paint_text(p, *font, at, fill, ink, text);
    p.end();
    dc->report_damage(touched);
    return true;
}

bool text_extent(Dc* dc, std::string_view text, Size* size) {
    return text_extent(dc, text, size, nullptr);
}

bool text_extent(Dc* dc, std::string_view text, Size* size, TextMark* mark) {
    if (dc == nullptr || size == nullptr)
        return false;
    const DeviceFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    if (mark != nullptr && !text.empty()) {
        const DeviceFont::TextEntry* entry = font->text(text, mark);
        size->cx = entry != nullptr ? entry->width : font->width(text);
    } else {
        size->cx = font->width(text);
    }
    size->cy = font->ascent + font->descent;
    return true;
}

bool text_metrics(Dc* dc, TextMetrics* metrics) {
    if (dc == nullptr || metrics == nullptr)
        return false;
    const DeviceFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    TextMetrics m;
    m.ascent = font->ascent;
    m.descent = font->descent;
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - font->font.pixelSize());
    m.external_leading = std::max(0, font->leading);
    m.ave_char_width = font->ave_char_width;
    m.max_char_width = font->max_char_width;
    m.weight = dc->font->logical.weight <= 0 ? 400 : std::min(dc->font->logical.weight, 1000);
    m.italic = dc->font->logical.italic;
    *metrics = m;
    return true;
}

} // namespace platform::gdi
