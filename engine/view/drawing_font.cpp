// Laying a vector font out as a drawing of character cells.
#include "engine/view/drawing_font.h"

#include "engine/core/attribs_set.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/vfont.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick.h"
#include "engine/view/pick_props.h"
#include "engine/view/pick_select.h"
#include "platform/base/numeric.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kelvo {

namespace {

// A code's column is code % 19 and its row code / 19, counted from the top left. Code 72 gives
// column 15 and row 3, so its cell origin is x = 50 + 15 * 150 = 2300 and y = 1950 - 3 * 150 =
// 1500.
constexpr int KV_CELLS_PER_ROW = 19;
constexpr double KV_CELL_STEP = 150.0;
constexpr kv_point KV_FIRST_CELL{50.0, 1950.0};

// Starts from the default attributes, so that the bytes not named here hold defined values, then
// overrides line and fill. Line type and colour are stored as single bytes.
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
    // After a successful insertion the element belongs to the drawing. The returned pointer is for
    // adjusting it and must not be freed by the caller.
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

// Most strokes and points of one glyph, and points of one stroke (its count is a byte).
constexpr int KV_GLYPH_STROKES_MAX = 99;
// Counted over all strokes of the glyph together: a cell with exactly 298 points passes, one with
// 299 ends the save.
constexpr int KV_GLYPH_POINTS_MAX = 298;
constexpr int KV_STROKE_POINTS_MAX = 255;
constexpr int KV_FONT_TOO_LARGE = 10;
constexpr int KV_FONT_NO_MEMORY = 91;
constexpr int KV_FONT_NOT_WRITTEN = 3;
// The ASCII code of the capital H. When its cell yields a stroke, that cell alone decides the
// height and width of the saved font.
constexpr int KV_CODE_H = 72;

// The largest right and top edge seen so far, measured from a cell origin. Both start at 0 and can
// only grow, so an edge left of or below the origin changes nothing.
struct extents {
    double right = 0.0;
    double top = 0.0;
    void raise(double r, double t) {
        right = std::max(right, r);
        top = std::max(top, t);
    }
};

// The strokes of the cell now picked as numbers (the extent point, then the points less the
// origin) and codes (the code, then the stroke point counts). The picked elements pass through
// the element buffer one at a time. False when the cell is beyond the work limits.
bool cell_strokes(kv_drawing* drawing, int code, kv_point origin, std::vector<double>& numbers,
                  std::vector<std::uint8_t>& codes, int& last_type) {
    // The list restarts with the code byte, so its size less one is the number of strokes taken.
    // The number list is not cleared here, because the caller has already put the extent point in
    // front.
    codes.assign(1, static_cast<std::uint8_t>(code));
    int total = 0;
    buffer_op(drawing, 2);
    std::vector<kv_point> points;
    char text[512];
    while (buffer_op(drawing, 4) == 0) {
        int type = -1, count = 0, second = 0;
        // Each element is asked twice: the first call has no point array and reports the room
        // needed, the second fetches the points into an array of that size.
        kv_data_room room{};
        pick_inquire_element(drawing, &type, nullptr, nullptr, &count, &second, nullptr, 0, text,
                             &room);
        // At least one entry is kept, so the array handed to the second call is never empty, even
        // when no points are reported.
        points.assign(static_cast<std::size_t>(std::max(room.points, 1)), kv_point{});
        second = 0;
        if (pick_inquire_element(drawing, &type, nullptr, nullptr, &count, &second, points.data(),
                                 static_cast<int>(points.size()), text) == 0)
            continue;
        total += count;
        // The list size includes the code byte, so it equals the number of the stroke about to be
        // added. With 98 strokes held it is 99 and the next one is accepted; with 99 held it is
        // 100 and the cell is refused. The test comes before anything of this stroke is appended.
        if (count > KV_STROKE_POINTS_MAX || total > KV_GLYPH_POINTS_MAX ||
            static_cast<int>(codes.size()) > KV_GLYPH_STROKES_MAX)
            return false;
        codes.push_back(static_cast<std::uint8_t>(count));
        for (int k = 0; k < count; ++k) {
            // Undoes the translation by which drawing_font_load placed the glyph: a point at x
            // 2380 in the cell of code 72 becomes 80.
            numbers.push_back(points[static_cast<std::size_t>(k)].x - origin.x);
            numbers.push_back(points[static_cast<std::size_t>(k)].y - origin.y);
        }
        // The caller keeps this value across cells, so the last stroke read in the whole save
        // decides whether the font counts as filled.
        last_type = type;
    }
    return true;
}

} // namespace

