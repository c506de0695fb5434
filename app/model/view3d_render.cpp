/*
 * Projects the lines and polygons of drawing 1 through a matrix into a target drawing. Render
 * copies the source elements to the engine's buffer and pops them one by one, switching between
 * the two drawings as it reads and creates. Without faces each projected element is created at
 * once; with faces the walls are collected in faces_, and DrawFaces creates them in order of
 * falling depth after the loop. RenderGate keeps one render from starting inside another.
 */
#include "app/model/view3d_render.h"

#include "app/model/drawing_workspace.h"
#include "platform/appkit/sound.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmar {

namespace {

// Engine element kinds the pictures take: lines become walls, areas outlines.
constexpr int kLineKind = KELVO_LINE;
constexpr int kAreaKind = KELVO_POLYGON;

// The picture point of a source point, relative to the frame's centre; false when not finite.
bool project(const CMatrix3D& matrix, const PictureFrame& frame, double x, double y, double z,
             PicturePoint& out) {
    std::array<double, 4> result{};
    matrix.Transform({x - frame.centre_x, y - frame.centre_y, z, 0.0}, result);
    out = {result[0] + frame.offset_x, result[1] + frame.offset_y, result[2]};
    // A NaN depth would also leave the face sort without a consistent order.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.depth);
}

} // namespace

// Widens the extents by 40 percent and shifts the picture to the middle of the result. Extents (0,
// 0)-(100, 50) give bounds (0, 0)-(140, 70), centre (50, 25) and offset (70, 35), the middle of
// those bounds.
PictureFrame FrameOfExtents(double x_min, double y_min, double x_max, double y_max) {
    const double width = x_max - x_min;
    const double height = y_max - y_min;
    PictureFrame frame;
    frame.bounds = {x_min, y_min, x_max + 0.4 * width, y_max + 0.4 * height};
    frame.centre_x = x_max - width * 0.5;
    frame.centre_y = y_max - height * 0.5;
    frame.offset_x = 0.2 * width + frame.centre_x;
    frame.offset_y = 0.2 * height + frame.centre_y;
    return frame;
}

bool ProjectWall(const CMatrix3D& matrix, const PictureFrame& frame, kelvo_point p0, kelvo_point p1,
                 double base, double height, WallPicture& out) {
    const double top = base + height;
    // The corners run round the wall, base edge first, so that each corner and the next one form
    // an edge.
    const std::array<std::array<double, 3>, 4> corners = {
        {{p0.x, p0.y, base}, {p1.x, p1.y, base}, {p1.x, p1.y, top}, {p0.x, p0.y, top}}};
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (!project(matrix, frame, corners[i][0], corners[i][1], corners[i][2], out.corners[i]))
            return false;
    // Without a height the top edge falls on the base edge, so one line is enough.
    out.lines = height != 0.0 ? 4 : 1;
    return true;
}

// After false, out holds a partly filled outline and must not be used.
bool ProjectOutline(const CMatrix3D& matrix, const PictureFrame& frame,
                    std::span<const kelvo_point> points, double z, std::vector<kelvo_point>& out) {
    out.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        PicturePoint q;
        if (!project(matrix, frame, points[i].x, points[i].y, z, q))
            return false;
        out[i] = {q.x, q.y};
    }
    return true;
}

FaceKey MakeFaceKey(const WallPicture& wall, int index) {
    double depth = 0.0;
    for (const PicturePoint& corner : wall.corners)
        depth += corner.depth;
    // The key is the mean depth rounded to hundredths: 1, 1, 2 and 2.05 give 1.5125 and so 1.51.
    // Walls closer together than the rounding can tell apart count as equally deep.
    return {std::round(depth * 0.25 * 100.0) / 100.0, index};
}

bool CompareFaceKeys(const FaceKey& a, const FaceKey& b) {
    return a.depth > b.depth;
}

void SortFaceKeys(std::span<FaceKey> keys) {
    // Stable, so that walls of equal depth keep the order in which they were collected.
    std::stable_sort(keys.begin(), keys.end(), CompareFaceKeys);
}

