// KV_CURVES's display part: its arrays, the layout for one view (item matrices, pie grid) and the
// reader that fills it from the data file, row by row: points, bars (with planes), stacked
// histogram segments, pie slices, x labels and value texts.
#include "engine/core/device/view.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/text_helpers.h"
#include "engine/core/text_layout.h"
#include "engine/core/tokens.h"
#include "engine/types/curves.h"
#include "engine/types/graf_config.h"
#include "engine/types/type_paint.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace kelvo {

namespace {

// A token is at most this long; longer text widths cannot be filled.
constexpr std::int32_t TOKEN_MAX = 80;

// The kind masks are tested in the same order in curves_display_make and in value(): value kinds
// first, then bar kinds, then pie. An item with bits from two groups therefore gets the array that
// value() will write to. Change both places together.
constexpr int VALUE_KINDS = KV_CURVES_POINTS | KV_CURVES_LINES | KV_CURVES_XY;
constexpr int BAR_KINDS = KV_CURVES_BARS | KV_CURVES_HISTO;

gdi::Point to_device(const kv_matrix& m, kv_point p) {
    // Adding 0.5 and taking the floor rounds halves upward on both sides of zero: 2.5 gives 3 and
    // -2.5 gives -2. Plain truncation would pull negative coordinates towards zero and make shapes
    // crossing the origin uneven.
    const kv_point q = geo_point_transformed(p, m);
    return {platform::trunc_sat<std::int32_t>(std::floor(q.x + 0.5)),
            platform::trunc_sat<std::int32_t>(std::floor(q.y + 0.5))};
}

bool is_pie_chart(const kv_curves_prim& p) {
    // The kind of curve 1 decides for the whole chart, and it must be exactly the pie bit. Both
    // the grid in curves_layout and the label placement in x_label() depend on this answer.
    return p.item.count > 1 && p.item.items[1].kind == KV_CURVES_PIE;
}

// Copies the text cut to `width` characters and the unit into the item's next text slot at the
// world position; false when every slot is taken.
bool text_put(kv_curves_ditem& it, std::string_view text, std::string_view unit, kv_point at) {
    // An item without texts has no slots, so the call ends here before the stride, which is 0 for
    // such an item, is used.
    if (it.texts_used >= it.texts.count)
        return false;
    const std::int32_t i = it.texts_used++;
    char* out = it.text_bytes.data() + static_cast<std::size_t>(i) * it.text_stride;
    // One byte of the stride is held back for the terminator. The text is cut first and the unit
    // takes what room is left, so a long text can shorten the unit but never the reverse.
    const std::size_t room = static_cast<std::size_t>(it.text_stride) - 1;
    const std::size_t n = std::min({text.size(), static_cast<std::size_t>(it.text_width), room});
    if (n > 0)
        std::memcpy(out, text.data(), n);
    const std::size_t u = std::min(unit.size(), room - n);
    if (u > 0)
        std::memcpy(out + n, unit.data(), u);
    out[n + u] = '\0';
    // The view points into text_bytes, so that array must not be resized while the texts are in
    // use.
    it.texts.items[i] = std::string_view(out, n + u);
    it.text_at.items[i] = at;
    return true;
}

// The reader's state over the rows.
class rows_reader {
public:
    rows_reader(platform::TextFile& in, kv_curves_disp& d, const kv_curves_prim& p,
                const kv_curves_attr& a)
        : in_(in), d_(d), p_(p), a_(a) {}

