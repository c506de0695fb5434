// The three-dimensional pictures of the edited drawing: every line becomes a vertical wall from
// its base height b to b + h (heights from association 7), every area its outline at b. Both the
// 3-D dialog's preview (drawing 4) and the view's picture (drawing 2) are rendered here.
//
// The projections are pure functions. A source point is taken relative to the centre of the
// drawing's extents, projected by the viewing matrix and moved by the picture's offset; the
// edited drawing itself is never moved. A wall or outline with a point that does not project to a
// finite number (a height read from a file may be anything) is left out.
#pragma once

#include "app/model/matrix3d.h"
#include "include/kelvo.h"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace velmar {

class CDrawingWorkspace;

// Where a picture lands. Its bounds are the drawing's extents enlarged by 40 % to the right and
// up; the source's centre (the middle of the extents) falls on the middle of those bounds.
struct PictureFrame {
    std::array<double, 4> bounds{}; // x-min, y-min, x-max, y-max
    double centre_x = 0.0;
    double centre_y = 0.0;
    double offset_x = 0.0;
    double offset_y = 0.0;
};

PictureFrame FrameOfExtents(double x_min, double y_min, double x_max, double y_max);

// A projected point with its depth (the third component of the transformed point).
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
    double depth = 0.0;
};

// The corners (P0, b), (P1, b), (P1, b + h), (P0, b + h) projected, and the number of lines the
// wall gives: 1 (the base line) for h 0, else 4 (a closed quadrilateral).
struct WallPicture {
    std::array<PicturePoint, 4> corners{};
    int lines = 0;
};

// False (out untouched in meaning) when a corner is not finite.
bool ProjectWall(const CMatrix3D& matrix, const PictureFrame& frame, kelvo_point p0, kelvo_point p1,
                 double base, double height, WallPicture& out);
// The outline at height z, every point projected however many there are; false when one is not
// finite.
bool ProjectOutline(const CMatrix3D& matrix, const PictureFrame& frame,
                    std::span<const kelvo_point> points, double z, std::vector<kelvo_point>& out);

// A face of the face picture: its mean depth rounded to two decimals and its storing index.
struct FaceKey {
    double depth = 0.0;
    int index = 0;
};

FaceKey MakeFaceKey(const WallPicture& wall, int index);
// a before b when a lies deeper; depths rounded alike compare equal.
bool CompareFaceKeys(const FaceKey& a, const FaceKey& b);
// Deeper faces first; equal depths keep their storing order.
void SortFaceKeys(std::span<FaceKey> keys);

// The face picture holds at most this many walls; the render stops there with one beep.
constexpr int kMaxFaces = 499;

// Renders the edited drawing into a picture drawing. The current attributes, the edited
// drawing's selection, elements and change status are as before afterwards; the picture drawing
// is left current.
class View3DRenderer {
public:
    explicit View3DRenderer(CDrawingWorkspace& workspace) : workspace_(workspace) {}

    struct Outcome {
        int lines = 0;
        int areas = 0;
        bool face_limit = false; // the face picture stopped at kMaxFaces
    };
    // target: the picture's drawing slot (2 or 4); faces: walls as white filled quadrilaterals
    // painted deepest first, areas left out.
    Outcome Render(int target, const CMatrix3D& matrix, const PictureFrame& frame, bool faces);

private:
    void DrawFaces(Outcome& outcome);

    CDrawingWorkspace& workspace_;
    std::vector<WallPicture> faces_;
    std::vector<FaceKey> keys_;
    std::vector<kelvo_point> outline_;
};

// Renders never nest: a request made while one runs waits, and of the requests made meanwhile
// only the last runs, once, after it.
class RenderGate {
public:
    void Request(std::function<void()> render);
    bool Running() const { return running_; }

private:
    bool running_ = false;
    std::function<void()> pending_;
};

} // namespace velmar
