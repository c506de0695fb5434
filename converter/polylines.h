// POLYLINE conversion from the vertices in the scratch file: plain and spline-fit polylines as
// POLYLINE elements of at most 128 points, bulged and curve-fit ones as a container of straight
// runs and arcs; and the point approximation of arcs and circles.
#pragma once

#include "converter/geometry.h"
#include "converter/records.h"

#include <array>
#include <vector>

namespace mtl {

using PointList = std::vector<std::array<double, 3>>;

void convPolyline(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                  const dxfMatrix& matrix, bool transform);
void convPolylineVertices(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                          const dxfMatrix& matrix, bool transform);
void convBulgedPolyline(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                        const dxfMatrix& matrix, bool transform);
// True when one of the first vertex_count vertices of the scratch file has a bulge.
bool convPolylineHasBulge(long vertex_count);

// Writes the first count points of the list as POLYLINE elements of at most 128 points, each
// after the first beginning with the last point of the one before; the list is emptied.
void convStraightRun(const dxfEntityHeader& header, PointList& points, std::size_t count);
// Approximates the arc (centre in world coordinates, angles in degrees) by points and writes
// them as a straight run.
void convArcToPoints(const DxfArc& arc, const DxfOcs& ocs, const dxfEntityHeader& header,
                     const dxfMatrix& matrix, bool transform);
// The number of segments of that approximation.
int convArcSegments(double radius, double sweep);

} // namespace mtl