    void run() {
        // The record and the display part may disagree on the number of items; the smaller count
        // keeps every index valid in both.
        const std::int32_t items = std::min(d_.count, p_.item.count);
        // A box without width or height shows no values.
        if (items < 1 || !(p_.bottom_right.x > p_.top_left.x) ||
            !(p_.top_left.y > p_.bottom_right.y))
            return;
        items_ = items;
        const kv_curves_item& x_item = p_.item.items[0];
        const kv_curves_item* first = items > 1 ? &p_.item.items[1] : nullptr;
        // The step and the value text interval of curve 1 apply to all curves. A step below 1
        // would break the division and remainder in row(), so it becomes 1.
        step_ = first != nullptr && first->step >= 1 ? first->step : 1;
        x_interval_ = x_item.interval;
        value_interval_ = first != nullptr ? first->interval : 0;
        x_labels_ = x_item.text_width >= 1;
        xy_ = first != nullptr && (first->kind & KV_CURVES_XY) != 0;
        pie_ = is_pie_chart(p_);
        left_ = p_.top_left.x;
        top_ = p_.top_left.y;
        width_ = p_.bottom_right.x - p_.top_left.x;
        bottom_ = p_.bottom_right.y;
        h0_ = items > 1 ? d_.item[1].text_size : d_.item[0].text_size;
        // Curves standing side by side share one x unit and leave a gap of 0.45 bar widths. With
        // items = 3, two bars of 1 / 2.45 = 0.408 take 0.816 of the unit.
        bar_width_ = 1.0 / (items - 0.55);

        // A row holds one x token and items - 1 value tokens, thus items tokens in all. With
        // first_row = 10 and 3 items, 30 tokens are passed over. The product is formed in 64 bits
        // so that a large item count cannot overflow it.
        for (std::int64_t skip = std::int64_t{p_.first_row} * items; skip > 0; --skip) {
            if (!next())
                return;
        }
        for (std::int32_t index = 0; index < p_.rows; ++index) {
            if (!row(index))
                break;
        }
        // This also runs when the file ended early, so a curve with fewer values than expected
        // still gets its area closed at the last x it reached.
        close_areas();
    }

private:
    bool next() {
        bool end = false;
        const std::size_t n = tok_read(in_, buf_, TOKEN_MAX, end);
        // The token is a view into buf_, which the following call overwrites. Whatever needs a
        // token must use it before the reader moves on.
        tok_ = std::string_view(buf_, n);
        return !end;
    }

    // One row; false at the end of the file.
    bool row(std::int32_t index) {
        if (!next())
            return false;
        // Without x-y curves the x token serves only as a label and the position is the row number
        // counted from the start of the file: first_row = 10 and index = 2 give 12.
        const double r = static_cast<double>(p_.first_row) + index;
        const double x = xy_ ? str_to_double(tok_) : r;
        // Only every step_-th row is stored, and those rows fill the slots without gaps. With a
        // step of 3, rows 0, 3 and 6 go to slots 0, 1 and 2.
        const bool used = index % step_ == 0;
        const std::int32_t slot = index / step_;
        // The label must be placed now, while tok_ still holds the x token; the loop below
        // replaces it with the first value.
        if (x_labels_ && x_interval_ >= 1 && index % x_interval_ == 0)
            x_label(r, slot);
        // The running sum of stacked segments and the running pie angle belong to one row and
        // start again at zero for each.
        sum_ = 0.0;
        angle_ = 0.0;
        for (std::int32_t k = 1; k < items_; ++k) {
            // The token is read even when the row is not used, since otherwise the reader would
            // lose its place in the file. When the file ends within a row, the curves already
            // handled keep their value from it.
            if (!next())
                return false;
            if (used)
                value(k, index, slot, x, r);
        }
        return true;
    }

    void x_label(double r, std::int32_t slot) {
        kv_curves_ditem& it = d_.item[0];
        kv_point at{};
        if (pie_) {
            if (d_.radius <= 0.0)
                return;
            // The label of a pie goes to the bottom left corner of its grid cell. With 4 columns,
            // slot 5 is column 1 of the second row, so it lies one cell width from the left and
            // two cell heights below the top.
            at = {left_ + (slot % d_.columns) * d_.cell_w,
                  top_ - (slot / d_.columns + 1) * d_.cell_h};
        } else {
            // Labels stand below the box by 2.25 text heights of curve 1, not of the axis item,
            // which keeps them at one level whatever the axis text size is.
            at = {geo_point_transformed({r, 0.0}, it.to_world).x, bottom_ - 2.25 * h0_};
        }
        text_put(it, tok_, {}, at);
    }

    // The value text of curve k, when its interval says so.
    bool wants_text(std::int32_t index) const {
        return value_interval_ >= 1 && index % value_interval_ == 0;
    }

