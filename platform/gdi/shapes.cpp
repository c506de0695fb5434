// Lines and closed shapes on raster surfaces, and the dispatch to the printer painter.
//
// A closed shape is built as a mask over the part of the device it can touch: outline pixels,
// dash-gap pixels and fill pixels, each pixel one of them. The mask is then combined with the
// surface once per pixel, so in xor and not-xor modes the same shape drawn twice restores the
// surface.
#include "platform/gdi/painter.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::gdi {

namespace {

using raster::Mask;
using raster::MaskFill;
using raster::MaskGap;
using raster::MaskNone;
using raster::MaskPen;

constexpr double two_pi = 2 * std::numbers::pi;

// Rounds a device coordinate to a pixel, kept far inside 64 bits.
std::int64_t to_pixel(double v) {
    constexpr double limit = 4.0e15;
    if (!std::isfinite(v))
        return 0;
    return static_cast<std::int64_t>(std::floor(std::clamp(v, -limit, limit) + 0.5));
}

IRect bounds_of(std::span<const PointF> a, std::span<const PointF> b, double margin) {
    double l = HUGE_VAL, t = HUGE_VAL, r = -HUGE_VAL, bo = -HUGE_VAL;
    for (auto pts : {a, b})
        for (const PointF& p : pts) {
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x);
            bo = std::max(bo, p.y);
        }
    if (l > r)
        return {};
    constexpr double limit = 4.0e15;
    auto lo = [&](double v) { return static_cast<std::int64_t>(std::floor(std::max(v, -limit))); };
    auto hi = [&](double v) { return static_cast<std::int64_t>(std::ceil(std::min(v, limit))); };
    return {lo(l - margin), lo(t - margin), hi(r + margin) + 1, hi(bo + margin) + 1};
}

// Thin pen pixels into the mask.
struct MaskPlot : raster::DashCursor {
    Mask& m;
    bool gaps;
    void operator()(std::int64_t x, std::int64_t y) {
        std::uint8_t& v = m.at(x, y);
        if (runs.empty())
            v = MaskPen;
        else if (next())
            v = MaskPen;
        else if (gaps && v == MaskNone)
            v = MaskGap;
    }
};

void mark_polygon(Mask& m, std::span<const std::vector<PointF>> polys, std::uint8_t value,
                  bool winding = true) {
    raster::fill_polygons(polys, winding, m.area,
                          [&](std::int64_t y, std::int64_t xa, std::int64_t xb) {
                              for (std::int64_t x = xa; x < xb; ++x) {
                                  std::uint8_t& v = m.at(x, y);
                                  if (value == MaskPen || v == MaskNone)
                                      v = value;
                              }
                          });
}

void mark_quad(Mask& m, PointF a, PointF b, PointF n, std::uint8_t value) {
    const std::vector<PointF> quad[1] = {{{a.x + n.x, a.y + n.y},
                                          {b.x + n.x, b.y + n.y},
                                          {b.x - n.x, b.y - n.y},
                                          {a.x - n.x, a.y - n.y}}};
    mark_polygon(m, quad, value);
}

void mark_disc(Mask& m, PointF c, double radius) {
    std::vector<PointF> disc[1];
    ellipse_points(disc[0], c.x, c.y, radius, radius, 0, two_pi);
    mark_polygon(m, disc, MaskPen);
}

// The part [t0, t1] of the segment a + t (b - a), t in [0, 1], inside the box; false if none.
bool clip_segment(PointF a, PointF b, double l, double t, double r, double bo, double& t0,
                  double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - l, r - a.x, a.y - t, bo - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double u = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, u);
        else
            t1 = std::min(t1, u);
    }
    return t0 <= t1;
}

} // namespace

