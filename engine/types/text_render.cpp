/*
 * Measures, draws and hit-tests text of one or more lines, with a vector font whose glyphs go
 * through matrices or with a device font selected into a GDI context. The entry points that take a
 * font number look for a usable vector font first; outline and drawing fall back to the device
 * font, while the editing queries work with vector fonts only. On the vector side glyph_matrix and
 * vector_pen are shared by drawing, hit test, cell and strokes, so a change to either moves all
 * four together. The device side works line by line in device units around the anchor, and the
 * font it replaced must be selected back afterwards. The outline and the editing queries apply the
 * placement's offset to a copy; the drawing functions use the position as it is passed.
 */
#include "engine/types/text_render.h"

#include "engine/core/device/device_tools.h"
#include "engine/core/text_layout.h"
#include "engine/core/vfont.h"
#include "platform/base/numeric.h"
#include "platform/gdi/gdi.h"

#include <cmath>

namespace kelvo {

namespace {

namespace gdi = platform::gdi;

// The pair "\r\n" counts as two line ends, so it leaves an empty line between its neighbours.
bool is_line_end(char c) {
    return c == '\n' || c == '\r';
}

// The number of characters from `from` up to the next line end or the end of the text.
int line_length(std::string_view text, std::size_t from) {
    // A start at or past the end gives 0, so callers may ask for the line after a trailing line
    // end.
    std::size_t end = from;
    while (end < text.size() && !is_line_end(text[end]))
        ++end;
    return static_cast<int>(end - from);
}

// Lines and the longest line, each line feed and each carriage return ending a line, as the
// text is drawn.
void lines_scan(std::string_view text, int& longest, int& lines) {
    longest = 0;
    // Text without a line end is one line, and so is the empty text, with a longest line of 0.
    // "ab\r\nc" gives 3 lines and a longest of 2.
    lines = 1;
    int run = 0;
    for (char c : text) {
        if (is_line_end(c)) {
            ++lines;
            run = 0;
        } else if (++run > longest) {
            longest = run;
        }
    }
}

// An alignment holds two choices in one number: the tens digit places the text vertically, the
// units digit horizontally. 23 gives 2, the vertical middle, and 3, the right edge at the anchor.
int tens_digit(int alignment) {
    return alignment / 10;
}
int units_digit(int alignment) {
    return alignment % 10;
}

// A vector font whose cell has a size: the glyph matrix divides by both.
const kv_vfont* usable(const kv_vfont* font) {
    return font != nullptr && font->height != 0 && font->width != 0 ? font : nullptr;
}

// A vector font with a zero cell size counts as none, so callers go on just as they do for a
// number without a vector font.
const kv_vfont* vfont_of(kv_view* view, int font) {
    return usable(dev_vfont_get(view, font));
}

// The glyph matrix of the placement, with or without its slant.
kv_matrix glyph_matrix(const kv_vfont& font, const kv_text_placement& place, bool slanted) {
    kv_matrix m;
    geo_matrix_glyph(m, place.position.x, place.position.y, place.angle,
                     slanted ? place.slant : 0.0F, place.size, place.width, font.height,
                     font.width);
    return m;
}

// translation (x, y) followed by m.
kv_matrix translated(const kv_matrix& m, double x, double y) {
    // The translation comes first, so x and y are in the units that m takes in: font units for a
    // glyph matrix, even when m already leads to the device.
    kv_matrix t;
    geo_matrix_translation(t, x, y);
    kv_matrix out;
    geo_matrix_multiply(t, m, out);
    return out;
}

// The pen of the vector drawing, walked byte by byte in font units: characters advance by W,
// line ends move down by the pitch and to the next line's own anchor offset, moved left by k
// times the pen's y.
struct vector_pen {
    vector_pen(const kv_vfont& font, std::string_view text, const kv_text_placement& place)
        : text(text), W(font.width), H(font.height), alignment(place.alignment) {
        // The pitch in font units: a cell height of 10 and a line feed of 1 give 13.
        P = H * static_cast<double>(place.line_feed) * 1.3;
        // k turns the slant into a shift in font units: size / H scales a height to the world and
        // W / width scales the shift back, hence the test for a zero width. With a sine of 0.5, W
        // = H = 10 and size = width = 2, k is 0.5, so a line at y = -13 starts 6.5 further right.
        if (place.slant != 0.0F && place.width != 0.0F)
            k = std::sin(static_cast<double>(place.slant)) * (W / place.width) * (place.size / H);
        kv_point offset;
        text_anchor_offset(offset, line_length(text, 0), 1, H, W, alignment);
        // y has to be set before x, which depends on it through k.
        y = offset.y;
        x = offset.x - k * y;
    }

