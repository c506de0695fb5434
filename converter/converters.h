// Converters of the plain DXF entities into output elements: POINT, LINE and 3DLINE, TRACE,
// SOLID and 3DFACE, CIRCLE, ARC and TEXT (also the text of an ATTRIB). Each takes the entity as
// read, its header, the current transformation and whether it applies.
#pragma once

#include "converter/geometry.h"
#include "converter/records.h"

namespace mtl {

void convPoint(const dxfPointRecord& point, const dxfEntityHeader& header, const dxfMatrix& matrix,
               bool transform);
void convLine(const dxfLineRecord& line, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform);
void convFace(const dxfFaceRecord& face, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform);
// A CIRCLE record holds the angles 0 and 360.
void convCircle(const dxfCircleRecord& circle, const dxfEntityHeader& header,
                const dxfMatrix& matrix, bool transform);
void convArc(const dxfCircleRecord& arc, const dxfEntityHeader& header, const dxfMatrix& matrix,
             bool transform);
void convText(const dxfTextRecord& text, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform);

// The point transformed by the matrix when the transformation applies.
inline DxfPoint3 convPlace(const DxfPoint3& p, const dxfMatrix& matrix, bool transform) {
    return transform ? geoTransformPoint(matrix, p) : p;
}

// Size code of a text height: trunc(height * 5) within 0..255.
int convTextSizeCode(double height);

} // namespace mtl