void ellipse_points(std::vector<PointF>& out, double cx, double cy, double rx, double ry,
                    double start, double sweep) {
    const double r = std::max(std::fabs(rx), std::fabs(ry));
    // Steps short enough that the chords stay within a quarter pixel of the curve.
    const double step = r > 0.25 ? 2 * std::acos(1 - 0.25 / r) : std::numbers::pi / 2;
    constexpr double max_steps = 131072;
    const double wanted = std::ceil(std::fabs(sweep) / step);
    const auto n = static_cast<int>(std::clamp(wanted, 4.0, max_steps));
    out.reserve(out.size() + static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = start + sweep * i / n;
        out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
}

void mark_wide(Mask& m, const Pen& pen, std::span<const PointF> pts, bool closed, double dash_start,
               bool gaps) {
    const double hw = pen.width / 2.0;
    const double margin = hw + 2;
    const double el = static_cast<double>(m.area.l) - margin;
    const double et = static_cast<double>(m.area.t) - margin;
    const double er = static_cast<double>(m.area.r) + margin;
    const double eb = static_cast<double>(m.area.b) + margin;
    auto near = [&](PointF p) { return p.x >= el && p.x <= er && p.y >= et && p.y <= eb; };
    double period = 0;
    for (double d : pen.dashes)
        period += d;
    const bool dashed = !pen.dashes.empty() && period > 0;

    // Where in the dash pattern the run is at length s: entry index and length left in it.
    auto locate = [&](double s, std::size_t& entry, double& left) {
        double pos = std::fmod(s, period);
        if (pos < 0)
            pos += period;
        entry = 0;
        while (entry + 1 < pen.dashes.size() && pos >= pen.dashes[entry]) {
            pos -= pen.dashes[entry];
            ++entry;
        }
        left = pen.dashes[entry] - pos;
    };

    struct Segment {
        PointF a, b, u, n;
        double len;
    };
    std::vector<Segment> segs;
    const std::size_t count = pts.size();
    const std::size_t ends = closed ? count : count - 1;
    for (std::size_t i = 0; i < ends; ++i) {
        const PointF a = pts[i];
        const PointF b = pts[(i + 1) % count];
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (!(len > 0) || !std::isfinite(len))
            continue;
        const PointF u{(b.x - a.x) / len, (b.y - a.y) / len};
        segs.push_back({a, b, u, {-u.y * hw, u.x * hw}, len});
    }
    if (segs.empty()) {
        if (pen.round && count > 0 && near(pts[0]))
            mark_disc(m, pts[0], hw);
        return;
    }
    double s = dash_start;
    for (std::size_t j = 0; j < segs.size(); ++j) {
        const Segment& g = segs[j];
        const PointF a = g.a;
        if (pen.round) {
            if (near(a))
                mark_disc(m, a, hw);
        } else if ((j > 0 || closed) && near(a)) {
            // The joint with the previous segment, where the pattern is drawing there.
            bool on = true;
            if (dashed) {
                std::size_t entry;
                double left;
                locate(s, entry, left);
                on = entry % 2 == 0;
            }
            if (on) {
                const PointF p = segs[j > 0 ? j - 1 : segs.size() - 1].n;
                const std::vector<PointF> bevel[2] = {
                    {a, {a.x + p.x, a.y + p.y}, {a.x + g.n.x, a.y + g.n.y}},
                    {a, {a.x - p.x, a.y - p.y}, {a.x - g.n.x, a.y - g.n.y}}};
                mark_polygon(m, bevel, MaskPen);
            }
        }
        double t0, t1;
        if (clip_segment(a, g.b, el, et, er, eb, t0, t1)) {
            const double from = t0 * g.len;
            const double to = t1 * g.len;
            auto at = [&](double d) { return PointF{a.x + g.u.x * d, a.y + g.u.y * d}; };
            if (!dashed) {
                mark_quad(m, at(from), at(to), g.n, MaskPen);
            } else {
                std::size_t entry;
                double left;
                locate(s + from, entry, left);
                double cur = from;
                while (cur < to) {
                    const double end = std::min(to, cur + left);
                    if (end > cur) {
                        if (entry % 2 == 0)
                            mark_quad(m, at(cur), at(end), g.n, MaskPen);
                        else if (gaps)
                            mark_quad(m, at(cur), at(end), g.n, MaskGap);
                    }
                    cur = end;
                    entry = (entry + 1) % pen.dashes.size();
                    left = pen.dashes[entry];
                }
            }
        }
        s += g.len;
    }
    if (pen.round && !closed && near(segs.back().b))
        mark_disc(m, segs.back().b, hw);
}

void mark_thin(Mask& m, const Pen& pen, std::span<const PointF> pts, bool closed,
               std::int64_t style_start, bool gaps) {
    MaskPlot plot{{pen.pixel_runs, style_start}, m, gaps};
    const std::size_t count = pts.size();
    // A closed outline that shrinks to one pixel draws that pixel.
    const std::int64_t px = to_pixel(pts[0].x), py = to_pixel(pts[0].y);
    if (closed && std::all_of(pts.begin(), pts.end(), [&](const PointF& p) {
            return to_pixel(p.x) == px && to_pixel(p.y) == py;
        })) {
        if (px >= m.area.l && px < m.area.r && py >= m.area.t && py < m.area.b) {
            plot.start(0);
            plot(px, py);
        }
        return;
    }
    const std::size_t segments = closed ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const PointF a = pts[i];
        const PointF b = pts[(i + 1) % count];
        const std::int64_t x0 = to_pixel(a.x), y0 = to_pixel(a.y);
        const std::int64_t x1 = to_pixel(b.x), y1 = to_pixel(b.y);
        raster::walk_line(x0, y0, x1, y1, m.area, plot);
        plot.base += raster::line_steps(x0, y0, x1, y1);
    }
}

