/*
 * Turns points, lines and four-cornered faces into output elements, reducing thickness step by
 * step to simpler entities. A thick point goes on as a line, a thick line as a face, and a thick
 * face is written itself before its sides and top follow. Coordinates are handed on untransformed
 * with the matrix, which is applied only when an element is written. Clearing the thickness on the
 * way ends this mutual recursion. All of them fill the one shared element record, so each writes
 * it before calling another converter.
 */
#include "converter/attributes.h"
#include "converter/converters.h"
#include "converter/dispatch.h"
#include "converter/state.h"

#include <array>
#include <cstddef>

namespace mtl {

namespace {

// The direction is not normalised: (1, 2, 0) with length 5 along (0, 0, 1) gives (1, 2, 5), and a
// negative length goes the other way.
DxfPoint3 along(const DxfPoint3& p, double length, const DxfPoint3& direction) {
    return {p.x + length * direction.x, p.y + length * direction.y, p.z + length * direction.z};
}

// Works on a copy, because the caller's header may serve for further cells of an insert array.
dxfEntityHeader withoutThickness(const dxfEntityHeader& header) {
    dxfEntityHeader h = header;
    h.thickness = 0.0;
    return h;
}

bool stopped() {
    return g_mtl.dxfState == DXF_STOP;
}

// An element refused by convWriteElement must not appear in the report or the statistics.
void writeAndReport(const klvElement& element, const dxfEntityHeader& header) {
    if (convWriteElement(element))
        convReportElement(element, header);
}

} // namespace

void convPoint(const dxfPointRecord& point, const dxfEntityHeader& header, const dxfMatrix& matrix,
               bool transform) {
    if (stopped())
        return;
    if (!geoIsZero(header.thickness)) {
        // A point with thickness stands as a line along the extrusion direction.
        const dxfLineRecord line{point.point,
                                 along(point.point, header.thickness, header.extrusion)};
        dxfEntityHeader h = withoutThickness(header);
        h.extrusion = {0.0, 0.0, 1.0};
        convLine(line, h, matrix, transform);
        return;
    }
    klvElement& e = convElement(KLV_PUNKT);
    std::size_t layer = 0;
    convSetElementHeader(header, e, layer);
    const DxfPoint3 p = convPlace(point.point, matrix, transform);
    e.points = {{p.x, p.y}};
    e.attr = {g_mtl.settings.marker_type, 0, attrColor(header.color, layer)};
    writeAndReport(e, header);
}

void convLine(const dxfLineRecord& line, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform) {
    if (stopped())
        return;
    if (!geoIsZero(header.thickness)) {
        // A line with thickness is the face it sweeps along the extrusion direction.
        dxfFaceRecord face;
        // The corners run around the outline, the raised end before the raised start; the other
        // order would make the edges cross.
        face.corner = {line.start, line.end, along(line.end, header.thickness, header.extrusion),
                       along(line.start, header.thickness, header.extrusion)};
        convFace(face, withoutThickness(header), matrix, transform);
        return;
    }
    klvElement& e = convElement(KLV_LINE);
    std::size_t layer = 0;
    convSetElementHeader(header, e, layer);
    // Only x and y are kept after placing, so height matters solely through the matrix.
    const DxfPoint3 s = convPlace(line.start, matrix, transform);
    const DxfPoint3 t = convPlace(line.end, matrix, transform);
    e.points = {{s.x, s.y}, {t.x, t.y}};
    const int style = attrLineType(header, layer);
    e.attr = {style, 0, attrColor(header.color, layer)};
    writeAndReport(e, header);
}

void convFace(const dxfFaceRecord& face, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform) {
    if (stopped())
        return;
    if (face.edge_flags != 0) {
        // Invisible edges: only the visible ones are drawn, as lines.
        const dxfEntityHeader h = withoutThickness(header);
        // Bit i hides the edge from corner i to the next: flags 5 hide edges 0 and 2, leaving 1-2
        // and 3-0.
        for (std::size_t i = 0; i < 4 && !stopped(); ++i)
            if ((face.edge_flags & (1 << i)) == 0)
                convLine({face.corner[i], face.corner[(i + 1) % 4]}, h, matrix, transform);
        return;
    }
    const DxfOcs ocs = geoArbitraryAxis(header.extrusion);
    double x[4], y[4];
    for (std::size_t i = 0; i < 4; ++i) {
        DxfPoint3 c = face.corner[i];
        geoSolveCramer(ocs, c);
        c = convPlace(c, matrix, transform);
        x[i] = c.x;
        y[i] = c.y;
    }
    klvElement& e = convElement(geoIsRectangle(x, y) ? KLV_RECTANGLE : KLV_POLYGON);
    std::size_t layer = 0;
    convSetElementHeader(header, e, layer);
    for (std::size_t i = 0; i < 4; ++i)
        e.points.push_back({x[i], y[i]});
    // The sides and top of a thick SOLID keep its type name and are filled like it; the face of a
    // thick LINE stays an outline.
    const bool filled =
        (header.type_name == "SOLID" || header.type_name == "TRACE") && g_mtl.header.fillmode == 1;
    const int style = attrLineType(header, layer);
    const int color = attrColor(header.color, layer);
    e.attr = {style, 0, color, filled ? 1 : 0, 0, color, 0, 10};
    writeAndReport(e, header);

    if (geoIsZero(header.thickness))
        return;
    // The sides (each edge swept by the thickness) and the top.
    for (std::size_t i = 0; i < 4 && !stopped(); ++i)
        convLine({face.corner[i], face.corner[(i + 1) % 4]}, header, matrix, transform);
    dxfFaceRecord top;
    for (std::size_t i = 0; i < 4; ++i)
        top.corner[i] = along(face.corner[i], header.thickness, header.extrusion);
    // Without thickness this second call ends after writing one element.
    convFace(top, withoutThickness(header), matrix, transform);
}

} // namespace mtl
