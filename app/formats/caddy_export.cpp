/*
 * Turns the elements of the current drawing into CADdy records. CaddyExportPic writes the header,
 * hands over to CaddyWriteDrawing and ends with Finish, which decides whether the new file
 * replaces the old one. In between, the elements are copied to the Kelvo buffer and popped one by
 * one; InquirePicked brings each into workspace.element, from which WriteElement fills the file's
 * single current record and writes it. A failed write ends the loop and is reported to the user
 * once.
 */
#include "app/formats/caddy_export.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "app/formats/caddy_file.h"
#include "app/model/drawing_workspace.h"
#include "app/model/plane_geometry.h"
#include "include/kelvo.h"
#include "platform/appkit/message_box.h"

namespace velmar {
namespace {

// Markers that chain the edges of an area: 7 opens, 8 continues, 9 closes, so four corners give 7,
// 8, 8, 9.
constexpr int kFirstEdge = 7;
constexpr int kMiddleEdge = 8;
constexpr int kLastEdge = 9;
constexpr double kFullTurn = 360.0;
constexpr std::size_t kSymbolNameLength = 8;
// Where the element record keeps an arc's radius and angles: after its three points.
constexpr std::size_t kArcValues = 3;
// A text's second point: its angle in radians and the factor of its letter height.
constexpr std::size_t kTextPlacing = 1;

void WriteFailed() {
    platform::appkit::message_box(CaddyWriteFailedText());
}

CPoint2D PointOf(const CElementInfo& e, std::size_t i) {
    return i < e.points.size() ? CPoint2D{e.points[i].x, e.points[i].y} : CPoint2D{};
}

// The records of the element in the record: 0 written (or nothing to write), 1 failed.
int WriteElement(CCaddyFile& file, const CElementInfo& e) {
    // Must run after SetLine, SetArc, SetText or SetSymbol: those start a cleared record, and
    // SetLineType goes by the record's letter. Colours and line types are written one lower than
    // the element holds them.
    auto head = [&](int color, bool line_type) {
        file.SetLayer(e.layer);
        file.SetColor(color - 1);
        if (line_type)
            file.SetLineType(e.line_type - 1);
    };
    switch (e.kind) {
    case KELVO_LINE:
        file.SetLine(PointOf(e, 0), PointOf(e, 1));
        head(e.line_color, true);
        return file.WriteRecord();
    case KELVO_ARC: {
        // Point 3 holds the radius and the start angle, point 4 the end angle in x, both angles in
        // radians. Unless both points exist, radius and angles are 0.
        const kelvo_point values =
            e.points.size() > kArcValues + 1 ? e.points[kArcValues] : kelvo_point{0.0, 0.0};
        const double end = e.points.size() > kArcValues + 1 ? e.points[kArcValues + 1].x : 0.0;
        const double start = geometry::RadToDeg(values.y);
        file.SetArc(PointOf(e, 0), values.x, CAngle(start),
                    CSignedAngle(geometry::RadToDeg(end - values.y)));
        head(e.line_color, true);
        return file.WriteRecord();
    }
    case KELVO_CIRCLE: {
        const CPoint2D centre = PointOf(e, 0);
        const CPoint2D on = PointOf(e, 1);
        // With the centre at 0,0 and 3,4 on the circle the radius is 5.
        file.SetArc(centre, std::hypot(on.x - centre.x, on.y - centre.y), CAngle(0.0),
                    CSignedAngle(kFullTurn));
        head(e.line_color, true);
        return file.WriteRecord();
    }
    case KELVO_POLYGON: {
        const int n = std::min<int>(e.point_count, static_cast<int>(e.points.size()));
        for (int i = 0; i < n; ++i) {
            // The last edge goes back to the first point.
            const std::size_t next = i + 1 < n ? static_cast<std::size_t>(i + 1) : 0;
            file.SetLine(PointOf(e, static_cast<std::size_t>(i)), PointOf(e, next));
            head(e.fill_color, true);
            file.SetMarker(i == 0 ? kFirstEdge : (i == n - 1 ? kLastEdge : kMiddleEdge));
            if (file.WriteRecord() != 0)
                return 1;
        }
        return 0;
    }
    case KELVO_TEXT: {
        const CPoint2D placing = PointOf(e, kTextPlacing);
        // Passing the height for all three sizes makes SetText store both proportions as 100
        // percent.
        const double height = e.text_size * placing.y;
        file.SetText(PointOf(e, 0), e.text, {height, height, height},
                     geometry::RadToDeg(placing.x));
        head(e.text_color, false);
        return file.WriteRecord();
    }
    case KELVO_SYMBOL:
        // A symbol without a name is skipped and counts as written.
        if (e.text.empty())
            return 0;
        file.SetSymbol(std::string_view(e.text).substr(0, kSymbolNameLength), PointOf(e, 0),
                       CAngle(0.0), {0.0, 0.0});
        head(e.line_color, false);
        return file.WriteRecord();
    default:
        return 0;
    }
}

} // namespace

QString CaddyWriteFailedText() {
    return QStringLiteral("Fehler beim Schreiben des CADdy-Bildes !");
}

int CaddyWriteDrawing(CCaddyFile& file, CDrawingWorkspace& workspace) {
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_pick_all(1, &status);
    Kelvo_buffer_clear(&status);
    Kelvo_buffer_copy(&status);
    int result = 0;
    for (;;) {
        // Deselecting before the pop keeps InquirePicked(1) from finding the element of the
        // previous round.
        Kelvo_pick_clear(&status);
        Kelvo_buffer_pop(&status);
        if (status != 0)
            break;
        workspace.InquirePicked(1);
        if (WriteElement(file, workspace.element) != 0) {
            result = 1;
            break;
        }
    }
    Kelvo_pick_clear(&status);
    Kelvo_buffer_clear(&status);
    if (result != 0)
        WriteFailed();
    return result;
}

int CaddyExportPic(const CFilePath& path, CDrawingWorkspace& workspace) {
    CCaddyFile file(path, CCaddyFile::modeWrite);
    // The header holds one corner, so the larger value per axis is taken, whichever way round the
    // sheet limits are.
    file.SetDrawingExtents(std::max(workspace.sheet_x_min, workspace.sheet_x_max),
                           std::max(workspace.sheet_y_min, workspace.sheet_y_max));
    if (file.WriteHeader() != 0) {
        file.Finish();
        WriteFailed();
        return 1;
    }
    // The message has already been shown by CaddyWriteDrawing. The file object remembers the
    // failure, so Finish discards the new file.
    if (CaddyWriteDrawing(file, workspace) != 0) {
        file.Finish();
        return 1;
    }
    if (file.Finish() != 0) {
        WriteFailed();
        return 1;
    }
    return 0;
}

} // namespace velmar
