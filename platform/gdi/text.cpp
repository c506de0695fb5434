// Device fonts and text output.
#include "platform/gdi/painter.h"

#include "platform/base/cp1252.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QTransform>

#include <climits>
#include <cmath>
#include <numbers>

namespace platform::gdi {

namespace {

constexpr int default_cell = 16;
constexpr int max_pixel_size = 4096;

bool have_gui() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QString family_for(const std::string& face) {
    const QString name = cp1252_to_qstring(face).trimmed();
    const QString default_family = QGuiApplication::font().family();
    if (name.isEmpty() || name.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0)
        return default_family;
    if (QFontDatabase::hasFamily(name))
        return name;
    static const QString fallback = QStringLiteral("DejaVu Sans");
    if (QFontDatabase::hasFamily(fallback))
        return fallback;
    return default_family;
}

const QPaintDevice* paint_device(const Dc& dc) {
    if (dc.device != nullptr)
        return dc.device;
    if (dc.page_image)
        return dc.page_image.get();
    return dc.surface;
}

QFont make_font(const FontSpec& wanted, const QPaintDevice* device) {
    QFont f(family_for(wanted.face));
    f.setStyleStrategy(QFont::NoAntialias);
    f.setItalic(wanted.italic);
    f.setUnderline(wanted.underline);
    f.setStrikeOut(wanted.strike_out);
    f.setWeight(wanted.weight <= 0 ? QFont::Normal
                                   : static_cast<QFont::Weight>(std::min(wanted.weight, 1000)));
    if (wanted.height < 0) {
        f.setPixelSize(static_cast<int>(
            std::min<long long>(-static_cast<long long>(wanted.height), max_pixel_size)));
        return f;
    }
    // The pixel size whose cell (ascent + descent) is nearest to the height asked for.
    const int want = wanted.height == 0 ? default_cell : std::min(wanted.height, max_pixel_size);
    auto cell = [&](int px) {
        f.setPixelSize(px);
        const QFontMetrics fm(f, device);
        return fm.ascent() + fm.descent();
    };
    int px = std::max(1, static_cast<int>(std::lround(want / 1.17)));
    const int c = cell(px);
    if (c > 0)
        px = std::clamp(static_cast<int>(std::lround(px * static_cast<double>(want) / c)), 1,
                        max_pixel_size);
    int best = px;
    int best_diff = INT_MAX;
    for (int q = std::max(1, px - 2); q <= std::min(max_pixel_size, px + 2); ++q) {
        const int diff = std::abs(cell(q) - want);
        if (diff < best_diff) {
            best = q;
            best_diff = diff;
        }
    }
    f.setPixelSize(best);
    return f;
}

} // namespace

QString cp1252_to_qstring(std::string_view bytes) {
    const std::u16string s = platform::cp1252_to_utf16(bytes);
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

const QFont* dc_font(Dc& dc) {
    if (!have_gui())
        return nullptr;
    if (dc.resolved_for != dc.font || !dc.resolved_font) {
        dc.resolved_font = make_font(dc.font->logical, paint_device(dc));
        dc.resolved_for = dc.font;
    }
    return &*dc.resolved_font;
}

bool text_out(Dc* dc, int x, int y, std::string_view text) {
    if (dc == nullptr)
        return false;
    const QFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    if (text.empty())
        return true;
    const QString s = cp1252_to_qstring(text);
    const QFontMetrics fm(*font, paint_device(*dc));
    const int ascent = fm.ascent();
    const int height = ascent + fm.descent();
    const int width = fm.horizontalAdvance(s);
    const int escapement = ((dc->font->logical.escapement % 3600) + 3600) % 3600;
    const double ox = static_cast<double>(x) + dc->origin.x;
    const double oy = static_cast<double>(y) + dc->origin.y;
    const double top = (dc->text_align & AlignBottom) != 0 ? -height : 0;

    // The device box of the turned cell; nothing to do where it misses the drawable part.
    const IRect drawable = dc->drawable();
    const double a = escapement * std::numbers::pi / 1800;
    const double ca = std::cos(a), sa = std::sin(a);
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

    auto draw = [&](QPainter& p) {
        QTransform tr;
        tr.translate(ox, oy);
        tr.rotate(-escapement / 10.0);
        p.setTransform(tr);
        p.setFont(*font);
        if (dc->bk_mode == BkOpaque)
            p.fillRect(QRectF(0, top, width, height), QColor::fromRgb(to_qrgb(dc->bk_color)));
        p.setPen(QColor::fromRgb(to_qrgb(dc->text_color)));
        p.drawText(QPointF(0, top + ascent), s);
    };
    if (dc->printer()) {
        PainterScope scope(*dc);
        draw(scope.painter);
        return true;
    }
    QPainter p(dc->surface);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRect(QRect(static_cast<int>(drawable.l), static_cast<int>(drawable.t),
                        static_cast<int>(drawable.r - drawable.l),
                        static_cast<int>(drawable.b - drawable.t)));
    draw(p);
    p.end();
    dc->report_damage(touched);
    return true;
}

bool text_extent(Dc* dc, std::string_view text, Size* size) {
    if (dc == nullptr || size == nullptr)
        return false;
    const QFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    const QFontMetrics fm(*font, paint_device(*dc));
    size->cx = fm.horizontalAdvance(cp1252_to_qstring(text));
    size->cy = fm.ascent() + fm.descent();
    return true;
}

bool text_metrics(Dc* dc, TextMetrics* metrics) {
    if (dc == nullptr || metrics == nullptr)
        return false;
    const QFont* font = dc_font(*dc);
    if (font == nullptr)
        return false;
    const QFontMetrics fm(*font, paint_device(*dc));
    TextMetrics m;
    m.ascent = fm.ascent();
    m.descent = fm.descent();
    m.height = m.ascent + m.descent;
    m.internal_leading = std::max(0, m.height - font->pixelSize());
    m.external_leading = std::max(0, fm.leading());
    m.ave_char_width = fm.averageCharWidth();
    m.max_char_width = fm.maxWidth();
    m.weight = dc->font->logical.weight <= 0 ? 400 : std::min(dc->font->logical.weight, 1000);
    m.italic = dc->font->logical.italic;
    *metrics = m;
    return true;
}

} // namespace platform::gdi