void composite(Dc& dc, Mask& m) {
    QImage& image = *dc.surface;
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    const QRgb pen = to_qrgb(dc.pen->color);
    const QRgb gap = to_qrgb(dc.bk_color);
    const QRgb text = to_qrgb(dc.text_color);
    const Brush& brush = *dc.brush;
    const QRgb solid = to_qrgb(brush.color);
    const bool pattern = brush.style == Brush::Style::Pattern;
    for (std::int64_t y = m.area.t; y < m.area.b; ++y) {
        auto* row = reinterpret_cast<QRgb*>(bits + y * bpl);
        const std::uint16_t pattern_row = brush.rows[static_cast<std::size_t>(y & 15)];
        for (std::int64_t x = m.area.l; x < m.area.r; ++x) {
            const std::uint8_t v = m.at(x, y);
            if (v == MaskNone)
                continue;
            QRgb src = pen;
            if (v == MaskGap) {
                src = gap;
            } else if (v == MaskFill) {
                if (pattern)
                    src = ((pattern_row >> (15 - (x & 15))) & 1) != 0 ? gap : text;
                else
                    src = solid;
            }
            row[x] = apply_rop(dc.rop, src, row[x]);
        }
    }
}

namespace {
bool thin_outline_direct(Dc& dc, const Shape& shape);
} // namespace

bool draw_shape(Dc& dc, const Shape& shape) {
    if (dc.printer())
        return painter_shape(dc, shape);
    if (dc.surface == nullptr || dc.surface->isNull())
        return true;
    const Pen& pen = *dc.pen;
    const bool outline = pen.shape != Pen::Shape::Null && shape.outline.size() >= 2;
    const bool fill = shape.fills && dc.brush->style != Brush::Style::Null;
    const std::vector<PointF>& region = fill_region(shape, outline);
    if (!outline && !fill)
        return true;
    if (outline && !fill && thin_outline_direct(dc, shape))
        return true;
    const double margin = pen.shape == Pen::Shape::Wide ? pen.width / 2.0 + 2 : 2;
    const IRect area =
        bounds_of(shape.outline, fill ? std::span<const PointF>(region) : std::span<const PointF>(),
                  margin)
            .intersect(dc.drawable());
    if (area.empty())
        return true;
    dc.mask.assign(static_cast<std::size_t>((area.r - area.l) * (area.b - area.t)), MaskNone);
    Mask m{area, dc.mask};
    const bool gaps = dc.bk_mode == BkOpaque;
    if (outline) {
        if (pen.shape == Pen::Shape::Wide)
            mark_wide(m, pen, shape.outline, shape.closed, 0, gaps);
        else
            mark_thin(m, pen, shape.outline, shape.closed, 0, gaps);
    }
    if (fill) {
        const std::vector<PointF> polys[1] = {region};
        mark_polygon(m, polys, MaskFill, false);
    }
    composite(dc, m);
    dc.report_damage(area);
    return true;
}

