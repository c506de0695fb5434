// Drawing on printer surfaces through QPainter, where raster operations become plain colours.
#pragma once

#include "platform/gdi/shape.h"

#include <QBrush>

namespace platform::gdi {

bool painter_shape(Dc& dc, const Shape& shape);
// A run of lines with the selected pen; the dash pattern starts at dash_pos and moves on.
bool painter_lines(Dc& dc, std::span<const PointF> pts, double& dash_pos);
// Fills the device rectangle with the brush, ignoring the raster operation.
void painter_fill(Dc& dc, const IRect& area, const QBrush& brush);
// The brush as a printer shows it; with_rop applies the raster operation's colour rules.
QBrush painter_brush(const Dc& dc, const Brush& brush, bool with_rop);
// Starts a painter state with the context's clip; the destructor restores it.
class PainterScope {
public:
    explicit PainterScope(Dc& dc);
    ~PainterScope();
    PainterScope(const PainterScope&) = delete;
    PainterScope& operator=(const PainterScope&) = delete;
    QPainter& painter;
};

} // namespace platform::gdi