    void value(std::int32_t k, std::int32_t index, std::int32_t slot, double x, double r) {
        kv_curves_ditem& it = d_.item[k];
        const kv_curves_item& item = p_.item.items[k];
        const kv_curves_entry& e = curves_entry(a_, k);
        // The stored length is a signed byte and may lie outside the field, so it is limited to
        // 0..7 before it becomes a size.
        const std::string_view unit(e.unit, static_cast<std::size_t>(std::clamp<int>(
                                                e.unit_length, 0, KV_CURVES_UNIT_CHARS)));
        const double v = str_to_double(tok_);
        const double h = it.text_size;
        const double w = h * 0.5;
        const bool text = wants_text(index);
        // This is the number of characters text_put will store, worked out beforehand for
        // centring. With a text width of 6, the token 12.3456 and the unit kg give 6 + 2 = 8. It
        // must follow the same limits as text_put.
        const auto n = static_cast<double>(std::min<std::size_t>(
            std::min(tok_.size(), static_cast<std::size_t>(std::max<int>(it.text_width, 0))) +
                unit.size(),
            static_cast<std::size_t>(std::max(it.text_stride - 1, 0))));

        if ((it.kind & VALUE_KINDS) != 0) {
            // Capacity stays 0 for an item whose arrays were not made, so this test also turns
            // away curves without storage, besides rows beyond the x span.
            if (slot >= it.capacity)
                return;
            const kv_point data{x, v};
            it.points.items[slot] = to_device(it.to_device, data);
            // The data x of the first and last value are kept because the stored points are device
            // pixels; close_areas() needs the data values to drop down to the axis.
            if (slot == 0)
                it.first_x = x;
            it.last_x = x;
            it.values = slot + 1;
            if (text) {
                const kv_point pw = geo_point_transformed(data, it.to_world);
                text_put(it, tok_, unit, {pw.x - 0.5 * h, pw.y + 0.5 * h});
            }
            return;
        }
        if ((it.kind & BAR_KINDS) != 0) {
            if (slot >= it.capacity)
                return;
            const bool histo = (it.kind & KV_CURVES_HISTO) != 0;
            double x0 = r;
            double x1 = r + 0.75;
            double lower = 0.0;
            double upper = 0.0;
            double base = 0.0;
            if (histo) {
                // Each segment starts where the previous curve's ended: values 3 and 4 give 0..3
                // and 3..7. This relies on the curves being handled in ascending order within the
                // row.
                lower = sum_;
                upper = sum_ + v;
                sum_ = upper;
            } else {
                // Bars grow from zero, or from the lower end of the value range when that is above
                // zero. With a range of 20..100 the value 50 gives 20..50; with -10..10 the value
                // -4 gives -4..0.
                base = std::max(0.0, item.window_br.y);
                lower = std::min(base, v);
                upper = std::max(base, v);
                // With one plane all curves use the same x range and are set behind each other
                // further down; otherwise each curve gets its own strip within the unit.
                if (p_.planes == 1) {
                    x1 = r + 0.8;
                } else {
                    x0 = r + (k - 1) * bar_width_;
                    x1 = x0 + bar_width_;
                }
            }
            kv_point c0 = geo_point_transformed({x0, lower}, it.to_world);
            kv_point c1 = geo_point_transformed({x1, upper}, it.to_world);
            if (!histo && p_.planes == 1 && p_.x_span > 0) {
                // The last curve stays in front and each earlier one moves further back. With 4
                // items, curve 1, depth 5, step 1, span 10 and width 200, back is 2 * 5 / 10 * 200
                // = 200, a shift of 8.66 to the right and 5 up. The factors match those in
                // bar_faces, so planes and side faces recede in the same direction.
                const double back = (items_ - k - 1) * it.fill_depth * item.step /
                                    static_cast<double>(p_.x_span) * width_;
                geo_point_offset(c0, 0.0433 * back, 0.025 * back);
                geo_point_offset(c1, 0.0433 * back, 0.025 * back);
            }
            const gdi::Point a = to_device(d_.view, c0);
            const gdi::Point b = to_device(d_.view, c1);
            // The mapping to the device may swap top and bottom, and a negative factor may swap
            // the sides, so the corners are sorted before they are stored.
            it.bars.items[slot] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                   std::max(a.y, b.y)};
            it.values = slot + 1;
            if (!text)
                return;
            const double cx = (c0.x + c1.x) * 0.5;
            const double ylo = std::min(c0.y, c1.y);
            const double yhi = std::max(c0.y, c1.y);
            const double tall = yhi - ylo;
            if (histo) {
                // A segment needs 1.4 text heights to hold its text, which is then centred in it.
                // A lower one takes its slot with an empty text.
                if (tall >= 1.4 * h)
                    text_put(it, tok_, unit, {cx - n * w * 0.5, (ylo + yhi) * 0.5 - 0.5 * h});
                else
                    text_put(it, {}, {}, {cx, ylo});
                return;
            }
            // A short bar has its text above it. A bar taller than two text heights has it inside
            // below the top, or, for a value under the base, just above the base line.
            double y = yhi + 0.5 * h;
            if (tall > 2.0 * h)
                y = v >= base ? yhi - 1.2 * h
                              : geo_point_transformed({0.0, base}, it.to_world).y + 0.2 * h;
            text_put(it, tok_, unit, {cx - n * w * 0.5, y});
            return;
        }
        if ((it.kind & KV_CURVES_PIE) != 0)
            slice(it, item, index, slot, v, unit, text, n);
    }

