#include "converter/attributes.h"
#include "converter/converters.h"
#include "converter/dispatch.h"
#include "converter/polylines.h"
#include "converter/state.h"

#include <cstddef>
#include <utility>

namespace mtl {

namespace {

// The direction v mapped by the matrix's 3 by 3 part (no translation).
DxfPoint3 mapDirection(const dxfMatrix& m, const DxfPoint3& v) {
    return {m.m[1][1] * v.x + m.m[1][2] * v.y + m.m[1][3] * v.z,
            m.m[2][1] * v.x + m.m[2][2] * v.y + m.m[2][3] * v.z,
            m.m[3][1] * v.x + m.m[3][2] * v.y + m.m[3][3] * v.z};
}

void convertCircular(const dxfCircleRecord& record, const dxfEntityHeader& header,
                     const dxfMatrix& matrix, bool transform, bool is_arc) {
    if (g_mtl.dxfState == DXF_STOP)
        return;
    const DxfOcs ocs = geoArbitraryAxis(header.extrusion);
    DxfArc arc{record.centre, record.radius, record.start_angle, record.end_angle};
    geoSolveCramer(ocs, arc.centre);
    if (is_arc)
        geoNormalizeSweep(arc.start_angle, arc.end_angle);

    const bool in_plan = geoIsZero(header.extrusion.x) && geoIsZero(header.extrusion.y);
    if (!in_plan || (transform && g_mtl.run.scaled_insert)) {
        // Tilted, or distorted by a scaled insert: only points describe it.
        convArcToPoints(arc, ocs, header, matrix, transform);
        return;
    }

    klvElement& e = convElement(is_arc ? KLV_ARC : KLV_CIRCLE);
    std::size_t layer = 0;
    convSetElementHeader(header, e, layer);
    const DxfPoint3 centre = convPlace(arc.centre, matrix, transform);
    const int style = attrLineType(header, layer);
    const int color = attrColor(header.color, layer);
    if (!is_arc) {
        e.points = {{centre.x, centre.y}};
        e.radius = record.radius;
        e.attr = {style, 0, color, 0, 0, color, 0, 10};
    } else {
        DxfPoint3 start = geoPointOnArc(0.0, arc, ocs, matrix, transform);
        DxfPoint3 end = geoPointOnArc(1.0, arc, ocs, matrix, transform);
        // The element runs counter-clockwise in the drawing: where the object system (and the
        // transformation) turn the other way, start and end change places.
        DxfPoint3 ax = ocs.ax, ay = ocs.ay;
        if (transform) {
            ax = mapDirection(matrix, ax);
            ay = mapDirection(matrix, ay);
        }
        if (ax.x * ay.y - ax.y * ay.x < 0.0)
            std::swap(start, end);
        geoArcFromPoints(centre, start, end, e.radius, e.start_angle, e.end_angle);
        if (geoIsEqual(arc.end_angle - arc.start_angle, 360.0)) {
            // A full turn: start and end point coincide, the sweep is a whole circle.
            e.end_angle = e.start_angle + 2.0 * kPi;
            geoPolarPoint(centre.x, centre.y, e.radius, e.end_angle, end.x, end.y);
        }
        e.points = {{centre.x, centre.y}, {start.x, start.y}, {end.x, end.y}};
        e.attr = {style, 0, color};
    }
    if (convWriteElement(e))
        convReportElement(e, header);
}

} // namespace

void convCircle(const dxfCircleRecord& circle, const dxfEntityHeader& header,
                const dxfMatrix& matrix, bool transform) {
    convertCircular(circle, header, matrix, transform, false);
}

void convArc(const dxfCircleRecord& arc, const dxfEntityHeader& header, const dxfMatrix& matrix,
             bool transform) {
    convertCircular(arc, header, matrix, transform, true);
}

} // namespace mtl