View3DRenderer::Outcome View3DRenderer::Render(int target, const CMatrix3D& matrix,
                                               const PictureFrame& frame, bool faces) {
    CDrawingWorkspace& ws = workspace_;
    Outcome outcome;
    faces_.clear();
    // Nothing has been stored or changed in the drawings yet, so this early return has nothing to
    // restore.
    if (ws.SelectDrawing(target) == 0)
        return outcome;
    Kelvo_drawing_clear(&ws.last_status);
    Kelvo_view_clear(&ws.last_status);
    const bool view_cleared = ws.last_status == 0;

    // Each source element makes its attributes the current ones, so that its projection takes
    // them; the user's attributes come back at the end.
    int32_t kept_attributes = 0;
    Kelvo_attribs_store(&kept_attributes, &ws.last_status);
    const bool attributes_kept = ws.last_status == 0;

    ws.SelectDrawing(1);
    int32_t kept_selection = 0;
    Kelvo_pick_store(&kept_selection, &ws.last_status);
    const bool selection_kept = ws.last_status == 0;
    Kelvo_pick_clear(&ws.last_status);
    Kelvo_pick_all(1, &ws.last_status);
    Kelvo_buffer_clear(&ws.last_status);
    Kelvo_buffer_copy(&ws.last_status);

    ws.no_definition = 1;
    bool on_source = true;
    // view_cleared does not change in here: it only skips the loop when the view could not be
    // cleared, while the restoring below still runs. The loop itself ends by a break.
    while (view_cleared) {
        // The pop needs drawing 1 as the current one. The flag saves the switch after elements
        // that created nothing.
        if (!on_source) {
            ws.SelectDrawing(1);
            on_source = true;
        }
        Kelvo_pick_clear(&ws.last_status);
        Kelvo_buffer_pop(&ws.last_status);
        if (ws.last_status != 0)
            break;
        // A reference, so it shows what InquirePicked and GetPickedHeights fill in below.
        const CElementInfo& e = ws.element;
        ws.InquirePicked(0);
        // Polygons are taken only for the line picture; with faces, walls alone are drawn.
        if (e.kind != kLineKind && (e.kind != kAreaKind || faces))
            continue;
        Kelvo_pick_inquire_attr(&ws.last_status);
        ws.GetPickedHeights();
        if (e.kind == kLineKind) {
            if (e.point_count < 2)
                continue;
            WallPicture wall;
            if (!ProjectWall(matrix, frame, e.points[0], e.points[1], e.base_height,
                             e.object_height, wall))
                continue;
            if (faces) {
                faces_.push_back(wall);
                // The walls collected so far are still drawn; the elements left in the buffer are
                // discarded by the clear after the loop.
                if (static_cast<int>(faces_.size()) >= kMaxFaces) {
                    outcome.face_limit = true;
                    platform::appkit::beep();
                    break;
                }
                continue;
            }
            ws.SelectDrawing(target);
            on_source = false;
            for (int i = 0; i < wall.lines; ++i) {
                const PicturePoint& a = wall.corners[static_cast<std::size_t>(i)];
                // The remainder closes the outline: edge 3 runs from corner 3 back to corner 0.
                const PicturePoint& b = wall.corners[static_cast<std::size_t>((i + 1) % 4)];
                outcome.lines += ws.CreateLine(a.x, a.y, b.x, b.y, 1);
            }
        } else {
            // A negative count becomes 0 and a large one is cut to the array, as first(count) must
            // stay within it.
            const std::size_t count =
                std::min(static_cast<std::size_t>(std::max(e.point_count, 0)), e.points.size());
            if (!ProjectOutline(matrix, frame, std::span(e.points).first(count), e.base_height,
                                outline_))
                continue;
            ws.SelectDrawing(target);
            on_source = false;
            outcome.areas += ws.CreateArea(outline_.data(), static_cast<int>(outline_.size()), 1);
        }
    }
    ws.no_definition = 0;

    // The edited drawing as it was: nothing left in its buffer, its selection back.
    ws.SelectDrawing(1);
    Kelvo_buffer_clear(&ws.last_status);
    Kelvo_pick_clear(&ws.last_status);
    if (selection_kept)
        Kelvo_pick_restore(kept_selection, &ws.last_status);
    ws.SelectDrawing(target);
    if (faces)
        DrawFaces(outcome);
    // This comes after DrawFaces, which sets colours, line type and width of its own.
    if (attributes_kept)
        Kelvo_attribs_restore(kept_attributes, &ws.last_status);
    return outcome;
}

// Expects the target drawing to be the current one. Sorting works on keys that carry an index, so
// faces_ itself stays in place.
void View3DRenderer::DrawFaces(Outcome& outcome) {
    CDrawingWorkspace& ws = workspace_;
    keys_.clear();
    for (std::size_t i = 0; i < faces_.size(); ++i)
        keys_.push_back(MakeFaceKey(faces_[i], static_cast<int>(i)));
    SortFaceKeys(keys_);
    // White walls outlined in colour 1; the rest of the attributes as the last source element
    // left them. The faces take no object definition.
    ws.no_definition = 1;
    ws.SetFillColor(0);
    ws.SetLineColor(1);
    ws.SetLineType(1);
    ws.SetLineWidth(0);
    for (const FaceKey& key : keys_) {
        const WallPicture& face = faces_[static_cast<std::size_t>(key.index)];
        std::array<kelvo_point, 4> corners{};
        for (std::size_t i = 0; i < corners.size(); ++i)
            corners[i] = {face.corners[i].x, face.corners[i].y};
        outcome.areas += ws.CreateArea(corners.data(), 4, 1);
    }
    ws.no_definition = 0;
}

// A request made while a render runs is kept for later and replaces one already waiting: of three
// such requests only the third is run, once the current render returns.
void RenderGate::Request(std::function<void()> render) {
    if (running_) {
        pending_ = std::move(render);
        return;
    }
    running_ = true;
    render();
    while (pending_) {
        std::function<void()> next = std::move(pending_);
        // The slot is emptied before next runs, so that a request made during next is kept and the
        // loop takes it up.
        pending_ = nullptr;
        next();
    }
    running_ = false;
}

} // namespace velmar
