/*
 * Converts the vertices of one polyline, read in sequence from the scratch file, into drawing
 * elements. convPolyline chooses between two ways: convPolylineVertices writes point lists cut
 * into pieces, and convBulgedPolyline opens a container and fills it with straight runs and arcs.
 * Both rewind the scratch file first, since the search for a bulge has moved its position. Points
 * pass through VertexPlacer and end in writePiece, which writes one element. The loops test
 * running(), so a fatal message anywhere ends them.
 */
#include "converter/polylines.h"

#include "converter/attributes.h"
#include "converter/converters.h"
#include "converter/dispatch.h"
#include "converter/klv_writer.h"
#include "converter/messages.h"
#include "converter/scratch.h"
#include "converter/state.h"
#include "platform/base/numeric.h"

#include <algorithm>
#include <cstddef>

namespace mtl {

namespace {

constexpr long kPieceStep = static_cast<long>(kKlvMaxPoints) - 1; // 127 new points per piece
// 126 segments make 127 points, so an approximated arc fits into one element.
constexpr int kMaxArcSegments = 126;
// Polyline and vertex flags.
constexpr int kClosed = 1;
constexpr int kCurveFit = 2;
constexpr int kSplineFit = 4;
constexpr int kFrameVertex = 16;

bool running() {
    return g_mtl.dxfState != DXF_STOP;
}

// Turns vertex points into drawing points: object to world, plus the polyline's reference
// point (which carries the elevation), then the transformation.
class VertexPlacer {
public:
    // The reference point is turned into world axes once here, then added to each vertex. The
    // matrix is kept by reference and must outlive the placer.
    VertexPlacer(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                 const dxfMatrix& matrix, bool transform)
        : ocs_(geoArbitraryAxis(header.extrusion)), ref_(polyline.point), matrix_(matrix),
          transform_(transform) {
        geoSolveCramer(ocs_, ref_);
    }

    DxfPoint3 operator()(const DxfPoint3& vertex) const {
        DxfPoint3 p = vertex;
        geoSolveCramer(ocs_, p);
        // Both summands are in world axes by now; adding the reference point before the turn as
        // well would count it twice.
        p = {p.x + ref_.x, p.y + ref_.y, p.z + ref_.z};
        return convPlace(p, matrix_, transform_);
    }

private:
    DxfOcs ocs_;
    DxfPoint3 ref_;
    const dxfMatrix& matrix_;
    bool transform_;
};

// Reads the next vertex of the scratch file; a missing one is a scratch file error.
bool nextVertex(dxfVertexRecord& vertex) {
    if (scrGetVertex(&vertex))
        return true;
    // 1002 is fatal, so it also sets DXF_STOP and running() turns false for the callers.
    msgReport(1002);
    return false;
}

// One POLYLINE element of the points given.
void writePiece(const dxfEntityHeader& header, const PointList& points, std::size_t from,
                std::size_t to) {
    // An empty range writes nothing, so callers may pass an empty list.
    if (from >= to || !running())
        return;
    klvElement& e = convElement(KLV_POLYLINE);
    std::size_t layer = 0;
    // Sets layer, which the line type and colour lookups below need, so it has to come first.
    convSetElementHeader(header, e, layer);
    e.points.reserve(to - from);
    for (std::size_t i = from; i < to; ++i)
        e.points.push_back({points[i][0], points[i][1]});
    const int style = attrLineType(header, layer);
    e.attr = {style, 0, attrColor(header.color, layer)};
    if (convWriteElement(e))
        convReportElement(e, header);
}

void convPolylinePiece(const dxfEntityHeader& header, const PointList& points) {
    writePiece(header, points, 0, points.size());
}

// Splits the positions of a plain or spline-fit polyline into pieces: the first holds the
// first 127 positions, each further one the last point written before and up to 127 further
// positions. Frame control points take their position but are not written.
void convPolylinePieces(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                        const VertexPlacer& place) {
    const long count = polyline.vertex_count;
    const bool closed = (polyline.flags & kClosed) != 0;
    const long n = count + (closed ? 1 : 0);
    // 128 positions are the first number that splits: positions 0 to 126 go out, then a piece with
    // 126 and 127. Frame points are included in this count.
    if (n >= static_cast<long>(kKlvMaxPoints))
        msgReport(604);
    PointList piece;
    piece.reserve(kKlvMaxPoints);
    bool have_first = false;
    std::array<double, 3> first{};
    dxfVertexRecord vertex;
    for (long i = 0; i < n && running(); ++i) {
        // The split comes before position i is read, so a further piece is begun only when there
        // is a position for it.
        if (i > 0 && i % kPieceStep == 0) {
            convPolylinePiece(header, piece);
            // Keeps the last point so that the next piece joins on. The list can be empty when the
            // positions so far were frame points, and end() - 1 would then be invalid.
            if (!piece.empty())
                piece.erase(piece.begin(), piece.end() - 1);
        }
        std::array<double, 3> point{};
        if (i < count) {
            if (!nextVertex(vertex))
                return;
            // The test follows the read, because a skipped vertex must still be taken from the
            // scratch file to reach the next one.
            if ((vertex.flags & kFrameVertex) != 0)
                continue;
            const DxfPoint3 p = place(vertex.point);
            point = {p.x, p.y, p.z};
            if (!have_first) {
                have_first = true;
                first = point;
            }
        } else {
            // The closing point repeats the first vertex that is not a frame point.
            if (!have_first)
                continue;
            point = first;
        }
        piece.push_back(point);
    }
    convPolylinePiece(header, piece);
}

// A run of straight segments that writes itself in elements of 128 points as it grows; what is
// left goes out through convStraightRun.
class StraightRun {
public:
    explicit StraightRun(const dxfEntityHeader& header) : header_(header) {
        points_.reserve(kKlvMaxPoints);
    }

