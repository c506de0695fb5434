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

// The region as one path, filled by the alternate rule: on paper a shape is filled by its own
// outline, not by the rows of device pixels a raster surface fills, which at printer
// resolutions would make thousands of rectangles of one slanted area. The region's points are
// in the painter's coordinates already (pixel x spans x .. x + 1), as the raster side reads them.
QPainterPath fill_path(std::span<const PointF> region) {
    QPolygonF poly;
    poly.reserve(static_cast<qsizetype>(region.size()));
    for (const PointF& p : region)
        poly.append(QPointF(p.x, p.y));
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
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
        p.drawPath(fill_path(fill_region(shape, outline)));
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