namespace {

PointF device(const Dc& dc, double x, double y) {
    return {x + dc.origin.x, y + dc.origin.y};
}

// Thin pen pixels straight onto the surface, for the raster operation Rop (known at compile
// time, so the per-pixel combination is one expression).
template <int Rop>
struct DirectPlot : raster::DashCursor {
    QRgb* bits;
    std::int64_t stride;
    QRgb pen;
    QRgb gap;
    bool gaps;
    void operator()(std::int64_t x, std::int64_t y) {
        QRgb* p = bits + y * stride + x;
        if (runs.empty() || next())
            *p = apply_rop(Rop, pen, *p);
        else if (gaps)
            *p = apply_rop(Rop, gap, *p);
    }
};

// Solid thin pen pixels copied onto the surface.
struct SolidPlot {
    QRgb* bits;
    std::int64_t stride;
    QRgb pen;
    std::int64_t base = 0; // unused: a solid pen has no pattern
    void start(std::int64_t) {}
    void operator()(std::int64_t x, std::int64_t y) { bits[y * stride + x] = pen; }
};

// A pixel of the device.
struct Pixel {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Whether v lies in lo .. hi - 1, as one comparison without a branch.
bool within(std::int64_t v, std::int64_t lo, std::int64_t hi) {
    return static_cast<std::uint64_t>(v - lo) < static_cast<std::uint64_t>(hi - lo);
}

// Whether both ends lie inside the rectangle: most segments, whatever their direction, in one
// test.
bool ends_inside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                 const IRect& r) {
    // Combined without branches: the four tests are cheap and rarely decide early.
    return (int{within(x0, r.l, r.r)} & int{within(x1, r.l, r.r)} & int{within(y0, r.t, r.b)} &
            int{within(y1, r.t, r.b)}) != 0;
}

// The pixels of a raster context and the part of them that may be drawn on.
struct Raster {
    QRgb* bits = nullptr;
    std::int64_t stride = 0; // pixels per row
    IRect clip;
};

// False where the device has no pixels to draw on.
bool raster_of(Dc& dc, Raster& r) {
    r.clip = dc.drawable();
    if (r.clip.empty())
        return false;
    QImage& image = *dc.surface;
    r.bits = reinterpret_cast<QRgb*>(image.bits());
    r.stride = image.bytesPerLine() / 4;
    return true;
}

// Thin segments from pixel_at(i) to pixel_at(i + 1), i < count - 1, on the raster; the pattern
// runs on from style_pos.
template <class PixelAt>
void thin_run(Dc& dc, const Raster& raster, std::size_t count, PixelAt pixel_at,
              std::int64_t& style_pos) {
    const Pen& pen = *dc.pen;
    const IRect& clip = raster.clip;
    const QRgb colour = to_qrgb(pen.color);
    const bool solid_copy = pen.pixel_runs.empty() && dc.rop == RopCopy;
    auto run = [&](auto& plot) {
        IRect touched{clip.r, clip.b, clip.l, clip.t};
        Pixel from = pixel_at(0);
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const Pixel to = pixel_at(i + 1);
            const std::int64_t x0 = from.x, y0 = from.y;
            const std::int64_t x1 = to.x, y1 = to.y;
            from = to;
            if (solid_copy && ends_inside(x0, y0, x1, y1, clip)) {
                raster::solid_line_inside(raster.bits, raster.stride, x0, y0, x1, y1, colour);
            } else {
                plot.base = style_pos;
                raster::walk_line(x0, y0, x1, y1, clip, plot);
            }
            style_pos += raster::line_steps(x0, y0, x1, y1);
            touched.l = std::min({touched.l, x0, x1});
            touched.t = std::min({touched.t, y0, y1});
            touched.r = std::max({touched.r, x0 + 1, x1 + 1});
            touched.b = std::max({touched.b, y0 + 1, y1 + 1});
        }
        dc.report_damage(touched.intersect(clip));
    };
    if (solid_copy) {
        SolidPlot plot{raster.bits, raster.stride, colour};
        run(plot);
        return;
    }
    const QRgb gap = to_qrgb(dc.bk_color);
    const bool gaps = dc.bk_mode == BkOpaque;
    auto with_rop = [&](auto rop) {
        DirectPlot<decltype(rop)::value> plot{{pen.pixel_runs}, raster.bits, raster.stride,
                                              colour,           gap,         gaps};
        run(plot);
    };
    switch (dc.rop) {
    case RopXor:
        with_rop(std::integral_constant<int, RopXor>{});
        break;
    case RopNotXor:
        with_rop(std::integral_constant<int, RopNotXor>{});
        break;
    case RopMask:
        with_rop(std::integral_constant<int, RopMask>{});
        break;
    default:
        with_rop(std::integral_constant<int, RopCopy>{});
        break;
    }
}

