// Drawing on printer surfaces through QPainter. Printers have no raster operations: a shape is
// drawn in the colour its raster operation gives over white paper.
#include "platform/gdi/painter.h"
#include "platform/gdi/raster.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform::gdi {

namespace {

// Painter coordinates put pixel x, y at x .. x + 1; shapes here run through pixel centres.
QPolygonF to_polygon(std::span<const PointF> pts) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(pts.size()));
    for (const PointF& p : pts)
        poly.append(QPointF(p.x + 0.5, p.y + 0.5));
    return poly;
}

// The pixels a memory surface fills for the region, as one path of pixel squares: the raster
// side's scan conversion picks them, because the painter's own one decides pixel centres on the
// region's edges the other way round. Rows with the same spans as the row above extend its
// rectangles.
QPainterPath fill_path(const std::vector<PointF>& region, const IRect& area) {
    using Spans = std::vector<std::pair<std::int64_t, std::int64_t>>;
    QPainterPath path;
    std::int64_t band_top = 0, band_bottom = 0, row_y = 0;
    Spans band, row;
    auto add_band = [&] {
        for (const auto& [l, r] : band)
            path.addRect(QRectF(static_cast<qreal>(l), static_cast<qreal>(band_top),
                                static_cast<qreal>(r - l),
                                static_cast<qreal>(band_bottom - band_top)));
    };
    auto end_row = [&] {
        if (row == band && band_bottom == row_y) {
            ++band_bottom;
        } else {
            add_band();
            std::swap(band, row);
            band_top = row_y;
            band_bottom = row_y + 1;
        }
        row.clear();
    };
    const std::vector<PointF> polys[1] = {region};
    raster::fill_polygons(polys, false, area,
                          [&](std::int64_t y, std::int64_t xa, std::int64_t xb) {
                              if (y != row_y && !row.empty())
                                  end_row();
                              row_y = y;
                              row.emplace_back(xa, xb);
                          });
    if (!row.empty())
        end_row();
    add_band();
    return path;
}

QColor qcolor(Color c) {
    return QColor::fromRgb(to_qrgb(c));
}

QPen painter_pen(const Dc& dc, double dash_pos) {
    const Pen& pen = *dc.pen;
    if (pen.shape == Pen::Shape::Null)
        return QPen(Qt::NoPen);
    const QColor colour = qcolor(printer_color(dc.rop, pen.color));
    const bool wide = pen.shape == Pen::Shape::Wide;
    QPen q(colour, wide ? pen.width : 0, Qt::SolidLine, pen.round ? Qt::RoundCap : Qt::FlatCap,
           pen.round ? Qt::RoundJoin : Qt::BevelJoin);
    if (!pen.dashes.empty()) {
        // Qt counts dashes in pen widths.
        const double unit = wide ? pen.width : 1.0;
        QList<qreal> dashes;
        for (double d : pen.dashes)
            dashes.append(std::max(d, 1e-3) / unit);
        q.setDashPattern(dashes);
        q.setDashOffset(dash_pos / unit);
    }
    return q;
}

void set_background(const Dc& dc, QPainter& p) {
    p.setBackgroundMode(dc.bk_mode == BkOpaque ? Qt::OpaqueMode : Qt::TransparentMode);
    p.setBackground(qcolor(printer_color(dc.rop, dc.bk_color)));
}

} // namespace

PainterScope::PainterScope(Dc& dc) : painter(*dc.painter) {
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (dc.has_clip)
        painter.setClipRect(QRect(dc.clip.left, dc.clip.top, dc.clip.right - dc.clip.left,
                                  dc.clip.bottom - dc.clip.top));
    else
        painter.setClipping(false);
    painter.setBrushOrigin(0, 0);
}

PainterScope::~PainterScope() {
    painter.restore();
}

QBrush painter_brush(const Dc& dc, const Brush& brush, bool with_rop) {
    const int rop = with_rop ? dc.rop : RopCopy;
    switch (brush.style) {
    case Brush::Style::Null:
        return QBrush(Qt::NoBrush);
    case Brush::Style::Solid:
        return QBrush(qcolor(printer_color(rop, brush.color)));
    case Brush::Style::Pattern:
        break;
    }
    // In mask mode only the 0-bits show on paper.
    QImage tile(16, 16, QImage::Format_ARGB32);
    const QRgb zero = to_qrgb(printer_color(rop, dc.text_color));
    const QRgb one = rop == RopMask ? 0u : to_qrgb(printer_color(rop, dc.bk_color));
    for (int y = 0; y < 16; ++y) {
        auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < 16; ++x)
            row[x] = ((brush.rows[static_cast<std::size_t>(y)] >> (15 - x)) & 1) != 0 ? one : zero;
    }
    return QBrush(tile);
}

bool painter_shape(Dc& dc, const Shape& shape) {
    const bool outline = dc.pen->shape != Pen::Shape::Null && shape.outline.size() >= 2;
    const bool fill = shape.fills && dc.brush->style != Brush::Style::Null;
    PainterScope scope(dc);
    QPainter& p = scope.painter;
    if (fill) {
        // Pattern tiles carry their own background; transparent ones show the paper.
        p.setBackgroundMode(Qt::TransparentMode);
        p.setPen(Qt::NoPen);
        p.setBrush(painter_brush(dc, *dc.brush, true));
        p.drawPath(fill_path(fill_region(shape, outline), dc.drawable()));
    }
    if (outline) {
        set_background(dc, p);
        p.setPen(painter_pen(dc, 0));
        p.setBrush(Qt::NoBrush);
        if (shape.closed)
            p.drawPolygon(to_polygon(shape.outline));
        else
            p.drawPolyline(to_polygon(shape.outline));
    }
    return true;
}

bool painter_lines(Dc& dc, std::span<const PointF> pts, double& dash_pos) {
    {
        PainterScope scope(dc);
        QPainter& p = scope.painter;
        set_background(dc, p);
        p.setPen(painter_pen(dc, dash_pos));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(to_polygon(pts));
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        dash_pos += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
    return true;
}

void painter_fill(Dc& dc, const IRect& area, const QBrush& brush) {
    PainterScope scope(dc);
    scope.painter.fillRect(QRect(static_cast<int>(area.l), static_cast<int>(area.t),
                                 static_cast<int>(area.r - area.l),
                                 static_cast<int>(area.b - area.t)),
                           brush);
}

} // namespace platform::gdi
