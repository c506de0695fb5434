// The rasteriser of the drawing layer: thin lines, polygon spans and the shape mask.
//
// Device coordinates are pixel centres: point x, y is the centre of pixel x, y. Thin lines step
// along their major axis and leave out their last pixel. A polygon covers the pixels whose
// centres lie inside it, left and top edges included, right and bottom edges not.
#pragma once

#include "platform/gdi/dc_internal.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace platform::gdi::raster {

using i128 = __int128;

inline std::int64_t ceil_div(i128 a, i128 b) {
    // b > 0
    i128 q = a / b;
    if (a % b != 0 && a > 0)
        ++q;
    return static_cast<std::int64_t>(q);
}

// Walks the pixels of the thin line from (x0, y0) towards (x1, y1), leaving out the last one,
// inside clip. plot.start(k) is called once with the index (from the line's start) of the first
// pixel inside, then plot(x, y) for each pixel in order.
template <class Plot>
void walk_line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
               const IRect& clip, Plot& plot) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    if ((adx == 0 && ady == 0) || clip.empty())
        return;
    const bool xmajor = adx >= ady;
    const std::int64_t n = xmajor ? adx : ady; // pixels k = 0 .. n - 1
    const std::int64_t minor = xmajor ? ady : adx;
    const std::int64_t smaj = (xmajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t smin = (xmajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t a0 = xmajor ? x0 : y0;
    const std::int64_t b0 = xmajor ? y0 : x0;
    const std::int64_t alo = xmajor ? clip.l : clip.t;
    const std::int64_t ahi = xmajor ? clip.r : clip.b; // outside
    const std::int64_t blo = xmajor ? clip.t : clip.l;
    const std::int64_t bhi = xmajor ? clip.b : clip.r;

    // The minor offset of pixel k is m(k) = floor((2 k minor + n) / (2 n)).
    std::int64_t klo = 0;
    std::int64_t khi = n - 1;
    const bool inside = std::min(x0, x1) >= clip.l && std::max(x0, x1) < clip.r &&
                        std::min(y0, y1) >= clip.t && std::max(y0, y1) < clip.b;
    if (!inside) {
        // Major axis.
        if (smaj > 0) {
            klo = std::max(klo, alo - a0);
            khi = std::min(khi, ahi - 1 - a0);
        } else {
            klo = std::max(klo, a0 - (ahi - 1));
            khi = std::min(khi, a0 - alo);
        }
        // Minor axis: the range of m, then of k.
        const std::int64_t mlo = smin > 0 ? blo - b0 : b0 - (bhi - 1);
        const std::int64_t mhi = smin > 0 ? bhi - 1 - b0 : b0 - blo;
        if (mhi < 0 || mlo > mhi)
            return;
        if (minor == 0) {
            if (mlo > 0)
                return;
        } else {
            if (mlo > 0)
                klo = std::max(klo, ceil_div(i128(n) * (2 * i128(mlo) - 1), 2 * i128(minor)));
            const i128 top = i128(n) * (2 * i128(mhi) + 1);
            const i128 kmax = ceil_div(top, 2 * i128(minor)) - 1;
            if (kmax < khi)
                khi = static_cast<std::int64_t>(kmax);
        }
        if (klo > khi)
            return;
    }
    const std::int64_t two_n = 2 * n;
    std::int64_t e = n;
    std::int64_t b = b0;
    if (klo > 0) {
        const i128 num = 2 * i128(klo) * minor + n;
        e = static_cast<std::int64_t>(num % two_n);
        b = b0 + smin * static_cast<std::int64_t>(num / two_n);
    }
    std::int64_t a = a0 + smaj * klo;
    const std::int64_t step = 2 * minor;
    plot.start(klo);
    // The same steps for both axes; the major one is chosen once, outside the loop. The minor
    // step is taken without a branch (it comes at random along most lines): `over` is all ones
    // where the error term passes 2 n.
    auto walk = [&](auto x_is_major) {
        for (std::int64_t k = klo; k <= khi; ++k) {
            if constexpr (decltype(x_is_major)::value)
                plot(a, b);
            else
                plot(b, a);
            a += smaj;
            e += step;
            const std::int64_t over = -static_cast<std::int64_t>(e >= two_n);
            e -= two_n & over;
            b += smin & over;
        }
    };
    if (xmajor)
        walk(std::true_type{});
    else
        walk(std::false_type{});
}

// walk_line for a line inside the image in one colour, copied: the pixel pointer steps along.
inline void solid_line_inside(QRgb* bits, std::int64_t stride, std::int64_t x0, std::int64_t y0,
                              std::int64_t x1, std::int64_t y1, QRgb colour) {
    const std::int64_t dx = x1 - x0;
    const std::int64_t dy = y1 - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const bool xmajor = adx >= ady;
    const std::int64_t n = xmajor ? adx : ady;
    const std::int64_t two_minor = 2 * (xmajor ? ady : adx);
    const std::int64_t two_n = 2 * n;
    const std::int64_t step_x = dx < 0 ? -1 : 1;
    const std::int64_t step_y = dy < 0 ? -stride : stride;
    const std::int64_t major = xmajor ? step_x : step_y;
    const std::int64_t minor = xmajor ? step_y : step_x;
    QRgb* p = bits + y0 * stride + x0;
    std::int64_t e = n - two_n;
    // Without a branch on the error term, which is taken at random along most lines: `over` is
    // all ones where the line steps on its minor axis.
    for (std::int64_t k = 0; k < n; ++k) {
        *p = colour;
        e += two_minor;
        const std::int64_t over = -static_cast<std::int64_t>(e >= 0);
        e -= two_n & over;
        p += major + (minor & over);
    }
}

// Number of pixels walk_line steps over for the whole line (clipped or not).
inline std::int64_t line_steps(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    return std::max(x1 > x0 ? x1 - x0 : x0 - x1, y1 > y0 ? y1 - y0 : y0 - y1);
}

// Calls span(y, x_begin, x_end) for every row inside clip with the pixels covered by the
// polygons (alternate or winding rule), x_end outside.
template <class Span>
void fill_polygons(std::span<const std::vector<PointF>> polygons, bool winding, const IRect& clip,
                   Span&& span) {
    struct Edge {
        double x0, y0, dxdy;
        std::int64_t first, last; // rows
        int dir;
    };
    if (clip.empty())
        return;
    std::vector<Edge> edges;
    for (const auto& poly : polygons) {
        const std::size_t n = poly.size();
        for (std::size_t i = 0; i < n; ++i) {
            PointF p = poly[i];
            PointF q = poly[(i + 1) % n];
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) ||
                !std::isfinite(q.y) || p.y == q.y)
                continue;
            int dir = 1;
            if (p.y > q.y) {
                std::swap(p, q);
                dir = -1;
            }
            const double fy0 = std::max(std::ceil(p.y), static_cast<double>(clip.t));
            const double fy1 = std::min(std::ceil(q.y) - 1, static_cast<double>(clip.b - 1));
            if (fy0 > fy1)
                continue;
            edges.push_back({p.x, p.y, (q.x - p.x) / (q.y - p.y), static_cast<std::int64_t>(fy0),
                             static_cast<std::int64_t>(fy1), dir});
        }
    }
    if (edges.empty())
        return;
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.first < b.first; });
    std::int64_t last_row = clip.t;
    for (const Edge& e : edges)
        last_row = std::max(last_row, e.last);
    std::vector<const Edge*> active;
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    std::size_t next = 0;
    const double lo = static_cast<double>(clip.l);
    const double hi = static_cast<double>(clip.r);
    for (std::int64_t y = edges.front().first; y <= last_row; ++y) {
        while (next < edges.size() && edges[next].first <= y)
            active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->last < y; });
        if (active.empty()) {
            if (next < edges.size())
                y = edges[next].first - 1;
            continue;
        }
        crossings.clear();
        for (const Edge* e : active)
            crossings.push_back({e->x0 + (static_cast<double>(y) - e->y0) * e->dxdy, e->dir});
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int count = 0;
        double from = 0;
        for (const Crossing& c : crossings) {
            const bool was_in = winding ? count != 0 : (count & 1) != 0;
            count += winding ? c.dir : 1;
            const bool is_in = winding ? count != 0 : (count & 1) != 0;
            if (!was_in && is_in) {
                from = c.x;
            } else if (was_in && !is_in) {
                const double xa = std::clamp(std::ceil(from), lo, hi);
                const double xb = std::clamp(std::ceil(c.x), lo, hi);
                if (xa < xb)
                    span(y, static_cast<std::int64_t>(xa), static_cast<std::int64_t>(xb));
            }
        }
    }
}