// Thin segments of a polyline. Nothing is drawn, and the pattern does not move on, where the
// device has no pixels to draw on.
template <class PixelAt>
void thin_direct(Dc& dc, std::size_t count, PixelAt pixel_at, std::int64_t& style_pos) {
    Raster raster;
    if (count > 0 && raster_of(dc, raster))
        thin_run(dc, raster, count, pixel_at, style_pos);
}

// The segments thin_segment does not draw itself, out of line so that its common case stays a
// small function.
[[gnu::noinline]] void thin_segment_run(Dc& dc, const Raster& raster, Pixel a, Pixel b) {
    const Pixel ends[2] = {a, b};
    thin_run(
        dc, raster, 2, [&](std::size_t i) { return ends[i]; }, dc.thin_style_pos);
}

// One thin segment of a line_to run, between logical points. A solid pen copied with both ends
// inside, what most calls draw, goes straight to the pixels. The device ends are worked out
// after the surface calls, so that they stay in registers.
void thin_segment(Dc& dc, Point from, Point to) {
    Raster raster;
    if (!raster_of(dc, raster))
        return;
    const Pixel a{std::int64_t{from.x} + dc.origin.x, std::int64_t{from.y} + dc.origin.y};
    const Pixel b{std::int64_t{to.x} + dc.origin.x, std::int64_t{to.y} + dc.origin.y};
    const Pen& pen = *dc.pen;
    if (pen.pixel_runs.empty() && dc.rop == RopCopy &&
        ends_inside(a.x, a.y, b.x, b.y, raster.clip)) {
        raster::solid_line_inside(raster.bits, raster.stride, a.x, a.y, b.x, b.y,
                                  to_qrgb(pen.color));
        dc.thin_style_pos += raster::line_steps(a.x, a.y, b.x, b.y);
        dc.report_damage({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                          std::max(a.y, b.y) + 1});
        return;
    }
    thin_segment_run(dc, raster, a, b);
}

// The outline of a shape without fill in a solid thin pen copied onto a raster surface: every
// pixel the mask would mark is set to the pen colour, whether once or more, so the outline goes
// straight to the pixels, as a polyline does. False where it takes the mask (other pens and
// raster operations, and a closed outline that shrinks to one pixel).
bool thin_outline_direct(Dc& dc, const Shape& shape) {
    const Pen& pen = *dc.pen;
    if (pen.shape != Pen::Shape::Thin || !pen.pixel_runs.empty() || dc.rop != RopCopy)
        return false;
    const std::vector<PointF>& pts = shape.outline;
    auto pixel_at = [&](std::size_t i) {
        const PointF& p = pts[i % pts.size()];
        return Pixel{to_pixel(p.x), to_pixel(p.y)};
    };
    if (shape.closed) {
        const Pixel first = pixel_at(0);
        if (std::all_of(pts.begin(), pts.end(), [&](const PointF& p) {
                return to_pixel(p.x) == first.x && to_pixel(p.y) == first.y;
            }))
            return false;
    }
    std::int64_t style_pos = 0;
    thin_direct(dc, shape.closed ? pts.size() + 1 : pts.size(), pixel_at, style_pos);
    return true;
}

// Lines of a line_to run or a polyline: wide pens through the mask, thin ones straight.
bool draw_lines(Dc& dc, std::span<const PointF> pts, std::int64_t& style_pos, double& dash_pos) {
    const Pen& pen = *dc.pen;
    if (pen.shape == Pen::Shape::Null)
        return true;
    if (dc.printer())
        return painter_lines(dc, pts, dash_pos);
    if (dc.surface == nullptr || dc.surface->isNull())
        return true;
    if (pen.shape == Pen::Shape::Thin) {
        thin_direct(
            dc, pts.size(),
            [&](std::size_t i) {
                return Pixel{to_pixel(pts[i].x), to_pixel(pts[i].y)};
            },
            style_pos);
        return true;
    }
    const IRect area = bounds_of(pts, {}, pen.width / 2.0 + 2).intersect(dc.drawable());
    double length = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        length += std::hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y);
    if (!area.empty()) {
        dc.mask.assign(static_cast<std::size_t>((area.r - area.l) * (area.b - area.t)), MaskNone);
        Mask m{area, dc.mask};
        mark_wide(m, pen, pts, false, dash_pos, dc.bk_mode == BkOpaque);
        composite(dc, m);
        dc.report_damage(area);
    }
    dash_pos += length;
    return true;
}