    void slice(kv_curves_ditem& it, const kv_curves_item& item, std::int32_t, std::int32_t slot,
               double v, std::string_view unit, bool text, double n) {
        // A radius of 0 means that curves_layout made no pie grid, so there is no cell to place a
        // slice in.
        if (slot >= it.capacity || d_.radius <= 0.0)
            return;
        const double range = item.window_tl.y - item.window_br.y;
        // Each stored row is one pie and each curve one slice of it. The slot picks the cell, and
        // integer division by the columns gives its row from the top.
        const double col = slot % d_.columns;
        const double row = slot / d_.columns;
        const kv_point c{(col + 0.5) * d_.cell_w + left_, top_ - (row + 0.5) * d_.cell_h};
        const double rx = d_.radius;
        const double ry = d_.pies_3d ? 0.8 * d_.radius : d_.radius;
        const double start = angle_;
        // The whole value range corresponds to a full turn: with a range of 0..100 the value 25
        // sweeps a quarter turn. An empty range or a non-finite result adds nothing, so one bad
        // value cannot spoil the angles of the slices after it.
        const double sweep = range > 0.0 ? (v - item.window_br.y) / range * 2.0 * KV_PI : 0.0;
        const double end = start + (std::isfinite(sweep) ? sweep : 0.0);
        angle_ = end;
        const gdi::Point tl = to_device(d_.view, {c.x - rx, c.y + ry});
        const gdi::Point br = to_device(d_.view, {c.x + rx, c.y - ry});
        const gdi::Point s =
            to_device(d_.view, {c.x + rx * std::cos(start), c.y + ry * std::sin(start)});
        const gdi::Point e =
            to_device(d_.view, {c.x + rx * std::cos(end), c.y + ry * std::sin(end)});
        // The box is stored even for a slice without sweep, because pie_shadows takes the boxes of
        // curve 1 for its ellipses.
        it.slices.items[slot] = {std::min(tl.x, br.x),
                                 std::min(tl.y, br.y),
                                 std::max(tl.x, br.x),
                                 std::max(tl.y, br.y),
                                 s.x,
                                 s.y,
                                 e.x,
                                 e.y,
                                 end > start ? 1 : 0};
        it.values = slot + 1;
        if (!text || !(end > start))
            return;
        const double mid = (start + end) * 0.5;
        // The label hangs on the ray through the middle of the slice, 6 percent outside the edge;
        // the offset then shifts the text block according to the direction of that ray.
        const kv_point at{c.x + 1.06 * rx * std::cos(mid), c.y + 1.06 * ry * std::sin(mid)};
        kv_point offset{};
        const double h = it.text_size;
        text_block_offset(offset, static_cast<int>(n), 1, h, h * 0.5, std::cos(mid), std::sin(mid));
        text_put(it, tok_, unit, {at.x + offset.x, at.y + offset.y});
    }

    // Lines and x-y curves with a fill style: the area under the curve closed down to the axis.
    void close_areas() {
        for (std::int32_t k = 1; k < items_; ++k) {
            kv_curves_ditem& it = d_.item[k];
            // The two extra points need room behind the values, which is why the points array is
            // made two longer than the x span.
            if ((it.kind & (KV_CURVES_LINES | KV_CURVES_XY)) == 0 || it.fill_style == 0 ||
                it.values < 1 || it.points.count < it.values + 2)
                continue;
            const double base = std::max(0.0, p_.item.items[k].window_br.y);
            // The last x comes first, then the first x, so the outline runs back along the base
            // without crossing itself. With 3 values the points go to indexes 3 and 4.
            it.points.items[it.values] = to_device(it.to_device, {it.last_x, base});
            it.points.items[it.values + 1] = to_device(it.to_device, {it.first_x, base});
            it.closing = 2;
        }
    }

