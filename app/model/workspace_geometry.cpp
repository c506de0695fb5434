// The plane geometry members: the arithmetic lives in velmar::geometry, testable without an
// engine; the members keep the calling forms the commands use.
#include "app/model/drawing_workspace.h"

#include "app/model/plane_geometry.h"

namespace velmar {

void CDrawingWorkspace::PolarPoint(double x, double y, double distance, double angle,
                                   kelvo_point& result) {
    result = geometry::PolarPoint(x, y, distance, angle);
}

// The end coordinates arrive as copies, so start and end may be the very points they were read
// from.
void CDrawingWorkspace::OffsetSegment(double x1, double y1, double x2, double y2,
                                      kelvo_point& start, kelvo_point& end, double distance) {
    geometry::OffsetSegment(x1, y1, x2, y2, start, end, distance);
}

void CDrawingWorkspace::LineIntersection(const kelvo_point& a1, const kelvo_point& a2,
                                         const kelvo_point& b1, const kelvo_point& b2,
                                         kelvo_point& result) {
    // The result is assigned only after the call has returned, so it may be the same object as one
    // of the four input points.
    result = geometry::LineIntersection(a1, a2, b1, b2);
}

double CDrawingWorkspace::SegmentLength(double x1, double y1, double x2, double y2) {
    return geometry::SegmentLength(x1, y1, x2, y2);
}

double CDrawingWorkspace::Distance(double x1, double y1, double x2, double y2) {
    return geometry::Distance(x1, y1, x2, y2);
}

void CDrawingWorkspace::FootOfPerpendicular(const kelvo_point& p1, const kelvo_point& p2,
                                            const kelvo_point& q, kelvo_point& result) {
    result = geometry::FootOfPerpendicular(p1, p2, q);
}

// DimensionAligned relies on the answer 1 to turn its dimension line by half a turn: a direction
// of 200 degrees becomes 380 and is brought back to 20.
int CDrawingWorkspace::SideOfLine(const kelvo_point& a, const kelvo_point& b,
                                  const kelvo_point& c) {
    return geometry::SideOfLine(a, b, c);
}

int CDrawingWorkspace::FindNearestPoint(double x, double y, const kelvo_point* points, int count) {
    // This test must come before the cast below: a count of -1 would become a huge unsigned size
    // and the span would reach far beyond the array.
    if (points == nullptr || count <= 0)
        return -1;
    // The span neither copies nor checks the points, so the caller's array must really hold count
    // entries.
    return geometry::FindNearestPoint(
        x, y, std::span<const kelvo_point>(points, static_cast<std::size_t>(count)));
}

} // namespace velmar
