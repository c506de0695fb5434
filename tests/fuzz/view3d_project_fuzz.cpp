// Reads arbitrary bytes as the input of the 3-D projections: the two view angles, a drawing's
// extents, a wall's ends and heights, and an outline's points and height. A wall or outline may
// be refused (a point that does not project to a finite number); an accepted one must hold only
// finite points, a wall at most four lines and an outline all of its points.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/model/matrix3d.h"
#include "app/model/view3d_render.h"

namespace {

[[noreturn]] void fail(const char* why) {
    std::fprintf(stderr, "%s\n", why);
    std::abort();
}

// The next double of the input, 0 when it is used up.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    double next() {
        double value = 0.0;
        if (size_ - used_ >= sizeof value) {
            std::memcpy(&value, data_ + used_, sizeof value);
            used_ += sizeof value;
        } else {
            used_ = size_;
        }
        return value;
    }
    std::size_t left() const { return (size_ - used_) / sizeof(double); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t used_ = 0;
};

bool finite(const velmar::PicturePoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.depth);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmar;
    Reader in(data, size);
    CMatrix3D matrix;
    const double first = in.next();
    const double second = in.next();
    matrix.SetViewAngles(first, second, 0.0, 0.0);
    const double x_min = in.next();
    const double y_min = in.next();
    const PictureFrame frame = FrameOfExtents(x_min, y_min, in.next(), in.next());

    const kelvo_point p0{in.next(), in.next()};
    const kelvo_point p1{in.next(), in.next()};
    const double base = in.next();
    const double height = in.next();
    WallPicture wall;
    if (ProjectWall(matrix, frame, p0, p1, base, height, wall)) {
        if (wall.lines != 1 && wall.lines != 4)
            fail("a wall of neither one nor four lines");
        for (const PicturePoint& corner : wall.corners)
            if (!finite(corner))
                fail("a wall with a point not finite");
        // The face order is strict: no face lies deeper than itself.
        const FaceKey key = MakeFaceKey(wall, 0);
        if (CompareFaceKeys(key, key))
            fail("a face deeper than itself");
    }

    const double z = in.next();
    std::vector<kelvo_point> outline;
    while (in.left() >= 2 && outline.size() < 1000)
        outline.push_back({in.next(), in.next()});
    std::vector<kelvo_point> projected;
    if (ProjectOutline(matrix, frame, outline, z, projected)) {
        if (projected.size() != outline.size())
            fail("an outline not projected whole");
        for (const kelvo_point& p : projected)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                fail("an outline with a point not finite");
    }
    return 0;
}