    bool empty() const { return points_.empty(); }

    void append(const DxfPoint3& p) {
        // A full list is written only when another point arrives, so a run of exactly 128 points
        // stays one element. With a 129th point, the list shrinks to the last point and grows to
        // two.
        if (points_.size() == kKlvMaxPoints) {
            writePiece(header_, points_, 0, points_.size());
            points_.erase(points_.begin(), points_.end() - 1);
        }
        points_.push_back({p.x, p.y, p.z});
    }

    // convStraightRun empties the list, so empty() is true afterwards and the next append begins a
    // new run.
    void write() { convStraightRun(header_, points_, points_.size()); }

private:
    const dxfEntityHeader& header_;
    PointList points_;
};

// The arc from p to q (object coordinates) with p's bulge, as an ARC of the polyline. Two
// vertices in the same place give no arc.
void bulgeArc(const DxfPoint3& p, const DxfPoint3& q, double bulge, const dxfEntityHeader& header,
              const dxfMatrix& matrix, bool transform) {
    // Coinciding ends have no chord from which a radius or centre could follow.
    if (geoIsZero(geoDistance2d(p.x, p.y, q.x, q.y)))
        return;
    const DxfArc arc = geoBulgeToArc(p, q, bulge);
    const dxfCircleRecord record{arc.centre, arc.radius, arc.start_angle, arc.end_angle};
    convArc(record, header, matrix, transform);
}

// Adds the reference point without turning the axes, unlike VertexPlacer: convArc gets object
// coordinates together with the header.
DxfPoint3 objectPoint(const dxfVertexRecord& vertex, const dxfPolylineRecord& polyline) {
    return {vertex.point.x + polyline.point.x, vertex.point.y + polyline.point.y,
            vertex.point.z + polyline.point.z};
}

} // namespace

void convPolyline(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                  const dxfMatrix& matrix, bool transform) {
    if (!running())
        return;
    // A spline fit is plain whatever else is set. The scratch file is searched for a bulge only
    // when neither fit flag decides the matter.
    const bool plain =
        (polyline.flags & kSplineFit) != 0 ||
        ((polyline.flags & kCurveFit) == 0 && !convPolylineHasBulge(polyline.vertex_count));
    if (plain)
        convPolylineVertices(polyline, header, matrix, transform);
    else
        convBulgedPolyline(polyline, header, matrix, transform);
}

bool convPolylineHasBulge(long vertex_count) {
    scrRewind();
    dxfVertexRecord vertex;
    for (long i = 0; i < vertex_count && running(); ++i) {
        if (!nextVertex(vertex))
            return false;
        // Looks at the has_bulge mark, not at the value. A marked bulge of zero still leads to the
        // container, where the segment becomes part of a straight run.
        if (vertex.has_bulge)
            return true;
    }
    return false;
}

void convPolylineVertices(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                          const dxfMatrix& matrix, bool transform) {
    if (!running())
        return;
    scrRewind();
    convPolylinePieces(polyline, header, VertexPlacer(polyline, header, matrix, transform));
}

void convBulgedPolyline(const dxfPolylineRecord& polyline, const dxfEntityHeader& header,
                        const dxfMatrix& matrix, bool transform) {
    klvElement container;
    // Once the container is open, the ways out below must reach convCloseContainer, which is why
    // the loop uses break and not return.
    if (polyline.vertex_count < 1 || !convOpenContainer(header, container))
        return;
    const VertexPlacer place(polyline, header, matrix, transform);
    StraightRun run(header);
    scrRewind();
    dxfVertexRecord first, previous, vertex;
    bool ok = nextVertex(first);
    previous = first;
    // Each step handles the segment from previous to vertex, whose shape is the bulge of its
    // start. For open A, B, C with a bulge at B, the run takes A, then B ends it and it is
    // written, and the arc goes from B to C.
    for (long i = 1; ok && i < polyline.vertex_count && running(); ++i) {
        ok = nextVertex(vertex);
        if (!ok)
            break;
        if (geoIsZero(previous.bulge)) {
            run.append(place(previous.point));
        } else if (!geoIsZero(geoDistance2d(previous.point.x, previous.point.y, vertex.point.x,
                                            vertex.point.y))) {
            // The run ends where the arc begins. An empty run means that the previous segment was
            // an arc too, or that this is the first one.
            if (!run.empty()) {
                run.append(place(previous.point));
                run.write();
            }
            bulgeArc(objectPoint(previous, polyline), objectPoint(vertex, polyline), previous.bulge,
                     header, matrix, transform);
        }
        previous = vertex;
    }
    if (ok && running()) {
        // The loop appends only segment starts, so an open run still lacks its last vertex.
        if (!run.empty())
            run.append(place(previous.point));
        if ((polyline.flags & kClosed) != 0) {
            if (geoIsZero(previous.bulge)) {
                // After an arc the run is empty, so the closing line needs the last vertex as its
                // start.
                if (run.empty())
                    run.append(place(previous.point));
                run.append(place(first.point));
            } else {
                bulgeArc(objectPoint(previous, polyline), objectPoint(first, polyline),
                         previous.bulge, header, matrix, transform);
            }
        }
        // A closing arc is written before this run.
        if (!run.empty())
            run.write();
    }
    convCloseContainer();
}

void convStraightRun(const dxfEntityHeader& header, PointList& points, std::size_t count) {
    // Points beyond count are dropped with the list, but a count beyond the list is an internal
    // error and nothing is written.
    if (count > points.size()) {
        msgReport(357);
        points.clear();
        return;
    }
    // With 300 points the ranges are 0 to 128, 127 to 255 and 254 to 300, the end not included.
    // Without the break at the end, start would stay at count - 1 and the loop would not finish.
    std::size_t start = 0;
    while (start < count && running()) {
        const std::size_t end = std::min(start + kKlvMaxPoints, count);
        writePiece(header, points, start, end);
        if (end == count)
            break;
        start = end - 1;
    }
    points.clear();
}

// The sweep is in degrees. For a full circle the lower bound is 360 / 30 - 1 = 11: radius 5 gives
// 60 segments, radius 0.5 gives 6 and is raised to 11, radius 100 gives 1200 and is cut to 126.
int convArcSegments(double radius, double sweep) {
    const int lower = std::clamp(platform::trunc_sat<int>(sweep) / 30 - 1, 1, kMaxArcSegments);
    double v = radius * sweep / 30.0;
    // Written as a negation so that a NaN also takes the lower bound.
    if (!(v >= lower))
        v = lower;
    if (v > kMaxArcSegments)
        v = kMaxArcSegments;
    return platform::trunc_sat<int>(v);
}

void convArcToPoints(const DxfArc& arc, const DxfOcs& ocs, const dxfEntityHeader& header,
                     const dxfMatrix& matrix, bool transform) {
    if (!running())
        return;
    const int segments = convArcSegments(arc.radius, arc.end_angle - arc.start_angle);
    PointList points;
    points.reserve(static_cast<std::size_t>(segments) + 1);
    // Both ends are included, giving segments + 1 points. segments is at least 1, so the division
    // is valid.
    for (int k = 0; k <= segments; ++k) {
        const DxfPoint3 p =
            geoPointOnArc(static_cast<double>(k) / segments, arc, ocs, matrix, transform);
        points.push_back({p.x, p.y, p.z});
    }
    convStraightRun(header, points, points.size());
}

} // namespace mtl