    platform::TextFile& in_;
    kv_curves_disp& d_;
    const kv_curves_prim& p_;
    const kv_curves_attr& a_;
    char buf_[TOKEN_MAX + 1]{};
    std::string_view tok_;
    std::int32_t items_ = 0;
    std::int32_t step_ = 1;
    std::int32_t x_interval_ = 0;
    std::int32_t value_interval_ = 0;
    bool x_labels_ = false;
    bool xy_ = false;
    bool pie_ = false;
    double left_ = 0.0;
    double top_ = 0.0;
    double width_ = 0.0;
    double bottom_ = 0.0;
    double h0_ = 0.0;
    double bar_width_ = 1.0;
    double sum_ = 0.0;
    double angle_ = 0.0;
};

} // namespace

bool curves_display_make(kv_curves_disp& d, const kv_curves_prim& p) {
    // A record without items succeeds with a count of 0. After a false return the part can be
    // partly built, with some items lacking their arrays.
    const std::int32_t count = p.item.count;
    if (count > 0) {
        d.item.reset(new (std::nothrow) kv_curves_ditem[static_cast<std::size_t>(count)]);
        if (!d.item)
            return false;
    }
    d.count = count;
    const std::int32_t span = std::max<std::int32_t>(p.x_span, 0);
    for (std::int32_t k = 0; k < count; ++k) {
        const kv_curves_item& item = p.item.items[k];
        kv_curves_ditem& it = d.item[k];
        it.kind = static_cast<std::uint8_t>(item.kind);
        // Curves without values get no array and keep capacity 0. A kind without any drawing bit
        // is not an error either; only a failed allocation for a known kind is.
        if (item.per > 0) {
            bool made = true;
            if ((item.kind & VALUE_KINDS) != 0)
                made = it.points.resize(span + 2);
            else if ((item.kind & BAR_KINDS) != 0)
                made = it.bars.resize(span);
            else if ((item.kind & KV_CURVES_PIE) != 0)
                made = it.slices.resize(span);
            else
                made = false;
            if (made)
                it.capacity = span;
            else if ((item.kind & (VALUE_KINDS | BAR_KINDS | KV_CURVES_PIE)) != 0)
                return false;
        }
        if (item.text_count > 0 && item.text_width > 0) {
            it.text_width = item.text_width;
            // The extra 8 bytes hold a unit of up to 7 characters and the terminator: a text width
            // of 6 gives a stride of 14. Widths above the longest token gain nothing and are cut
            // to it.
            it.text_stride = std::min<std::int32_t>(item.text_width, TOKEN_MAX) + 8;
            if (!it.text_at.resize(item.text_count) ||
                !it.text_bytes.resize(item.text_count * it.text_stride) ||
                !it.texts.resize(item.text_count))
                return false;
        }
    }
    return true;
}

