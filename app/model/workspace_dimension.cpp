// Dimensions: a dimension line at the position point, two extension lines, a boundary symbol at
// each end of the dimension line and the measured value as a text, in the look of the current
// dimension definition.
//
// Every dimension is built in a frame where its dimension line is horizontal: the three points
// are turned into that frame by computation, the six parts are made there (each left selected and
// collected in the engine's element buffer) and then turned back together. The parts share one
// group number; the text, made last, carries the definition's name.
#include "app/model/drawing_workspace.h"

#include "app/model/file_path.h"
#include "app/model/plane_geometry.h"
#include "platform/base/c_format.h"

#include <cmath>

namespace velmar {

namespace {

// The association kind of the dimension definition's name.
constexpr int kDimensionKind = 5;

// The workspace's creation flags as a dimension leaves them, whichever way it ends: new elements
// drawn at once again, new texts unturned and the dimension's own creation rules off.
class DimensionFlags {
public:
    explicit DimensionFlags(CDrawingWorkspace& ws) : ws_(ws) { ws_.dimension_in_progress = 1; }
    ~DimensionFlags() {
        ws_.draw_after_create = 1;
        ws_.text_angle = 0.0;
        ws_.dimension_in_progress = 0;
    }
    DimensionFlags(const DimensionFlags&) = delete;
    DimensionFlags& operator=(const DimensionFlags&) = delete;

private:
    CDrawingWorkspace& ws_;
};

} // namespace

int CDrawingWorkspace::DimensionHorizontal(kelvo_point (&points)[3]) {
    return DrawDimension(points, points[2].y >= points[0].y ? 0.0 : 180.0);
}

int CDrawingWorkspace::DimensionVertical(kelvo_point (&points)[3]) {
    return DrawDimension(points, points[2].x <= points[0].x ? 90.0 : 270.0);
}

int CDrawingWorkspace::DimensionAligned(kelvo_point (&points)[3]) {
    double angle = geometry::DirectionAngle(points[0].x, points[0].y, points[1].x, points[1].y);
    if (SideOfLine(points[0], points[1], points[2]) == 1) {
        angle += 180.0;
        if (angle > 360.0)
            angle -= 360.0;
    }
    return DrawDimension(points, angle);
}

int CDrawingWorkspace::DrawDimension(kelvo_point (&points)[3], double angle) {
    Kelvo_buffer_clear(&last_status);
    const DimensionFlags flags(*this);

    // The points in the frame where the dimension line is horizontal; the caller's stay as given.
    const kelvo_point centre{(points[0].x + points[1].x) / 2.0, (points[0].y + points[1].y) / 2.0};
    const bool turned = angle != 0.0;
    const double radians = geometry::DegToRad(angle);
    kelvo_point p[3] = {points[0], points[1], points[2]};
    if (turned) {
        draw_after_create = 0;
        for (kelvo_point& q : p)
            q = geometry::RotatePoint(q, centre, -radians);
    }
    const CObjBemTable& d = dimension_objects;
    const double side = p[0].x > p[1].x ? -d.GetDistSide() : d.GetDistSide();
    const double line_y = p[2].y;

    ApplyDimensionObject();
    CreateLine(p[0].x - side, line_y, p[1].x + side, line_y, 0);
    for (const kelvo_point& q : {p[0], p[1]}) {
        double from = line_y - d.GetDistBelow();
        if (d.GetDrawToPoint() != 0)
            from = line_y - q.y > d.GetDistBelow() ? q.y + d.GetDistBelow() : q.y;
        CreateLine(q.x, from, q.x, line_y + d.GetDistAbove(), 0);
    }
    const std::string symbol = FromStartDirectory(d.GetSymbolName());
    PlaceSymbol(p[0].x, line_y, symbol, 0.0, 0);
    PlaceSymbol(p[1].x, line_y, symbol, d.GetAlignSymbols() != 0 ? 180.0 : 0.0, 0);

    double length = geometry::Distance(p[0].x, line_y, p[1].x, line_y);
    if (drawing_unit == 1)
        length *= 0.01; // centimetres shown as metres
    CreateText((p[0].x + p[1].x) / 2.0, line_y + d.GetTextGap(), platform::format("%.2lf", length),
               0);

    if (turned) {
        Kelvo_buffer_paste(&last_status);
        Kelvo_pick_rotate(centre.x, centre.y, radians, &last_status);
        Kelvo_pick_draw(&last_status);
    }
    Kelvo_pick_clear(&last_status);
    Kelvo_buffer_paste(&last_status);
    Kelvo_pick_set_group(group_number, &last_status);
    NewGroupNumber();
    // The first selected element is the last one made: the text.
    SetObjectAssociation(kDimensionKind);
    Kelvo_buffer_clear(&last_status);
    Kelvo_pick_clear(&last_status);
    return 1;
}

} // namespace velmar
