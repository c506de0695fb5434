// Arrowheads and clipping against the view's world rectangle.
#include "engine/core/clip.h"

#include "engine/core/geo_intersect.h"

#include <cmath>
#include <utility>

namespace kelvo {

void geo_arrowhead(kv_point first, kv_point second, double length, double width, std::uint8_t flags,
                   kv_point* out) {
    const bool at_first = (flags & 1) != 0;
    const kv_point tip = at_first ? first : second;
    const kv_point tail = at_first ? second : first;
    const kv_vector u = geo_vector_normalize(geo_vector_sub(tail, tip));
    const kv_vector n = geo_vector_perp_left(u);
    const kv_point base = geo_vector_add(tip, geo_vector_scale(u, length));
    const kv_vector side = geo_vector_scale(n, width * length);
    out[0] = geo_vector_add(base, side);
    out[1] = tip;
    out[2] = geo_vector_sub(base, side);
}

// ---- Region codes ------------------------------------------------------------------------------

int clip_outcode(const kv_rect& rect, double x, double y) {
    int code = 0;
    if (x >= rect.xmin)
        code |= KV_CLIP_X_MIN;
    if (x > rect.xmax)
        code |= KV_CLIP_X_MAX;
    if (y >= rect.ymin)
        code |= KV_CLIP_Y_MIN;
    if (y > rect.ymax)
        code |= KV_CLIP_Y_MAX;
    return code;
}

int clip_point_clamp(const kv_rect& rect, kv_point& point, int code) {
    if ((code & KV_CLIP_X_MIN) == 0)
        point.x = rect.xmin;
    else if ((code & KV_CLIP_X_MAX) != 0)
        point.x = rect.xmax;
    if ((code & KV_CLIP_Y_MIN) == 0)
        point.y = rect.ymin;
    else if ((code & KV_CLIP_Y_MAX) != 0)
        point.y = rect.ymax;
    return 1;
}

void clip_order_pair(kv_point a, kv_point b, kv_point& first, kv_point& second) {
    double t1 = 0.0;
    double t2 = 0.0;
    if (a.x == b.x) {
        t1 = (first.y - a.y) / (b.y - a.y);
        t2 = (second.y - a.y) / (b.y - a.y);
    } else {
        t1 = (first.x - a.x) / (b.x - a.x);
        t2 = (second.x - a.x) / (b.x - a.x);
    }
    if (t1 > t2)
        geo_point_swap(first, second);
}

int clip_corner_side(kv_point a, kv_point b, double x, double y) {
    if (b.x < a.x)
        geo_point_swap(a, b);
    if (x == a.x || b.x == a.x)
        return 0;
    return (y - a.y) / (x - a.x) > (b.y - a.y) / (b.x - a.x) ? 1 : 0;
}

int clip_corner_add(const kv_rect& rect, kv_point a, kv_point b, int code1, int code2,
                    kv_point* outline, int& count) {
    const int key = (1 << KV_CLIP_REGION[code1 & 15]) + (1 << KV_CLIP_REGION[code2 & 15]);
    kv_clip_corner corner = KV_CORNER_NONE;
    for (const kv_clip_corner_entry& entry : KV_CLIP_CORNERS) {
        if (entry.key == key) {
            corner = entry.corner;
            break;
        }
    }
    const bool min_min_above =
        (corner == KV_CORNER_MIN_MIN_OR_MAX_MAX || corner == KV_CORNER_MAX_MIN_OR_MIN_MAX) &&
        clip_corner_side(a, b, rect.xmin, rect.ymin) != 0;
    if (corner == KV_CORNER_MIN_MIN_OR_MAX_MAX)
        corner = min_min_above ? KV_CORNER_MIN_MIN : KV_CORNER_MAX_MAX;
    else if (corner == KV_CORNER_MAX_MIN_OR_MIN_MAX)
        corner = min_min_above ? KV_CORNER_MAX_MIN : KV_CORNER_MIN_MAX;

    kv_point p;
    switch (corner) {
    case KV_CORNER_MIN_MIN:
        p = {rect.xmin, rect.ymin};
        break;
    case KV_CORNER_MAX_MIN:
        p = {rect.xmax, rect.ymin};
        break;
    case KV_CORNER_MAX_MAX:
        p = {rect.xmax, rect.ymax};
        break;
    case KV_CORNER_MIN_MAX:
        p = {rect.xmin, rect.ymax};
        break;
    default:
        return 0;
    }
    outline[count++] = p;
    return 1;
}

// ---- Polyline and polygon clipping -------------------------------------------------------------

namespace {

// The intersections of one segment with the rectangle's outline: at most the first two found.
struct SegmentCut {
    int count = 0;
    kv_point at[2] = {};
};

SegmentCut cut_segment(kv_point a, kv_point b, const kv_point* border) {
    kv_list found = geo_polyline_segment_intersections(a, b, border, 5, nullptr);
    // The list holds the last point found in front; the first two found are at its end.
    const kv_point* earliest = nullptr;
    const kv_point* second = nullptr;
    for (const kv_list_node* node = found; node != nullptr; node = list_next(node)) {
        second = earliest;
        earliest = geo_point_list_point(node);
    }
    SegmentCut cut;
    if (earliest != nullptr)
        cut.at[cut.count++] = *earliest;
    if (second != nullptr)
        cut.at[cut.count++] = *second;
    geo_point_list_free(found);
    return cut;
}

} // namespace

int clip_polyline(const kv_point* points, int n, std::vector<kv_point>& outline,
                  const kv_rect& rect, int open) {
    outline.clear();
    if (points == nullptr || n < 1)
        return 0;
    const bool closed = open == 0;
    // Most shapes of a redraw lie wholly inside: they are answered without copying the points.
    // A closed shape's closing point is its first one, so the open points decide.
    bool every_point_inside = true;
    for (int j = 0; j < n && every_point_inside; ++j)
        every_point_inside = clip_outcode(rect, points[j].x, points[j].y) == KV_CLIP_INSIDE;
    if (every_point_inside)
        return 1;

    // Work on a copy; a closed shape gets its first point once more as the closing point.
    std::vector<kv_point> pts(points, points + n);
    if (closed)
        pts.push_back(points[0]);
    const int m = static_cast<int>(pts.size());
    std::vector<int> codes(static_cast<std::size_t>(m));
    bool any_inside = false;
    for (int j = 0; j < m; ++j) {
        codes[j] = clip_outcode(rect, pts[j].x, pts[j].y);
        any_inside = any_inside || codes[j] == KV_CLIP_INSIDE;
    }

    const kv_point border[5] = {{rect.xmin, rect.ymin},
                                {rect.xmax, rect.ymin},
                                {rect.xmax, rect.ymax},
                                {rect.xmin, rect.ymax},
                                {rect.xmin, rect.ymin}};
    std::vector<SegmentCut> cuts(static_cast<std::size_t>(m - 1));
    bool any_cut = false;
    for (int j = 0; j + 1 < m; ++j) {
        cuts[j] = cut_segment(pts[j], pts[j + 1], border);
        any_cut = any_cut || cuts[j].count > 0;
    }

    if (!any_inside && !any_cut) {
        // Nothing crosses the rectangle: a closed shape either covers it or misses it.
        if (closed && geo_polygon_contains(border[0], pts.data(), m) == -2) {
            outline = {{rect.xmin, rect.ymin},
                       {rect.xmin, rect.ymax},
                       {rect.xmax, rect.ymax},
                       {rect.xmax, rect.ymin}};
            return 2;
        }
        return 0;
    }

    // Each point gives itself and then at most two intersections or one corner.
    outline.reserve(static_cast<std::size_t>(3 * m));
    for (int j = 0; j < m; ++j) {
        const kv_point unclamped = pts[j];
        if (codes[j] != KV_CLIP_INSIDE)
            clip_point_clamp(rect, pts[j], codes[j]);
        if (!(closed && j == m - 1))
            outline.push_back(pts[j]);
        if (j == m - 1)
            break;
        SegmentCut& cut = cuts[j];
        if (cut.count == 2)
            clip_order_pair(pts[j], pts[j + 1], cut.at[0], cut.at[1]);
        for (int k = 0; k < cut.count; ++k)
            outline.push_back(cut.at[k]);
        if (cut.count == 0 && codes[j] != KV_CLIP_INSIDE && codes[j + 1] != codes[j]) {
            // The segment runs outside past a corner: the outline goes round it.
            pts[j] = unclamped;
            kv_point corner[1];
            int added = 0;
            if (clip_corner_add(rect, pts[j], pts[j + 1], codes[j], codes[j + 1], corner, added))
                outline.push_back(corner[0]);
        }
    }
    return -1;
}

// ---- Single segments ---------------------------------------------------------------------------

namespace {

enum : int { kLeft = 1, kRight = 2, kBelow = 4, kAbove = 8 };

int segment_code(const kv_rect& r, kv_point p) {
    int code = 0;
    if (p.x < r.xmin)
        code |= kLeft;
    else if (p.x > r.xmax)
        code |= kRight;
    if (p.y < r.ymin)
        code |= kBelow;
    else if (p.y > r.ymax)
        code |= kAbove;
    return code;
}

// Each step puts one end on an edge line, so a handful of steps decide every segment; the bound
// only guards against rounding that keeps an end a hair outside.
constexpr int kMaxClipSteps = 16;

} // namespace

int clip_segment(kv_point a, kv_point b, kv_point* out, const kv_rect& rect) {
    int result = 0;
    // Without finite coordinates there is nothing to draw.
    const bool finite =
        std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y);
    for (int step = 0; finite && step < kMaxClipSteps; ++step) {
        int c1 = segment_code(rect, a);
        int c2 = segment_code(rect, b);
        if ((c1 & c2) != 0)
            break; // both beyond the same edge: invisible
        if ((c1 | c2) == 0) {
            result = -2;
            break;
        }
        if (c1 == 0) {
            geo_point_swap(a, b);
            std::swap(c1, c2);
        }
        if (a.x == b.x) {
            a.y = (c1 & kAbove) != 0 ? rect.ymax : rect.ymin;
            continue;
        }
        const double m = (b.y - a.y) / (b.x - a.x);
        if ((c1 & kLeft) != 0) {
            a.y += (rect.xmin - a.x) * m;
            a.x = rect.xmin;
        } else if ((c1 & kRight) != 0) {
            a.y += (rect.xmax - a.x) * m;
            a.x = rect.xmax;
        } else if ((c1 & kBelow) != 0) {
            a.x += (rect.ymin - a.y) / m;
            a.y = rect.ymin;
        } else {
            a.x += (rect.ymax - a.y) / m;
            a.y = rect.ymax;
        }
        if (!std::isfinite(a.x) || !std::isfinite(a.y))
            break; // coordinates too large to clip: nothing is drawn
    }
    out[0] = a;
    out[1] = b;
    return result;
}

} // namespace kelvo