    // Moves the pen over the byte at pos; answers whether it was a character (not a line end).
    bool step() {
        // The caller makes sure that pos is below the text's length. pos moves on before the test,
        // so after a line end line_length measures the line that follows.
        const char c = text[pos++];
        if (is_line_end(c)) {
            // Only the x of the new anchor offset is used below; the vertical alignment is already
            // in y from the constructor and must not be added again.
            y -= P;
            kv_point offset;
            text_anchor_offset(offset, line_length(text, pos), 1, H, W, alignment);
            x = offset.x - k * y;
            return false;
        }
        x += W;
        return true;
    }

    // Walks up to (not over) the byte at index.
    void walk_to(std::size_t index) {
        // The pen only moves forward, so one pen must be given rising indices; an index past the
        // end stops at the end of the text.
        while (pos < index && pos < text.size())
            step();
    }

    // Only a view of the characters: the text must outlive the pen.
    std::string_view text;
    double W;
    double H;
    double P = 0.0;
    double k = 0.0;
    int alignment;
    double x = 0.0;
    double y = 0.0;
    // The byte to be stepped over next; x and y are the origin of that byte's cell.
    std::size_t pos = 0;
};

// The device font for the font number selected into the view's target; answers the font it
// replaced (null when none can be made).
gdi::Object* device_font_select(kv_view* view, int font, float size, float angle, float slant) {
    // Each non-null answer must be handed to device_font_release once the measuring or drawing is
    // done.
    return dev_font_get(view, font, size, angle, slant);
}

gdi::Dc* target_of(kv_view* view) {
    wnd::Window* window = nullptr;
    return dev_dc_get(view, window);
}

// Selects the replaced font back into dc; the view keeps the one that comes out.
void device_font_release(gdi::Dc* dc, gdi::Object* previous) {
    gdi::select_object(dc, previous);
}

// Extent of one line; an empty line takes the font's line height.
gdi::Size line_extent(gdi::Dc* dc, std::string_view line, gdi::TextMark* mark) {
    gdi::Size size;
    if (!line.empty()) {
        gdi::text_extent(dc, line, &size, mark);
        return size;
    }
    // There is nothing to measure in an empty line, but its height still counts, so that blank
    // lines push the later ones down in the outline.
    gdi::TextMetrics metrics;
    if (gdi::text_metrics(dc, &metrics))
        size.cy = metrics.height;
    return size;
}

} // namespace

// ---- Outline -----------------------------------------------------------------------------------

void text_vfont_outline(const kv_vfont& font, std::string_view text, const kv_text_placement& place,
                        kv_point out[4]) {
    int n = 0;
    int lines = 1;
    lines_scan(text, n, lines);
    const double H = font.height;
    const double W = font.width;
    // The matrix goes without the slant because the lean is added to the right corners below; with
    // both, the slant would count twice.
    const kv_matrix m = glyph_matrix(font, place, false);
    kv_point offset;
    text_anchor_offset(offset, n, 1, H, W, place.alignment);
    // The box is built in font units with a margin of 0.05 of a cell. For "ab\nabcd" with W = H =
    // 10 and a line feed of 1 it reaches from 0.5 left of the offset to 40.5 right of it, and from
    // 10.5 above to 16.5 below.
    const double left = offset.x - 0.05 * W;
    double right = offset.x + (n + 0.05) * W;
    // Top and bottom enclose the character cell of text_vfont_char_cell, which reaches from 0.3 H
    // below the baseline to H above it, with 0.05 H to spare.
    const double top = offset.y + 1.05 * H;
    const double bottom =
        offset.y + (1 - lines) * 1.3 * static_cast<double>(place.line_feed) * H - 0.35 * H;
    // A slanted text leans right at the top: both right corners move by sin(slant) x H.
    double lean = 0.0;
    if (place.slant != 0.0F)
        lean = std::sin(static_cast<double>(place.slant)) * H;
    right += lean;
    const kv_point corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    geo_points_transform_into(corners, 4, m, out);
}

// Expects the font to be selected into dc already, since the extents come from it. The box is
// first built upright around the anchor in device units, then turned by the text's angle and taken
// back to the world.
void text_dfont_outline(kv_view* view, gdi::Dc* dc, std::string_view text,
                        const kv_text_placement& place, kv_point out[4], gdi::TextMark* mark) {
    kv_device_point p;
    dev_world_to_device(view, &place.position, 1, &p);
    int widest = 0;
    int height = 0;
    int first_cy = 0;
    int last_cy = 0;
    bool first = true;
    std::size_t from = 0;
    while (true) {
        const auto n = static_cast<std::size_t>(line_length(text, from));
        // The mark stands for the whole text: only a text of one line takes it.
        const gdi::Size size =
            line_extent(dc, text.substr(from, n), n == text.size() ? mark : nullptr);
        if (size.cx > widest)
            widest = size.cx;
        if (first)
            first_cy = size.cy;
        first = false;
        last_cy = size.cy;
        from += n;
        // from now stands on a line end or at the end of the text. A trailing line end leads to
        // one more pass with an empty line, so it adds to the height.
        if (from >= text.size())
            break;
        // A line end: the running height grows by the line's pitch.
        height += platform::trunc_sat<int>(size.cy * static_cast<double>(place.line_feed));
        ++from;
    }
    // The last line adds its full height instead of a pitch: three lines of 20 with a line feed of
    // 1.2 give 24 + 24 + 20 = 68.
    height += last_cy;
    int top = 0;
    // The vertical alignment refers to the first line alone: 1 puts its bottom on the anchor, 2
    // its middle, anything else its top. Further lines hang below it.
    switch (tens_digit(place.alignment)) {
    case 1:
        top = -first_cy;
        break;
    case 2:
        top = -(first_cy / 2);
        break;
    default:
        break;
    }
    int left = 0;
    switch (units_digit(place.alignment)) {
    case 2:
        left = -(widest / 2);
        break;
    case 3:
        left = -widest;
        break;
    default:
        break;
    }
    const int bottom = top + height;
    const int right = left + widest;
    const kv_vector turn = geo_vector_from_angle(place.angle);
    const double c = turn.dx;
    const double s = turn.dy;
    // The corners run from top left down the left side and round to top right, the opposite way to
    // the vector outline.
    const int corners[4][2] = {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
    kv_device_point turned[4];
    for (int i = 0; i < 4; ++i) {
        const double x = corners[i][0];
        const double y = corners[i][1];
        // Device y grows downwards, so the signs of s are swapped against the usual rotation: at a
        // quarter turn the corner (10, 0) lands 10 above the anchor.
        turned[i] = {platform::trunc_sat<std::int32_t>(c * x + s * y + p.x),
                     platform::trunc_sat<std::int32_t>(c * y - s * x + p.y)};
    }
    dev_device_to_world(view, turned, 4, out);
}

// Answers the number of points written: 4 corners, or 1 for an empty text or when no device font
// can be had. In that case only out[0] is set, to the position with its offset applied.
int text_outline(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
                 kv_point out[4], gdi::TextMark* mark) {
    kv_text_placement moved = place;
    text_offset_apply(moved.position, place.position.x, place.position.y, place.offset_x,
                      place.offset_y, place.angle, place.alignment);
    if (!text.empty()) {
        if (const kv_vfont* vfont = vfont_of(view, font)) {
            text_vfont_outline(*vfont, text, moved, out);
            return 4;
        }
        gdi::Dc* dc = target_of(view);
        gdi::Object* previous =
            device_font_select(view, font, place.size, place.angle, place.slant);
        if (dc != nullptr && previous != nullptr) {
            text_dfont_outline(view, dc, text, moved, out, mark);
            device_font_release(dc, previous);
            return 4;
        }
    }
    out[0] = moved.position;
    return 1;
}

// ---- Drawing -----------------------------------------------------------------------------------

void text_vfont_draw(const kv_vfont& font, std::string_view text, const kv_text_placement& place,
                     const kv_matrix& to_device, gdi::Dc* dc) {
    kv_matrix g;
    // Glyph units go to the world and on to the device in one matrix, worked out once; only the
    // translation differs from character to character.
    geo_matrix_multiply(glyph_matrix(font, place, true), to_device, g);
    const int flags = font.id & 0xff;
    vector_pen pen(font, text, place);
    while (pen.pos < text.size()) {
        // The position and the code are taken before step, which moves the pen on; read
        // afterwards, they would belong to the next byte.
        const double x = pen.x;
        const double y = pen.y;
        // The cast keeps bytes above 127 from becoming negative indices where char is signed.
        const auto code = static_cast<unsigned char>(text[pen.pos]);
        // A character without a glyph is skipped but still advances.
        if (pen.step() && font.glyphs[code] != nullptr)
            vglyph_draw(font.glyphs[code].get(), translated(g, x, y), dc, flags);
    }
}

// The output point of line m, counted from 1, whose extent is cx by cy. With m = 3, cy = 20 and a
// line feed of 1.2, dy is 48; alignment 22 adds 10 to it and, for cx = 50, makes dx -25, so at
// angle 0 the point is p + (-25, 58).
kv_device_point text_dfont_line_origin(kv_device_point p, int m, int cx, int cy, float angle,
                                       float line_feed, int alignment) {
    int dy = platform::trunc_sat<int>((m - 1) * static_cast<double>(cy) * line_feed);
    switch (tens_digit(alignment)) {
    case 2:
        dy += cy / 2;
        break;
    case 3:
        dy += cy;
        break;
    default:
        break;
    }
    int dx = 0;
    switch (units_digit(alignment)) {
    case 2:
        dx = -(cx / 2);
        break;
    case 3:
        dx = -cx;
        break;
    default:
        break;
    }
    const kv_vector turn = geo_vector_from_angle(static_cast<double>(angle));
    const double s = turn.dy;
    const double c = turn.dx;
    // dy runs along the text's own downward direction and dx along its baseline, so at a quarter
    // turn the following lines move to the right on the device.
    return {p.x + platform::trunc_sat<std::int32_t>(dy * s + dx * c),
            p.y + platform::trunc_sat<std::int32_t>(dy * c - dx * s)};
}

// Draws with the font that is selected into dc at the call. Every line is measured by itself, so
// centred and right-aligned lines each line up by their own width.
void text_dfont_draw(gdi::Dc* dc, std::string_view text, kv_device_point anchor, float angle,
                     float line_feed, int alignment, gdi::TextMark* mark) {
    std::size_t from = 0;
    for (int m = 1;; ++m) {
        const auto n = static_cast<std::size_t>(line_length(text, from));
        const std::string_view line = text.substr(from, n);
        // An empty line puts out nothing, but m still counts it, which keeps the gap it stands
        // for.
        if (!line.empty()) {
            gdi::TextMark* line_mark = n == text.size() ? mark : nullptr;
            gdi::Size size;
            gdi::text_extent(dc, line, &size, line_mark);
            const kv_device_point at =
                text_dfont_line_origin(anchor, m, size.cx, size.cy, angle, line_feed, alignment);
            gdi::text_out(dc, at.x, at.y, line, line_mark);
        }
        from += n;
        if (from >= text.size())
            break;
        ++from;
    }
}

// Answers 0 only when no device font can be made. With a vector font the answer is 1 even if the
// view has no matrix and nothing is drawn.
int text_draw(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
              gdi::Dc* dc, gdi::TextMark* mark) {
    if (const kv_vfont* vfont = vfont_of(view, font)) {
        const kv_matrix* to_device = dev_matrix_get(view);
        if (to_device != nullptr)
            text_vfont_draw(*vfont, text, place, *to_device, dc);
        return 1;
    }
    // The font is selected into the view's target while the text goes to dc, so this branch relies
    // on dc being that target.
    gdi::Object* previous = device_font_select(view, font, place.size, place.angle, place.slant);
    if (previous == nullptr)
        return 0;
    kv_device_point p;
    dev_world_to_device(view, &place.position, 1, &p);
    text_dfont_draw(dc, text, p, place.angle, place.line_feed, place.alignment, mark);
    device_font_release(target_of(view), previous);
    return 1;
}

// texts and positions must each hold count entries; a count of 0 or less draws nothing. Fields not
// set here, such as angle and slant, keep the defaults of a fresh placement.
void text_vfont_labels_draw(const kv_vfont& font, int count, const std::string_view* texts,
                            const kv_point* positions, float size, float width, float line_feed,
                            int alignment, const kv_matrix& to_device, gdi::Dc* dc) {
    for (int i = 0; i < count; ++i) {
        kv_text_placement place;
        place.position = positions[i];
        place.size = size;
        place.width = width;
        place.line_feed = line_feed;
        place.alignment = alignment;
        text_vfont_draw(font, texts[i], place, to_device, dc);
    }
}

void text_dfont_labels_draw(gdi::Dc* dc, int count, const std::string_view* texts,
                            const kv_point* positions, int alignment, const kv_matrix& to_device) {
    // Labels keep a fixed line feed of 1.2 on the device.
    constexpr float LABEL_LINE_FEED = 1.2F;
    for (int i = 0; i < count; ++i) {
        const kv_device_point p = geo_point_to_device(positions[i], to_device);
        text_dfont_draw(dc, texts[i], p, 0.0F, LABEL_LINE_FEED, alignment);
    }
}

// width and line_feed take effect with a vector font only; device labels use their own fixed line
// feed and no width.
int text_labels_draw(int font, kv_view* view, int count, const std::string_view* texts,
                     const kv_point* positions, float size, float width, float line_feed,
                     int alignment, const kv_matrix& to_device, gdi::Dc* dc) {
    if (const kv_vfont* vfont = vfont_of(view, font)) {
        text_vfont_labels_draw(*vfont, count, texts, positions, size, width, line_feed, alignment,
                               to_device, dc);
        return 1;
    }
    // One selection serves all the labels, as they share font and size and are drawn without angle
    // or slant.
    gdi::Object* previous = device_font_select(view, font, size, 0.0F, 0.0F);
    if (previous == nullptr)
        return 0;
    text_dfont_labels_draw(dc, count, texts, positions, alignment, to_device);
    device_font_release(target_of(view), previous);
    return 1;
}

// ---- Editing -----------------------------------------------------------------------------------

int text_vfont_char_at_point(const kv_vfont& font, std::string_view text,
                             const kv_text_placement& place, kv_point point) {
    kv_matrix inverse;
    // The inverse of the matrix used for drawing, slant included, brings the point into font
    // units, where the cells are upright and can be compared directly.
    geo_matrix_invert(glyph_matrix(font, place, true), inverse);
    const kv_point u = geo_point_transformed(point, inverse);
    const double H = font.height;
    const double W = font.width;
    vector_pen pen(font, text, place);
    int n = 0;
    int lines = 1;
    lines_scan(text, n, lines);

    // The first baseline, with the integer halving of the cell height for middle alignment.
    double b = 0.0;
    switch (tens_digit(place.alignment)) {
    case 2:
        b = -(font.height / 2);
        break;
    case 3:
        b = -H;
        break;
    default:
        break;
    }
    // The line whose band [b - i P, b - i P + P] holds the point; a point above the first band
    // or below the last one is taken into the first or last line.
    int line = 0;
    // With a line feed of 0 all lines share one baseline and the division would fail, so the first
    // line is taken.
    if (pen.P != 0.0) {
        const double i = std::floor((b + pen.P - u.y) / pen.P);
        // The limits are applied to the double before the cast, so a point far away cannot
        // overflow the int.
        line = i < 0.0 ? 0 : (i >= lines ? lines - 1 : static_cast<int>(i));
    }
    // Pass over the lines before it, each with its line end.
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) {
        start += static_cast<std::size_t>(line_length(text, start)) + 1;
        pen.walk_to(start);
    }
    const int length = line_length(text, start);
    // An empty line has a single caret place, its start.
    if (length == 0)
        return static_cast<int>(start);
    // The line's left edge as drawn, with the slant shift of its pen.
    const double x0 = pen.x;
    const double x = u.x - x0;
    if (x < 0.0)
        return static_cast<int>(start);
    // To the right of the line the caret goes behind its last character, still in front of the
    // line end.
    if (x >= length * W)
        return static_cast<int>(start) + length;
    const double cell = std::floor(x / W);
    const double inside = x - cell * W;
    // The caret takes the nearer side of the cell: with W = 10, x = 23 gives start + 2 and x = 27
    // gives start + 3; the exact middle goes to the right.
    return static_cast<int>(start) + static_cast<int>(cell) + (inside < W / 2 ? 0 : 1);
}

int text_char_at_point(int font, kv_view* view, std::string_view text,
                       const kv_text_placement& place, kv_point point, int& index) {
    // Without a vector font the index stays 0, and the answer is 1 all the same.
    index = 0;
    if (const kv_vfont* vfont = vfont_of(view, font)) {
        kv_text_placement moved = place;
        text_offset_apply(moved.position, place.position.x, place.position.y, place.offset_x,
                          place.offset_y, place.angle, place.alignment);
        index = text_vfont_char_at_point(*vfont, text, moved, point);
    }
    return 1;
}

void text_vfont_char_cell(const kv_vfont& font, std::string_view text,
                          const kv_text_placement& place, int index, kv_point out[4]) {
    vector_pen pen(font, text, place);
    // The index must not be negative, as the cast would make it huge and send the pen to the end.
    // An index equal to the length gives the empty cell after the last character.
    pen.walk_to(static_cast<std::size_t>(index));
    const double W = font.width;
    const double H = font.height;
    // The corners come as two diagonals, lower left to upper right and lower right to upper left,
    // and not as a ring.
    const kv_point cell[4] = {{pen.x, pen.y - 0.3 * H},
                              {pen.x + W, pen.y + H},
                              {pen.x + W, pen.y - 0.3 * H},
                              {pen.x, pen.y + H}};
    geo_points_transform_into(cell, 4, glyph_matrix(font, place, true), out);
}

int text_char_cell(int font, kv_view* view, std::string_view text, const kv_text_placement& place,
                   int& index, kv_point out[4], int& count) {
    count = 0;
    const kv_vfont* vfont = vfont_of(view, font);
    if (vfont == nullptr)
        return 0;
    // The index is brought into 0 to the text's length and handed back that way, so the caller
    // learns which cell it got.
    if (index < 0)
        index = 0;
    if (index > static_cast<int>(text.size()))
        index = static_cast<int>(text.size());
    kv_text_placement moved = place;
    text_offset_apply(moved.position, place.position.x, place.position.y, place.offset_x,
                      place.offset_y, place.angle, place.alignment);
    text_vfont_char_cell(*vfont, text, moved, index, out);
    count = 4;
    return 1;
}

int text_vfont_char_strokes(const kv_vfont& font, std::string_view text,
                            const kv_text_placement& place, int index, int stroke, int room,
                            kv_point* out, int& count) {
    count = 0;
    if (text.empty())
        return 5;
    // The range is tested before text[index] is read, and the negative case before the cast to an
    // unsigned type. A line end has no strokes and answers 3, like a character without a glyph.
    if (index < 0 || static_cast<std::size_t>(index) >= text.size() || is_line_end(text[index]))
        return 3;
    const kv_vglyph* glyph = font.glyphs[static_cast<unsigned char>(text[index])].get();
    if (glyph == nullptr)
        return 3;
    vector_pen pen(font, text, place);
    pen.walk_to(static_cast<std::size_t>(index));
    // The same translation and matrix as in text_vfont_draw, but without the step to the device,
    // so the points are world points lying on the drawn strokes.
    return vglyph_points(glyph, translated(glyph_matrix(font, place, true), pen.x, pen.y), stroke,
                         room, out, count);
}

int text_char_strokes(int font, kv_view* view, std::string_view text,
                      const kv_text_placement& place, int index, int stroke, int room,
                      kv_point* out, int& count) {
    count = 0;
    const kv_vfont* vfont = vfont_of(view, font);
    // A missing vector font and an empty text give the same answer, 5, with a count of 0.
    if (vfont == nullptr || text.empty())
        return 5;
    kv_text_placement moved = place;
    text_offset_apply(moved.position, place.position.x, place.position.y, place.offset_x,
                      place.offset_y, place.angle, place.alignment);
    return text_vfont_char_strokes(*vfont, text, moved, index, stroke, room, out, count);
}

} // namespace kelvo