void curves_layout(kv_curves_disp& d, const kv_curves_prim& p, const kv_curves_attr& a,
                   const kv_matrix& view) {
    d.view = view;
    const kv_point tl = p.top_left;
    const kv_point br = p.bottom_right;
    const gdi::Point c0 = to_device(view, tl);
    const gdi::Point c1 = to_device(view, br);
    // The right and bottom edges of a GDI region are exclusive, so one pixel is added to keep the
    // border of the box visible.
    d.clip = {std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::max(c0.x, c1.x) + 1,
              std::max(c0.y, c1.y) + 1};
    const std::int32_t items = std::min(d.count, p.item.count);
    for (std::int32_t k = 0; k < items; ++k) {
        kv_curves_ditem& it = d.item[k];
        const kv_curves_item& item = p.item.items[k];
        const kv_curves_entry& e = curves_entry(a, k);
        // Only the counters are reset; the arrays keep their size and old contents. Readers of the
        // arrays must therefore stop at these counts.
        it.values = 0;
        it.closing = 0;
        it.texts_used = 0;
        // Sizes are stored in tenths: 25 with a size factor of 1 gives a height of 2.5 world
        // units.
        it.text_size = static_cast<float>(e.text_size * static_cast<double>(p.size_factor) * 0.1);
        it.line_type = e.line_type;
        it.line_width = e.line_width;
        it.fill_style = e.fill_style;
        it.fill_index = e.fill_index;
        it.fill_shape = e.fill_shape;
        it.fill_depth = e.fill_depth;
        it.marker_type = e.marker_type;
        it.font = e.text_font;
        // Only a pure pie item gets the turn mapping. Other items map their value window to the
        // element's box, the largest value at the top.
        if ((item.kind & KV_CURVES_PIE) != 0 && (item.kind & (VALUE_KINDS | BAR_KINDS)) == 0)
            geo_matrix_range_to_turn(it.to_world, item.window_tl.x, item.window_br.x,
                                     item.window_br.y, item.window_tl.y);
        else
            geo_matrix_rect_to_rect(it.to_world, item.window_tl.x, item.window_tl.y,
                                    item.window_br.x, item.window_br.y, tl.x, tl.y, br.x, br.y);
        geo_matrix_multiply(it.to_world, view, it.to_device);
    }
    // The pie grid: cells of about equal width and height, enough for x span pies.
    d.radius = 0.0;
    d.columns = d.grid_rows = 1;
    d.pies_3d = false;
    const double w = br.x - tl.x;
    const double h = tl.y - br.y;
    if (!is_pie_chart(p) || items < 2 || p.x_span < 1 || !(w > 0.0) || !(h > 0.0))
        return;
    const double n = p.x_span;
    // This is the side of a square cell if n of them filled the box exactly. A box of 200 by 100
    // with 8 pies gives 50, thus 4 columns and 2 rows.
    const double s = std::sqrt(w * h / n);
    std::int64_t columns =
        std::max<std::int64_t>(1, platform::trunc_sat<std::int64_t>(w / s + 0.5));
    std::int64_t rows = std::max<std::int64_t>(1, platform::trunc_sat<std::int64_t>(h / s + 0.5));
    // Rounding can leave too few cells, and the longer cell side is then divided further. Five
    // pies in a square of 100 start with 2 by 2; the equal sides favour the rows, and 2 by 3 is
    // enough.
    while (columns * rows < p.x_span) {
        if (h / static_cast<double>(rows) >= w / static_cast<double>(columns))
            ++rows;
        else
            ++columns;
    }
    d.columns = static_cast<std::int32_t>(columns);
    d.grid_rows = static_cast<std::int32_t>(rows);
    d.cell_w = w / static_cast<double>(columns);
    d.cell_h = h / static_cast<double>(rows);
    const double h1 = d.item[1].text_size;
    // In a cell of 50 with a text height of 2.5, the radius is (50 - 10) / 2 = 20, which leaves
    // two text heights on each side for the labels.
    d.radius = std::fabs(std::min(d.cell_w, d.cell_h) - 4.0 * h1) * 0.5;
    d.pies_3d = curves_entry(a, 1).fill_shape == 16;
}

void curves_data_read(platform::TextFile& in, kv_curves_disp& d, const kv_curves_prim& p,
                      const kv_curves_attr& a) {
    rows_reader(in, d, p, a).run();
}

int curves_update(kv_curves_disp& d, const kv_curves_prim& p, const kv_curves_attr& a,
                  kv_view* view) {
    // The flag stays false on each early return, and curves_paint then draws nothing from an
    // outdated layout. The visibility test comes first, so the data file is not opened for an
    // element outside the view.
    d.computed = false;
    kv_rect visible{};
    const kv_point corners[2] = {p.top_left, p.bottom_right};
    if (!type_view_box(view, visible) ||
        geo_box_relation(visible, geo_points_bounds(corners, 2)) == 0)
        return 0;
    const kv_matrix* m = dev_matrix_get(view);
    if (m == nullptr)
        return 0;
    curves_layout(d, p, a, *m);
    d.computed = true;
    // The layout counts as computed even when no file name is given or the file cannot be opened;
    // the element then simply has no values.
    if (p.name.length > 0) {
        if (auto file = chart_file_open(counted_text_view(p.name), KV_CURVES_WHERE))
            curves_data_read(*file, d, p, a);
    }
    // The colours come last because curves_layout sets fill_style from the entry, which would undo
    // the fill chosen here for the background highlight.
    curves_style(d, a, view);
    return -2;
}

} // namespace kelvo