// The box with left <= right and top <= bottom.
IRect normalised(int left, int top, int right, int bottom) {
    return {std::min<std::int64_t>(left, right), std::min<std::int64_t>(top, bottom),
            std::max<std::int64_t>(left, right), std::max<std::int64_t>(top, bottom)};
}

enum class ArcKind { Arc, Pie, Chord };

bool arc_shape(Dc* dc, ArcKind kind, int left, int top, int right, int bottom, int xs, int ys,
               int xe, int ye) {
    const IRect box = normalised(left, top, right, bottom);
    if (dc == nullptr || box.empty())
        return dc != nullptr;
    const auto [l, t, r, b] = box;
    const PointF o = device(*dc, 0, 0);
    // Through the outline's pixel centres, and the outer edge used without a pen.
    const double cx = o.x + (static_cast<double>(l) + static_cast<double>(r) - 1) / 2;
    const double cy = o.y + (static_cast<double>(t) + static_cast<double>(b) - 1) / 2;
    const double rx = (static_cast<double>(r) - static_cast<double>(l) - 1) / 2;
    const double ry = (static_cast<double>(b) - static_cast<double>(t) - 1) / 2;
    const double rx_out = rx + 0.5;
    const double ry_out = ry + 0.5;
    // Angles of the radial points, counter-clockwise on the screen.
    auto angle = [&](int x, int y) {
        return std::atan2(-(y + o.y - cy) * rx_out, (x + o.x - cx) * ry_out);
    };
    const double start = angle(xs, ys);
    double sweep = std::fmod(angle(xe, ye) - start, two_pi);
    if (sweep < 0)
        sweep += two_pi;
    if (sweep < 1e-12)
        sweep = two_pi; // equal radial points: the whole ellipse
    Shape s;
    ellipse_points(s.outline, cx, cy, rx, ry, start, sweep);
    // An arc fills nothing.
    if (kind != ArcKind::Arc)
        ellipse_points(s.fill_alone, cx, cy, rx_out, ry_out, start, sweep);
    switch (kind) {
    case ArcKind::Arc:
        s.closed = false;
        s.fills = false;
        break;
    case ArcKind::Pie: {
        s.outline.push_back({cx, cy});
        // Without a pen the tip moves half a pixel back, so that the pie covers its centre.
        const double mid = start + sweep / 2;
        const double back = sweep < two_pi ? 0.71 : 0;
        s.fill_alone.push_back({cx - back * std::cos(mid), cy + back * std::sin(mid)});
        break;
    }
    case ArcKind::Chord:
        break;
    }
    s.fill = s.outline;
    return draw_shape(*dc, s);
}

// line_to with a pen other than a thin one, or on a printer.
[[gnu::noinline]] bool line_to_shape(Dc& dc, int x, int y) {
    const PointF pts[2] = {device(dc, dc.position.x, dc.position.y), device(dc, x, y)};
    dc.position = {x, y};
    return draw_lines(dc, pts, dc.thin_style_pos, dc.wide_dash_pos);
}

} // namespace

bool line_to(Dc* dc, int x, int y) {
    if (dc == nullptr)
        return false;
    // A thin pen on a raster surface: the ends are whole pixels already.
    if (dc->pen->shape == Pen::Shape::Thin && !dc->printer()) {
        const Point from = dc->position;
        dc->position = {x, y};
        if (dc->surface != nullptr)
            thin_segment(*dc, from, {x, y});
        return true;
    }
    return line_to_shape(*dc, x, y);
}

bool polyline(Dc* dc, std::span<const Point> points) {
    if (dc == nullptr || points.size() < 2)
        return false;
    std::vector<PointF> pts;
    pts.reserve(points.size());
    for (const Point& p : points)
        pts.push_back(device(*dc, p.x, p.y));
    std::int64_t style_pos = 0;
    double dash_pos = 0;
    return draw_lines(*dc, pts, style_pos, dash_pos);
}

