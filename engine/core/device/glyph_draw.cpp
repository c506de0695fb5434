// Drawing vector-font glyphs: all points mapped in one pass into a shared buffer, then one
// polyline (or filled polygon) per stroke.
#include "engine/core/device/device_tools.h"
#include "platform/gdi/gdi.h"

#include <span>
#include <vector>

namespace kelvo {

int vglyph_draw(const kv_vglyph* glyph, const kv_matrix& m, gdi::Dc* dc, int flags) {
    if (glyph == nullptr || dc == nullptr || vglyph_valid(*glyph) == 0 ||
        glyph->stroke_starts.size() != glyph->stroke_points.size())
        return 0;
    // Shared by every glyph and grown to the largest one drawn so far.
    static std::vector<kv_device_point> mapped;
    static std::vector<gdi::Point> points;
    const std::size_t n = static_cast<std::size_t>(glyph->point_count);
    if (mapped.size() < n) {
        mapped.resize(n);
        points.resize(n);
    }
    geo_points_from_bytes_to_device(glyph->points.data(), glyph->point_count, m, mapped.data());
    for (std::size_t i = 0; i < n; ++i)
        points[i] = {mapped[i].x, mapped[i].y};
    const bool filled = (flags & KV_VFONT_FILLED) != 0;
    for (std::size_t s = 0; s < glyph->stroke_points.size(); ++s) {
        if (glyph->stroke_starts[s] + static_cast<std::size_t>(glyph->stroke_points[s]) > n)
            return 0;
        const std::span<const gdi::Point> stroke(points.data() + glyph->stroke_starts[s],
                                                 static_cast<std::size_t>(glyph->stroke_points[s]));
        if (stroke.empty())
            continue;
        if (filled)
            gdi::polygon(dc, stroke);
        else
            gdi::polyline(dc, stroke);
    }
    return 1;
}

} // namespace kelvo
