// Pens, brushes and fill patterns, device fonts, the vector fonts of a view, point markers and
// pixels, and the highlight settings.
#include "engine/core/device/device_tools.h"

#include "engine/core/config_file.h"
#include "engine/core/element.h"
#include "platform/base/numeric.h"
#include "platform/gdi/gdi.h"

#include <cmath>

namespace kelvo {

// The thin pens are the drawing layer's pen styles.
static_assert(int{KV_THIN_SOLID} == int{gdi::PenSolid} && int{KV_THIN_DASH} == int{gdi::PenDash} &&
              int{KV_THIN_DOT} == int{gdi::PenDot} &&
              int{KV_THIN_DASH_DOT} == int{gdi::PenDashDot} &&
              int{KV_THIN_DASH_DOT_DOT} == int{gdi::PenDashDotDot} &&
              int{KV_THIN_NULL} == int{gdi::PenNull});

namespace {

constexpr int KV_STATUS_BAD_VALUE = 10;
constexpr int KV_STATUS_BAD_COLOR_INDEX = 30;
constexpr int KV_THIN_STYLES = 6; // styles below it have a thin pen
constexpr int KV_HL_WIDTH_LIMIT = 10;
// Ten times 180 / pi, so half a turn, 3.14159 radians, comes out as 1800 tenths of a degree.
constexpr double KV_TENTHS_DEGREE_PER_RADIAN = 572.9577951308232;
constexpr double KV_ITALIC_DEGREES = 15.0;
constexpr std::size_t KV_FACE_MAX = 31;

} // namespace

// ---- Pens, brushes and patterns ------------------------------------------------------------

gdi::Pen* dev_pen_create(kv_view* view, gdi::Color color, int width, int style) {
    // Unknown styles fall back to style 1 here; dev_pen_get repeats this rule and must change
    // along with it.
    if (style < 0 || style >= KV_NLINE_STYLES)
        style = 1;
    // Style 0 has no dashes; a geometric pen of it would fall back to a solid pen.
    if (style == 0)
        return gdi::pen_create(gdi::PenNull, 1, color);
    const kv_line_style& line = kv_line_styles[static_cast<std::size_t>(style)];
    // Widths below 2 in the first styles use a one-pixel pen of the drawing layer; wider lines and
    // the remaining styles need a geometric pen with a dash list. A style 1 line of width 1 is
    // thin, one of width 2 is geometric.
    if (width < 2 && style < KV_THIN_STYLES) {
        kv_logpen thin{line.thin_pen, 1, color};
        if (view != nullptr)
            view->thin_pen = thin;
        return gdi::pen_create_indirect({thin.style, thin.width, thin.color});
    }
    if (view != nullptr && view->geometric_pen_brush != nullptr)
        view->geometric_pen_brush->color = color;
    gdi::GeometricPen pen;
    pen.width = width < 1 ? 1 : width;
    pen.color = color;
    // Only the first dash_count entries of the style's array are in use, so the rest must not
    // reach the pen.
    pen.dashes.assign(line.dashes.begin(), line.dashes.begin() + line.dash_count);
    if (gdi::Pen* made = gdi::pen_create_geometric(pen))
        return made;
    // If no geometric pen can be made, the line loses its dashes but keeps its width and colour.
    return gdi::pen_create(gdi::PenSolid, pen.width, color);
}

namespace {

// The slot of kept objects that fits, the one the previous paint took looked at first (drawings
// hold long runs of elements of one look); the number of slots where none fits.
template <class Kept, std::size_t N, class Fits>
std::size_t kept_slot(const std::array<Kept, N>& slots, std::size_t last, const Fits& fits) {
    // The last index is read without a check, so it must be below N. Slots not yet filled are
    // turned down by the callers' fits, which test for a null object first.
    if (fits(slots[last]))
        return last;
    for (std::size_t i = 0; i < N; ++i)
        if (fits(slots[i]))
            return i;
    return N;
}

} // namespace

// Returns a pen the view keeps, so the caller must not delete it, and a later call may delete it
// when its slot is reused. With a null view nothing is kept and each call makes a new pen that the
// caller has to delete.
gdi::Pen* dev_pen_get(kv_view* view, gdi::Color color, int width, int style) {
    if (view == nullptr)
        return dev_pen_create(view, color, width, style);
    const auto fits = [&](const kv_kept_pen& kept) {
        return kept.pen != nullptr && kept.color == color && kept.width == width &&
               kept.style == style;
    };
    // A pen is only made when no slot fits, so at most one does.
    const std::size_t hit = kept_slot(view->kept_pens, view->kept_pen_last, fits);
    if (hit < KV_KEPT_PENS) {
        view->kept_pen_last = hit;
        // What dev_pen_create records in the view for these arguments.
        const int used = style < 0 || style >= KV_NLINE_STYLES ? 1 : style;
        // A hit skips dev_pen_create, so its side effects are repeated here; otherwise the view
        // would describe the pen of an earlier call. Width 1 in a thin style records thin_pen,
        // width 3 recolours the geometric brush, and style 0 records neither.
        if (used != 0 && width < 2 && used < KV_THIN_STYLES)
            view->thin_pen = {kv_line_styles[static_cast<std::size_t>(used)].thin_pen, 1, color};
        else if (used != 0 && view->geometric_pen_brush != nullptr)
            view->geometric_pen_brush->color = color;
        return view->kept_pens[hit].pen;
    }
    gdi::Pen* made = dev_pen_create(view, color, width, style);
    if (made == nullptr)
        return nullptr;
    // The slots form a ring: once all are filled, the pen made longest ago is replaced, however
    // recently it was used. A failed creation has returned before this point and costs no slot.
    view->kept_pen_last = view->kept_pen_next;
    kv_kept_pen& slot = view->kept_pens[view->kept_pen_next];
    view->kept_pen_next = (view->kept_pen_next + 1) % KV_KEPT_PENS;
    gdi::object_delete(slot.pen);
    slot = {color, width, style, made};
    return made;
}

gdi::Brush* dev_pattern_brush_get(const kv_view* view, int pattern) {
    if (view == nullptr || pattern < 0 || pattern >= view->pattern_count || pattern >= KV_NPATTERNS)
        return nullptr;
    return view->pattern_brushes[static_cast<std::size_t>(pattern)];
}

// Ownership depends on the fill type: the hollow brush is a stock object, the solid one is new and
// the caller's to delete, and pattern brushes belong to the view and are shared by later calls.
gdi::Brush* dev_brush_create(kv_view* view, gdi::Color color, int fill_type, int pattern) {
    switch (fill_type) {
    case KV_FILL_HOLLOW:
        return static_cast<gdi::Brush*>(gdi::stock(gdi::StockObject::NullBrush));
    case KV_FILL_SOLID:
        return gdi::brush_create_solid(color);
    case KV_FILL_PATTERN:
    case KV_FILL_PATTERN_MASK: {
        gdi::Brush* brush = dev_pattern_brush_get(view, pattern);
        // This also covers a null view, for which dev_pattern_brush_get returns null, so the view
        // can be used below.
        if (brush == nullptr)
            return nullptr;
        // The colour of a pattern fill is set on the target, not in the brush, so the same brush
        // serves different colours. The target must therefore still be the one drawn on when the
        // brush is used.
        gdi::set_text_color(view->target, color);
        // A target already in NotXor mode keeps it; any other mode is switched to Mask and is not
        // put back here.
        if (fill_type == KV_FILL_PATTERN_MASK && gdi::get_rop2(view->target) != gdi::RopNotXor)
            gdi::set_rop2(view->target, gdi::RopMask);
        return brush;
    }
    default:
        return nullptr;
    }
}

int dev_patterns_create(kv_view* view) {
    if (view == nullptr)
        return 0;
    int made = 1;
    for (std::size_t i = 0; i < KV_NPATTERNS; ++i) {
        // Calling this again replaces the whole set, so brushes obtained earlier from
        // dev_pattern_brush_get are no longer valid.
        gdi::object_delete(view->pattern_brushes[i]);
        gdi::object_delete(view->pattern_bitmaps[i]);
        std::array<std::uint8_t, 32> bytes{};
        for (std::size_t row = 0; row < 16; ++row) {
            // Each 16-bit row is stored high byte first, whatever the byte order of the machine: a
            // row 0x8001 becomes the bytes 0x80 and 0x01.
            bytes[2 * row] = static_cast<std::uint8_t>(kv_fill_patterns[i][row] >> 8);
            bytes[2 * row + 1] = static_cast<std::uint8_t>(kv_fill_patterns[i][row] & 0xff);
        }
        view->pattern_bitmaps[i] = gdi::bitmap_create_mono16(bytes);
        view->pattern_brushes[i] = gdi::brush_create_pattern(view->pattern_bitmaps[i]);
        if (view->pattern_brushes[i] == nullptr)
            made = 0;
    }
    // The count is full even if a brush could not be made; that pattern's slot holds null, and the
    // result is 0.
    view->pattern_count = KV_NPATTERNS;
    return made;
}

// ---- Fonts ---------------------------------------------------------------------------------

namespace {

// The logical font of dev_font_create.
gdi::FontSpec font_spec(const kv_view* view, int font, double size, double angle, double slant) {
    // The matrix is read without a check, so the view needs a current matrix before a font is
    // asked for.
    const kv_matrix& m = *view->current;
    const kv_vector direction = geo_vector_transformed(geo_vector_from_angle(angle), m);
    gdi::FontSpec spec;
    spec.height =
        platform::round_half_up_trunc<int>(std::fabs(geo_matrix_scale_length(size * 1.2, m)));
    // Very small text rounds to 0, for instance a scaled height of 0.3; it is raised to 1 so that
    // the request stays a real height.
    if (spec.height == 0)
        spec.height = 1;
    // Subtracting from a full turn reverses the sense of rotation, and the 0.5 rounds to the
    // nearest tenth of a degree. A direction of a quarter turn gives 2700.5, cut to 2700.
    spec.escapement = platform::trunc_sat<int>(
        (KV_2PI - geo_vector_angle(direction)) * KV_TENTHS_DEGREE_PER_RADIAN + 0.5);
    spec.weight = 400;
    // The slant is not passed on as an angle but only switches italic on: 0.3 radians is about
    // 17.2 degrees and gives italic, 0.25 is about 14.3 and does not.
    spec.italic = slant * 180.0 / KV_PI >= KV_ITALIC_DEGREES;
    spec.face = "system";
    // Font n names its face in slot n + 11 (KV_FNT_001 for font 1); slot 11 of font 0 is a folder.
    const char* face = nullptr;
    int type = 0;
    int index = 0;
    // Fonts outside 1 to KV_NFONTS, and those whose name lookup fails, keep the face "system".
    // Longer names are cut to KV_FACE_MAX characters.
    if (font >= 1 && font <= KV_NFONTS &&
        log_id_get(KV_FNT_001 + font - 1, face, type, index) == 0 && face != nullptr)
        spec.face = std::string(face).substr(0, KV_FACE_MAX);
    return spec;
}

// Selects the font into the target with bottom alignment; the font replaced, null (and the
// font deleted unless the view keeps it) where it could not be selected.
gdi::Object* font_select(kv_view* view, gdi::Font* made, bool kept) {
    gdi::set_text_align(view->target, gdi::AlignBottom);
    gdi::Object* replaced = gdi::select_object(view->target, made);
    if (replaced == nullptr && !kept)
        gdi::object_delete(made);
    return replaced;
}

} // namespace

// Returns the object that was selected before, not the new font. The caller needs it to put the
// target back, and then has to delete the font, which the view does not keep.
gdi::Object* dev_font_create(kv_view* view, int font, double size, double angle, double slant) {
    if (view == nullptr || view->target == nullptr)
        return nullptr;
    return font_select(view, gdi::font_create(font_spec(view, font, size, angle, slant)), false);
}

// Does the same as dev_font_create with a font the view keeps, so the caller selects the old
// object back but must not delete the font.
gdi::Object* dev_font_get(kv_view* view, int font, double size, double angle, double slant) {
    if (view == nullptr || view->target == nullptr)
        return nullptr;
    const gdi::FontSpec spec = font_spec(view, font, size, angle, slant);
    // The finished specification is compared, not the arguments, so sizes that round to the same
    // height share a font. Weight is left out because font_spec gives the same one to all.
    const auto fits = [&](const kv_kept_font& kept) {
        return kept.font != nullptr && kept.height == spec.height &&
               kept.escapement == spec.escapement && kept.italic == spec.italic &&
               kept.face == spec.face;
    };
    std::size_t hit = kept_slot(view->kept_fonts, view->kept_font_last, fits);
    if (hit == KV_KEPT_FONTS) {
        hit = view->kept_font_next;
        view->kept_font_next = (view->kept_font_next + 1) % KV_KEPT_FONTS;
        kv_kept_font& slot = view->kept_fonts[hit];
        // A font still selected somewhere goes when it is let go there.
        gdi::object_delete(slot.font);
        slot = {spec.height, spec.escapement, spec.italic, spec.face, gdi::font_create(spec)};
    }
    view->kept_font_last = hit;
    return font_select(view, view->kept_fonts[hit].font, true);
}

// The view keeps ownership, and the result may be null for a valid index whose slot holds no font.
kv_vfont* dev_vfont_get(const kv_view* view, int font) {
    if (!dev_vfont_index_valid(view, font) || view->fonts == nullptr)
        return nullptr;
    return (*view->fonts)[static_cast<std::size_t>(font)].get();
}

bool dev_vfont_index_valid(const kv_view* view, int font) {
    return view != nullptr && font >= 0 && font < KV_FONT_SLOTS;
}

// ---- Markers and pixels --------------------------------------------------------------------

const kv_device_point* dev_marker_shape_get(const kv_view* /*view*/, int type, int& count) {
    // Marker types count from 1, so type 1 reads the first shape. An unknown type sets count to 0,
    // which lets a loop over the points run zero times.
    if (type < 1 || type > static_cast<int>(kv_marker_shapes.size())) {
        count = 0;
        return nullptr;
    }
    count = KV_MARKER_OFFSETS;
    return kv_marker_shapes[static_cast<std::size_t>(type - 1)].data();
}

int dev_pixels_draw(gdi::Dc* dc, const kv_device_point* points, int count, bool relative,
                    gdi::Color color) {
    if (dc == nullptr || points == nullptr)
        return 0;
    kv_device_point at{0, 0};
    for (int i = 0; i < count; ++i) {
        // Relative points are offsets from the previous pixel, the first one from 0, 0: (5, 5),
        // (1, 0), (0, 1) sets pixels at (5, 5), (6, 5) and (6, 6).
        if (relative)
            at = geo_dpoint_add(at, points[i]);
        else
            at = points[i];
        gdi::set_pixel(dc, at.x, at.y, color);
    }
    return 1;
}

// ---- Highlight settings --------------------------------------------------------------------

int dev_highlight_type_select(kv_view* view, int type) {
    if (view == nullptr)
        return 0;
    // Type 0 stands for the default and is resolved now, so a later dev_highlight_default_set does
    // not alter the current type.
    view->hl_current = type != 0 ? type : view->hl_default;
    return 1;
}

int dev_highlight_type_current(const kv_view* view) {
    return view != nullptr ? view->hl_current : 0;
}

// The type chosen stays selected in the view after the list has been drawn.
int dev_elem_draw_highlighted(kv_view* view, kv_list list, int type) {
    if (dev_highlight_type_select(view, type) == 0)
        return 0;
    elem_list_style(list, view);
    return 1;
}

int dev_highlight_default_set(kv_view* view, int type) {
    if (view == nullptr)
        return 0;
    view->hl_default = type;
    return 1;
}

int dev_highlight_default_get(const kv_view* view) {
    return view != nullptr ? view->hl_default : 1;
}

// A refused style is overwritten with 0 in the caller's variable, while the view keeps its former
// setting.
int dev_hl_type_set(kv_view* view, int& style) {
    if (view == nullptr || style < 0 || style >= KV_NLINE_STYLES) {
        style = 0;
        return KV_STATUS_BAD_VALUE;
    }
    view->hl_style = style;
    return 0;
}

int dev_hl_type_get(const kv_view* view) {
    return view != nullptr ? view->hl_style : 1;
}

int dev_hl_width_set(kv_view* view, std::int16_t& width) {
    if (view == nullptr || width >= KV_HL_WIDTH_LIMIT) {
        // The caller gets 5 back as a usable width, but it is not stored; the view keeps its old
        // width. A width of 9 is the largest accepted.
        width = 5;
        return KV_STATUS_BAD_VALUE;
    }
    view->hl_width = width;
    return 0;
}

int dev_hl_width_get(const kv_view* view) {
    return view != nullptr ? view->hl_width : 0;
}

// Stores an index, not a colour, so changing that table entry later also changes the highlight. A
// refused index comes back as 1.
int dev_hl_color_set(kv_view* view, int& index) {
    if (view == nullptr || index < 0 || index > KV_VIEW_COLORS - 1) {
        index = 1;
        return KV_STATUS_BAD_COLOR_INDEX;
    }
    view->hl_color = index;
    return 0;
}

} // namespace kelvo