bool polygon(Dc* dc, std::span<const Point> points) {
    if (dc == nullptr || points.size() < 2)
        return false;
    Shape s;
    s.outline.reserve(points.size());
    for (const Point& p : points)
        s.outline.push_back(device(*dc, p.x, p.y));
    s.fill = s.outline;
    return draw_shape(*dc, s);
}

bool rectangle(Dc* dc, int left, int top, int right, int bottom) {
    const IRect box = normalised(left, top, right, bottom);
    if (dc == nullptr || box.empty())
        return dc != nullptr;
    const auto [l, t, r, b] = box;
    const PointF o = device(*dc, 0, 0);
    auto at = [&](std::int64_t x, std::int64_t y) {
        return PointF{static_cast<double>(x) + o.x, static_cast<double>(y) + o.y};
    };
    Shape s;
    s.outline = {at(l, t), at(r - 1, t), at(r - 1, b - 1), at(l, b - 1)};
    s.fill = s.outline;
    s.fill_alone = {at(l, t), at(r, t), at(r, b), at(l, b)};
    return draw_shape(*dc, s);
}

bool ellipse(Dc* dc, int left, int top, int right, int bottom) {
    // Both radial points on the same ray: the whole ellipse.
    return arc_shape(dc, ArcKind::Chord, left, top, right, bottom, right, top, right, top);
}

bool arc(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end) {
    return arc_shape(dc, ArcKind::Arc, left, top, right, bottom, x_start, y_start, x_end, y_end);
}

bool pie(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
         int y_end) {
    return arc_shape(dc, ArcKind::Pie, left, top, right, bottom, x_start, y_start, x_end, y_end);
}

bool chord(Dc* dc, int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
           int y_end) {
    return arc_shape(dc, ArcKind::Chord, left, top, right, bottom, x_start, y_start, x_end, y_end);
}

Color set_pixel(Dc* dc, int x, int y, Color color) {
    if (dc == nullptr)
        return color_invalid;
    color &= 0xffffffu;
    const std::int64_t dx = std::int64_t{x} + dc->origin.x;
    const std::int64_t dy = std::int64_t{y} + dc->origin.y;
    const IRect clip = dc->drawable();
    if (dx < clip.l || dx >= clip.r || dy < clip.t || dy >= clip.b)
        return color_invalid;
    if (dc->printer()) {
        painter_fill(*dc, {dx, dy, dx + 1, dy + 1}, QBrush(QColor::fromRgb(to_qrgb(color))));
        return color;
    }
    reinterpret_cast<QRgb*>(dc->surface->scanLine(static_cast<int>(dy)))[dx] = to_qrgb(color);
    dc->report_damage({dx, dy, dx + 1, dy + 1});
    return color;
}

bool fill_rect(Dc* dc, const Rect& rect, const Brush* brush) {
    if (dc == nullptr || brush == nullptr)
        return false;
    if (brush->style == Brush::Style::Null)
        return true;
    const auto [l, t, r, b] = normalised(rect.left, rect.top, rect.right, rect.bottom);
    const IRect area =
        IRect{l + dc->origin.x, t + dc->origin.y, r + dc->origin.x, b + dc->origin.y}.intersect(
            dc->drawable());
    if (area.empty())
        return true;
    if (dc->printer()) {
        painter_fill(*dc, area, painter_brush(*dc, *brush, false));
        return true;
    }
    QImage& image = *dc->surface;
    const QRgb solid = to_qrgb(brush->color);
    const QRgb zero = to_qrgb(dc->text_color);
    const QRgb one = to_qrgb(dc->bk_color);
    for (std::int64_t y = area.t; y < area.b; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
        const std::uint16_t bits = brush->rows[static_cast<std::size_t>(y & 15)];
        for (std::int64_t x = area.l; x < area.r; ++x)
            row[x] = brush->style == Brush::Style::Solid    ? solid
                     : ((bits >> (15 - (x & 15))) & 1) != 0 ? one
                                                            : zero;
    }
    dc->report_damage(area);
    return true;
}

} // namespace platform::gdi
