// Laying a vector font out as a drawing of character cells.
#include "engine/view/drawing_font.h"

#include "engine/core/attribs_set.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/vfont.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {

namespace {

constexpr int KV_CELLS_PER_ROW = 19;
constexpr double KV_CELL_STEP = 150.0;
constexpr kv_point KV_FIRST_CELL{50.0, 1950.0};

kv_attribs cell_attribs(int line_type, int line_color) {
    kv_attribs a{};
    attribs_set_defaults(&a, nullptr, nullptr, nullptr);
    a.bytes[KV_LINE_TYPE] = static_cast<std::uint8_t>(line_type);
    a.bytes[KV_LINE_COLOR] = static_cast<std::uint8_t>(line_color);
    a.bytes[KV_LINE_WIDTH] = 0;
    a.bytes[KV_FILL_STYLE] = 1;
    a.bytes[KV_FILL_INDEX] = 0;
    a.bytes[KV_FILL_COLOR] = 1;
    return a;
}

// Makes the element and links it in where the pick path points; freed when it cannot be linked.
kv_element* insert_new(kv_drawing* drawing, int type, std::uint32_t id,
                       const std::vector<kv_point>& points, const kv_attribs& attribs) {
    kv_element* element = nullptr;
    if (elem_new(&element, type, 0, 0, id, static_cast<std::uint16_t>(points.size()), 0,
                 points.data(), nullptr, &attribs) != 1 ||
        element == nullptr)
        return nullptr;
    if (drawing_insert_element(drawing, element) == 0) {
        elem_free(element);
        return nullptr;
    }
    return element;
}

} // namespace

int drawing_font_load(kv_drawing* drawing, const char* directory, const char* file_name) {
    if (drawing == nullptr)
        return 1;
    std::unique_ptr<kv_vfont> font;
    const std::string_view dir = directory != nullptr ? directory : "";
    const std::string_view name = file_name != nullptr ? file_name : "";
    if (vfont_read_asc(font, dir, name) == 0 || font == nullptr) {
        error_report(KV_ERR_OPEN_FONT, name, KV_GLOBAL);
        return KV_FONT_UNREADABLE;
    }
    drawing_set_bounds(drawing, KV_INIT_WINDOW, 0.0, 0.0, 2970.0, 2100.0);
    pick_clear(drawing);
    const kv_attribs frame_attribs = cell_attribs(2, 4);
    const kv_attribs stroke_attribs = cell_attribs(1, 1);
    const int stroke_type = (font->id & KV_VFONT_FILLED) != 0 ? KV_POLYGON : KV_POLYLINE;
    const int codes = std::min<int>(font->slot_count, KV_VFONT_CODES);
    std::vector<kv_point> points;
    for (int code = 0; code < codes; ++code) {
        const double x = KV_FIRST_CELL.x + KV_CELL_STEP * (code % KV_CELLS_PER_ROW);
        const double y = KV_FIRST_CELL.y - KV_CELL_STEP * (code / KV_CELLS_PER_ROW);
        // An open outline whose bottom and left sides reach 30 units past the cell origin.
        points = {{x - 30, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}, {x, y - 30}};
        kv_element* frame = insert_new(drawing, KV_POLYLINE, static_cast<std::uint32_t>(code),
                                       points, frame_attribs);
        if (frame != nullptr)
            elem_set_pickable(frame, KV_STATE_NOT_PICKABLE);
        const kv_vglyph* glyph = font->glyphs[static_cast<std::size_t>(code)].get();
        if (glyph == nullptr)
            continue;
        kv_matrix m{};
        geo_matrix_translation(m, x, y);
        for (int stroke = 0; stroke < glyph->stroke_count; ++stroke) {
            const int room = glyph->stroke_points[static_cast<std::size_t>(stroke)];
            points.assign(static_cast<std::size_t>(std::max(room, 0)), kv_point{});
            int count = 0;
            if (room < 1 || vglyph_points(glyph, m, stroke, room, points.data(), count) != 1)
                continue;
            points.resize(static_cast<std::size_t>(count));
            insert_new(drawing, stroke_type, 0, points, stroke_attribs);
        }
    }
    pick_clear(drawing);
    return 0;
}

} // namespace kelvo
