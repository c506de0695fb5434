#include "converter/attributes.h"
#include "converter/converters.h"
#include "converter/dispatch.h"
#include "converter/messages.h"
#include "converter/state.h"
#include "converter/text_convert.h"
#include "platform/base/numeric.h"

#include <cmath>
#include <cstddef>
#include <string>

namespace mtl {

namespace {

// Style flag of a vertical text font.
constexpr int kStyleVertical = 4;
// Text generation flags.
constexpr int kMirroredX = 2;
constexpr int kUpsideDown = 4;
// Vertical texts are written one character to a line, at most this many characters.
constexpr std::size_t kVerticalMax = 64;

// Alignment code 10 * v + h from the justifications 72 (already 0 to 5) and 73.
int alignmentCode(int h, int v, bool check_vertical) {
    if (h == 3 || h == 5)
        return 11;
    if (h == 4)
        return 22;
    int vertical = 1;
    if (v == 2)
        vertical = 2;
    else if (v == 3)
        vertical = 3;
    else if (v != 0 && v != 1 && check_vertical)
        msgReport(613);
    return 10 * vertical + h + 1;
}

// Vertical text: alignment from 72 alone.
int verticalAlignmentCode(int h) {
    switch (h) {
    case 1:
    case 4:
        return 22;
    case 2:
        return 12;
    default:
        return 32;
    }
}

} // namespace

int convTextSizeCode(double height) {
    double v = height * 5.0;
    if (!(v >= 0.0))
        v = 0.0;
    if (v > 255.0)
        v = 255.0;
    return platform::trunc_sat<int>(v);
}

void convText(const dxfTextRecord& record, const dxfEntityHeader& header, const dxfMatrix& matrix,
              bool transform) {
    if (g_mtl.dxfState == DXF_STOP)
        return;
    dxfTextRecord text = record;
    klvElement& e = convElement(KLV_TEXT);
    std::size_t layer = 0;
    convSetElementHeader(header, e, layer);

    // The reference point: the insertion point for aligned and fitted texts and for the plain
    // left-baseline text, otherwise the alignment point.
    const DxfOcs ocs = geoArbitraryAxis(header.extrusion);
    const int h72 = text.horizontal, v73 = text.vertical;
    DxfPoint3 ref =
        (h72 == 3 || h72 == 5 || (h72 == 0 && v73 == 0)) ? text.insertion : text.alignment;
    geoSolveCramer(ocs, ref);

    double rotation = text.rotation;
    geoRotationAngle(ocs.ax, &rotation, 1);
    rotation = geoDegToRad(rotation);

    int style_flags = 0;
    const int font = attrTextFont(text, style_flags);

    e.scale = 1.0;
    e.width = text.width * 2.0 / 3.0;
    e.height = text.height;
    e.size_code = convTextSizeCode(text.height);

    int h = h72;
    const bool h_valid = h >= 0 && h <= 5;
    if (!h_valid) {
        msgReport(614);
        h = 0;
    }
    e.alignment = alignmentCode(h, v73, h_valid);

    e.text = text.text;
    textConvertControlCodes(e.text);
    if ((style_flags & kStyleVertical) != 0) {
        std::string column;
        for (std::size_t i = 0; i < e.text.size() && i < kVerticalMax; ++i) {
            column += e.text[i];
            column += '\n';
        }
        e.text.swap(column);
        e.alignment = verticalAlignmentCode(h);
        if (h == 3 || h == 5)
            rotation += kPi / 2.0;
    }
    if (h != 5) {
        if ((text.generation & kMirroredX) != 0)
            msgReport(637);
        if ((text.generation & kUpsideDown) != 0)
            rotation += kPi;
    }

    DxfPoint3 p{ref.x, ref.y, 0.0};
    if (transform) {
        // The text keeps its height; its scale follows the transformation's scale along x and
        // it turns with the transformed x direction. A mirroring is not taken over.
        const DxfPoint3 q = geoTransformPoint(matrix, {ref.x + 1000.0, ref.y, 0.0});
        p = geoTransformPoint(matrix, p);
        const double s = geoDistance2d(p.x, p.y, q.x, q.y) * 0.001;
        e.scale *= s;
        e.width *= s;
        rotation += geoVectorAtan2(q.x - p.x, q.y - p.y);
    }
    e.points = {{p.x, p.y}};
    e.rotation = rotation;
    e.oblique = text.oblique;
    e.attr = {attrColor(header.color, layer), 0, 0, font, 1};
    if (convWriteElement(e))
        convReportElement(e, header);
}

} // namespace mtl