// The font is read completely before the drawing is touched, so an unreadable file leaves the
// drawing as it was. Elements already in the drawing are not removed; the cells are added to them.
int drawing_font_load(kv_drawing* drawing, const char* directory, const char* file_name) {
    if (drawing == nullptr)
        return 1;
    std::unique_ptr<kv_vfont> font;
    // A string_view must not be built from a null pointer, so a missing directory or name becomes
    // an empty one.
    const std::string_view dir = directory != nullptr ? directory : "";
    const std::string_view name = file_name != nullptr ? file_name : "";
    if (vfont_read_asc(font, dir, name) == 0 || font == nullptr) {
        error_report(KV_ERR_OPEN_FONT, name, KV_GLOBAL);
        return KV_FONT_UNREADABLE;
    }
    // Also resets the view window to the whole sheet and marks the drawing modified. The answer is
    // ignored, because the bounds are stored even when the drawing has no view.
    drawing_set_bounds(drawing, KV_INIT_WINDOW, 0.0, 0.0, 2970.0, 2100.0);
    // insert_new links elements in where the pick path points, so an earlier pick must not decide
    // where the cells go.
    pick_clear(drawing);
    const kv_attribs frame_attribs = cell_attribs(2, 4);
    const kv_attribs stroke_attribs = cell_attribs(1, 1);
    // One flag of the font decides for all strokes. drawing_font_save goes the other way and
    // derives the flag from the element type.
    const int stroke_type = (font->id & KV_VFONT_FILLED) != 0 ? KV_POLYGON : KV_POLYLINE;
    const int codes = std::min<int>(font->slot_count, KV_VFONT_CODES);
    std::vector<kv_point> points;
    for (int code = 0; code < codes; ++code) {
        const double x = KV_FIRST_CELL.x + KV_CELL_STEP * (code % KV_CELLS_PER_ROW);
        const double y = KV_FIRST_CELL.y - KV_CELL_STEP * (code / KV_CELLS_PER_ROW);
        // An open outline whose bottom and left sides reach 30 units past the cell origin.
        points = {{x - 30, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}, {x, y - 30}};
        // Codes without a glyph get a frame too, so that a character can be drawn into the empty
        // cell and saved. The id is what drawing_font_save later finds the cell by.
        kv_element* frame = insert_new(drawing, KV_POLYLINE, static_cast<std::uint32_t>(code),
                                       points, frame_attribs);
        // drawing_font_save takes what a box pick finds in the cell as strokes, so a pickable
        // frame would end up in the glyph as a stroke of its own.
        if (frame != nullptr)
            elem_set_pickable(frame, KV_STATE_NOT_PICKABLE);
        const kv_vglyph* glyph = font->glyphs[static_cast<std::size_t>(code)].get();
        if (glyph == nullptr)
            continue;
        // Glyph coordinates are relative to the cell origin, so one translation serves all strokes
        // of the glyph.
        kv_matrix m{};
        geo_matrix_translation(m, x, y);
        for (int stroke = 0; stroke < glyph->stroke_count; ++stroke) {
            // The stored count gives the room, while vglyph_points reports how many points it
            // delivered, and the array is cut to that. A stroke without points or one that cannot
            // be fetched is skipped, and the rest of the glyph is still drawn.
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

// For each code the frame is picked by id, its box gives the cell, and a second pick by that box
// gathers the strokes. They become a glyph in a font held in memory, which is written once after
// the last code, so a cell beyond the limits ends the save before any file is written.
int drawing_font_save(kv_drawing* drawing, const char* directory, const char* file_name,
                      int binary) {
    if (drawing == nullptr)
        return 1;
    std::unique_ptr<kv_vfont> font;
    if (vfont_new(font) == 0 || font == nullptr)
        return KV_FONT_NO_MEMORY;
    // The H cell is kept apart from all other cells. The others serve as the measure of the font
    // when H has no stroke.
    extents h;
    extents others;
    bool h_held = false;
    int last_type = -1;
    int highest = -1;
    std::vector<double> numbers;
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < KV_VFONT_CODES; ++code) {
        pick_clear(drawing);
        buffer_op(drawing, 0);
        // A missing frame is no error: the slot stays empty and the search goes on with the next
        // code.
        if (pick_by_id(drawing, static_cast<std::uint32_t>(code), 1) != 0)
            continue;
        kv_point a{}, b{};
        if (pick_get_bounds(drawing, &a, &b) != 0)
            continue;
        pick_clear(drawing);
        if (pick_by_box(drawing, a.x, a.y, b.x, b.y, 0) != 0)
            continue;
        // The frame reaches 30 units left of and below the origin, so the origin lies 30 in from
        // its smaller corner. For code 72 the box starts at (2270, 1470) and the origin is (2300,
        // 1500). This 30 must match the frame drawn by drawing_font_load.
        const kv_point origin{std::min(a.x, b.x) + 30.0, std::min(a.y, b.y) + 30.0};
        kv_point low{}, high{};
        pick_get_bounds(drawing, &low, &high);
        const double right = high.x - origin.x;
        const double top = high.y - origin.y;
        (code == KV_CODE_H ? h : others).raise(right, top);
        // The extent point comes first and cell_strokes appends the stroke points behind it. The
        // point count below therefore leaves out two numbers: 12 numbers are 5 points.
        numbers.assign({right, top});
        if (!cell_strokes(drawing, code, origin, numbers, codes, last_type))
            return KV_FONT_TOO_LARGE;
        const int strokes = static_cast<int>(codes.size()) - 1;
        if (strokes < 1)
            continue;
        if (code == KV_CODE_H)
            h_held = true;
        const int point_count = static_cast<int>(numbers.size() - 2) / 2;
        std::unique_ptr<kv_vglyph> glyph;
        // A glyph that cannot be built leaves its slot empty and does not stop the save.
        if (vglyph_from_polylines(glyph, point_count, strokes, numbers, codes) == 1 &&
            glyph != nullptr) {
            font->glyphs[static_cast<std::size_t>(code)] = std::move(glyph);
            // Codes are visited in rising order, so the last one stored is the highest. It stays
            // -1 without any glyph, which gives a slot count of 0.
            highest = code;
        }
    }
    // A binary font is read back only without a code-0 glyph and with at most 255 slots.
    int slots = highest + 1;
    // With a glyph at code 255 the count drops from 256 to 255, so that glyph falls outside the
    // slots of a binary font, while a text font keeps it.
    if (binary != 0) {
        font->glyphs[0].reset();
        slots = std::min(slots, KV_VFONT_CODES - 1);
    }
    font->id = last_type == KV_POLYGON ? KV_VFONT_FILLED : 0;
    font->slot_count = static_cast<std::int16_t>(slots);
    const extents& size = h_held ? h : others;
    font->height = platform::trunc_sat<std::int16_t>(size.top);
    font->width = platform::trunc_sat<std::int16_t>(size.right);
    font->name = "new";
    const std::string_view dir = directory != nullptr ? directory : "";
    const std::string_view name = file_name != nullptr ? file_name : "";
    const int written = binary != 0 ? vfont_write_bin(font.get(), dir, name)
                                    : vfont_write_asc(font.get(), dir, name);
    return written == 1 ? 0 : KV_FONT_NOT_WRITTEN;
}

} // namespace kelvo