// Where a thin pen is in its dash pattern: runs holds 1 (drawn) or 0 (gap) per pixel of the
// period, empty for a solid pen; base counts the pixels of the pattern used before the line.
struct DashCursor {
    const std::vector<std::uint8_t>& runs;
    std::int64_t base = 0;
    std::size_t idx = 0;
    // Called by walk_line with the index of the first pixel it plots.
    void start(std::int64_t k) {
        if (!runs.empty())
            idx = static_cast<std::size_t>((base + k) % static_cast<std::int64_t>(runs.size()));
    }
    // Whether the pixel is drawn; moves on to the next one.
    bool next() {
        const bool on = runs[idx] != 0;
        if (++idx == runs.size())
            idx = 0;
        return on;
    }
};

// What a mask pixel is painted with.
enum MaskValue : std::uint8_t { MaskNone = 0, MaskPen = 1, MaskGap = 2, MaskFill = 3 };

// A byte per pixel over an area of the device.
struct Mask {
    IRect area;
    std::vector<std::uint8_t>& v;
    std::int64_t width() const { return area.r - area.l; }
    std::uint8_t& at(std::int64_t x, std::int64_t y) {
        return v[static_cast<std::size_t>((y - area.t) * width() + (x - area.l))];
    }
};

} // namespace platform::gdi::raster
