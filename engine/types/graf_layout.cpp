// KV_GRAF's configure operation: the chart's configuration file read with a builder that makes
// the chart's elements as the keys ask for them (titles, legend texts, gantt labels), then the
// checks, the axis ranges and text counts, the two scales (or the gantt axis line), the plotting
// element "curves" and the legend boxes and markers. Every element is made through elem_new.
#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/elem_names.h"
#include "engine/core/element.h"
#include "engine/core/scale_steps.h"
#include "engine/types/graf.h"
#include "engine/types/graf_config.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace kelvo {

namespace {

// Text anchors: bottom left, bottom centre, centre, top centre.
constexpr int ANCHOR_BOTTOM_LEFT = 11;
constexpr int ANCHOR_BOTTOM_CENTRE = 12;
constexpr int ANCHOR_CENTRE = 22;
constexpr int ANCHOR_TOP_CENTRE = 32;
// The largest x span a curves element holds.
constexpr double SPAN_MAX = 32767.0;

// Stays a double, so a span far beyond the integer range can still be compared with SPAN_MAX.
double whole(double v) {
    return std::trunc(v);
}
// |trunc(v + 0.999)|, the chart's rounding up of counts.
double up(double v) {
    // up(1.2) is trunc(2.199) = 2, while up(1.0) stays 1.
    return std::fabs(std::trunc(v + 0.999));
}

// The attribute record of a working text and a look.
kv_attribs record_of(const kv_graf_text& t, const kv_graf_look& look) {
    kv_attribs r{};
    // The defaults come first because they would overwrite the bytes set below; attributes not
    // listed here keep them.
    attribs_set_defaults(&r, nullptr, nullptr, nullptr);
    r.bytes[KV_MARKER_TYPE] = look.marker_type;
    r.bytes[KV_MARKER_COLOR] = look.marker_color;
    r.bytes[KV_LINE_TYPE] = look.line_type;
    r.bytes[KV_LINE_WIDTH] = look.line_width;
    r.bytes[KV_LINE_COLOR] = look.line_color;
    r.bytes[KV_FILL_STYLE] = look.fill_style;
    r.bytes[KV_FILL_INDEX] = look.fill_index;
    r.bytes[KV_FILL_COLOR] = look.fill_color;
    r.bytes[KV_FILL_SHAPE] = look.fill_shape;
    r.bytes[KV_FILL_DEPTH] = look.fill_depth;
    r.bytes[KV_TEXT_FONT] = t.font;
    r.bytes[KV_TEXT_SIZE] = t.size;
    r.bytes[KV_TEXT_COLOR] = t.color;
    r.bytes[KV_TEXT_TYPE] = t.type;
    r.bytes[KV_TEXT_WIDTH] = t.width;
    r.bytes[KV_TEXT_LFEED] = t.line_feed;
    r.bytes[KV_TEXT_BGCOL] = 0;
    r.bytes[KV_TEXT_SHAPE] = 0;
    r.bytes[KV_TEXT_SLANT] = 0;
    r.bytes[KV_TEXT_OFFSX] = 0;
    r.bytes[KV_TEXT_OFFSY] = 0;
    return r;
}

// The generated list in the making: elements pushed to its front.
class chart_builder : public kv_graf_builder {
public:
    // Keeps references to g and a, so both must outlive the builder. y grows upwards here: top_ is
    // the larger value, and heights are subtracted from it.
    chart_builder(const kv_graf_prim& g, const kv_graf_attr& a) : g_(g), a_(a) {
        left_ = g.top_left.x;
        top_ = g.top_left.y;
        right_ = g.bottom_right.x;
        bottom_ = g.bottom_right.y;
        cx_ = (left_ + right_) * 0.5;
        cy_ = (top_ + bottom_) * 0.5;
    }
    // Elements not handed over by take are still owned here, so a refused configuration frees what
    // parsing had made. Copying is deleted because two builders would free the same list.
    ~chart_builder() override { elem_list_free(list_); }
    chart_builder(const chart_builder&) = delete;
    chart_builder& operator=(const chart_builder&) = delete;

    void title(const kv_graf_config& c, kv_graf_title which, std::string_view text) override {
        switch (which) {
        case kv_graf_title::header:
            add_text(c, "header", {cx_, top_}, 0.0, ANCHOR_TOP_CENTRE, text);
            break;
        case kv_graf_title::subheader:
            add_text(c, "subheader", {cx_, top_ - 1.5 * c.header_height}, 0.0, ANCHOR_TOP_CENTRE,
                     text);
            break;
        case kv_graf_title::x_axis:
            add_text(c, "x_axis", {cx_, bottom_}, 0.0, ANCHOR_BOTTOM_CENTRE, text);
            break;
        case kv_graf_title::y_axis:
            add_text(c, "y_axis", {left_, cy_}, KV_PI_2, ANCHOR_TOP_CENTRE, text);
            break;
        case kv_graf_title::z_axis:
            add_text(c, "z_axis", {left_, cy_}, KV_PI_2, ANCHOR_BOTTOM_LEFT, text);
            break;
        }
    }

    void plot_area(const kv_graf_config& c) override {
        // A label character counts as half a label height wide: with label width 5 and height 2
        // the plot starts (5 + 4) * 2 * 0.5 = 9 to the right of the y title's strip. The heights
        // are the ones in effect at this call.
        x0_ = left_ + c.y_title_height + (c.y_label_width + 4) * c.y_label_height * 0.5;
        y0_ = bottom_ + c.x_title_height + 4.0 * c.x_label_height;
        t_ = top_ - c.header_height - 2.0 * c.subheader_height;
        r_ = right_ - 5.0 * c.h;
        hl_ = c.h;
        // With a plot 100 wide, an x span of 5 and 2 curves, w is 100 / 5.866 * 2 = 34.1, which
        // gives a 3D depth of dx_ = 14.8 and dy_ = 8.5. The ranges are not checked until finish,
        // hence the guard against 0 and the absolute values.
        const double denominator = (c.max_x - c.min_x) + 0.433 * c.curves;
        const double w = denominator != 0.0 ? (r_ - x0_) / denominator * c.curves : 0.0;
        dx_ = std::fabs(0.433 * w);
        dy_ = std::fabs(0.25 * w);
        // finish refuses the chart unless this is set, since its axes, curves and legend are
        // placed by the values above.
        area_ = true;
    }

    void legend(const kv_graf_config& c, int curve, std::string_view text) override {
        // Entries stack upwards beside the plot, three hl_ apart. r_, y0_ and hl_ are 0 until
        // plot_area has run, so that call must come first.
        add_text(c, nullptr, {r_ + 2.0 * hl_, y0_ + 3.0 * hl_ * curve}, 0.0, ANCHOR_BOTTOM_LEFT,
                 text);
    }

    void gantt_label(const kv_graf_config& c, int row, std::string_view text) override {
        // Both end rows count, hence the + 1, and the + 0.5 below aims at the middle of a row. Row
        // min_val is at the top: with t_ 100, y0_ 0 and rows 1 to 4, a row is 25 high and row 1 is
        // centred at 87.5.
        const double row_height = (t_ - y0_) / (c.max_val - c.min_val + 1.0);
        add_text(c, nullptr,
                 {x0_ - c.y_label_width * c.h * 0.25, t_ - (row - c.min_val + 0.5) * row_height},
                 0.0, ANCHOR_CENTRE, text);
    }

    void drop() override {
        elem_list_free(list_);
        // Without this the destructor or take would use the freed list.
        list_ = nullptr;
    }

    // After the file: the checks, the axes, the plotting element and the legend. 1 with the
    // list complete, 0 when the configuration is refused.
    int finish(kv_graf_config& c);

    kv_list take() {
        // Elements were pushed to the front, so the reversal restores the order in which they were
        // made. Clearing list_ passes ownership to the caller; the destructor would otherwise free
        // elements that the chart now holds.
        kv_list out = list_reverse(list_);
        list_ = nullptr;
        return out;
    }

private:
    // Pushes a made element, named when a name is given; an element that cannot be made is
    // left out.
    kv_element* push(int type, std::uint16_t first, std::uint16_t second, const void* data,
                     const void* data2, const kv_attribs& record, const char* name) {
        kv_element* e = nullptr;
        if (elem_new(&e, type, 0, 0, 0, first, second, data, data2, &record) == 0 || e == nullptr)
            return nullptr;
        if (name != nullptr)
            elem_set_name(e, name, static_cast<int>(std::strlen(name)), 1);
        list_ = list_push(list_, reinterpret_cast<std::uintptr_t>(e));
        return e;
    }

    void add_text(const kv_graf_config& c, const char* name, kv_point at, double angle, int anchor,
                  std::string_view text) {
        const double v[5] = {at.x, at.y, angle, static_cast<double>(c.size_factor),
                             static_cast<double>(anchor)};
        const kv_attribs r = record_of(c.text, a_.look);
        // The length goes along because the characters of a string_view need not end in a null.
        push(KV_TEXT, 3, static_cast<std::uint16_t>(text.size()), v, text.data(), r, name);
    }

    bool heights_ok(const kv_graf_config& c) const {
        for (double h : {c.h, c.header_height, c.subheader_height, c.x_title_height,
                         c.y_title_height, c.x_label_height, c.y_label_height, c.legend_height}) {
            // scales divides by the label heights, so zero must not get through; the second test
            // is for infinity, which passes the first.
            if (!(h > 0.0) || !std::isfinite(h))
                return false;
        }
        return c.size_factor > 0.0F;
    }

    void scales(kv_graf_config& c, bool gantt, double span, double step);
    void plotting(const kv_graf_config& c, bool gantt, bool xy, double span);
    void legend_boxes(const kv_graf_config& c, bool gantt);

    const kv_graf_prim& g_;
    const kv_graf_attr& a_;
    kv_list list_ = nullptr;
    double left_ = 0.0;
    double top_ = 0.0;
    double right_ = 0.0;
    double bottom_ = 0.0;
    double cx_ = 0.0;
    double cy_ = 0.0;
    // The plot area and legend, as no_curves computed them.
    bool area_ = false;
    // x0_ and y0_ are the lower left corner of the plot, r_ and t_ its right and top edges. hl_
    // keeps the c.h that plot_area saw, so that legend texts and boxes share one spacing.
    double x0_ = 0.0;
    double y0_ = 0.0;
    double t_ = 0.0;
    double r_ = 0.0;
    double hl_ = 0.0;
    double dx_ = 0.0;
    double dy_ = 0.0;
    // Axis layout.
    double x_step_ = 0.0;
    std::int32_t x_ticks_ = 0;
    std::int32_t x_digits_ = 0;
    std::int32_t x_decimals_ = 0;
    double y_step_ = 0.0;
    std::int32_t y_ticks_ = 0;
    std::int32_t y_decimals_ = 0;
    // step_ is how many units are thinned into one value, per_ how many values are left. The pairs
    // below hold the number of texts along x and the distance between them.
    double step_ = 1.0;
    double per_ = 1.0;
    double x_label_count_ = 0.0;
    double per_x_label_ = 0.0;
    double value_text_count_ = 0.0;
    double per_value_text_ = 0.0;
};

// The order of the calls matters: scales sets the text counts and may widen the label width that
// plotting copies, and legend_boxes looks up the element that plotting pushed. A refusal returns
// before any axis or curve is made; the texts made during parsing stay in list_ for the
// destructor.
int chart_builder::finish(kv_graf_config& c) {
    const bool gantt = (c.kind & KV_GRAF_GANTT) != 0;
    const bool xy = (c.kind & KV_GRAF_XY) != 0;
    const bool bars_3d = (c.kind & KV_GRAF_BARS) != 0 && c.planes_3d && c.curves >= 2;
    const double span = c.max_x - c.min_x;
    // Guards: a span that fits a curves element, positive heights, a value range.
    if (!area_ || !heights_ok(c) || !std::isfinite(span) ||
        (!xy && (whole(span) < 1.0 || whole(span) > SPAN_MAX)) ||
        (!gantt && !(c.max_val > c.min_val)) || !std::isfinite(c.min_val) ||
        !std::isfinite(c.max_val))
        return 0;
    if (bars_3d) {
        // Room for the depth is taken off the right and top edges before the size check. r_ is put
        // back ahead of legend_boxes, since legend placed its texts by the full width; t_ stays
        // reduced because the legend does not use it.
        r_ -= dx_;
        t_ -= dy_;
    }
    // Past this check the plot is at least one label height wide and high, so the width that
    // scales divides up is positive.
    if (x0_ + c.x_label_height > r_ || y0_ + c.y_label_height > t_)
        return 0;
    // Label thinning along x: at most 256 values a curve.
    if (xy) {
        // 600 points give a step of up(2.34) = 3 and leave up(600 / 3) = 200 values.
        step_ = up(c.points / 256.0);
        per_ = up(c.points / step_);
    } else {
        // The span was limited to SPAN_MAX above, so it fits the 16-bit count.
        if (c.points > whole(span))
            c.points = static_cast<std::int16_t>(whole(span));
        step_ = up(span / 256.0);
        per_ = up(span / step_);
    }
    // A pie skips scales and so gets no axes; its text counts are simply those of the thinned
    // values.
    if (c.kind == KV_GRAF_PIE) {
        x_label_count_ = value_text_count_ = per_;
        per_x_label_ = per_value_text_ = step_;
    } else {
        scales(c, gantt, span, step_);
    }
    plotting(c, gantt, xy, span);
    if (bars_3d)
        r_ += dx_;
    legend_boxes(c, gantt);
    return 1;
}

void chart_builder::scales(kv_graf_config& c, bool gantt, double span, double step) {
    const bool xy = (c.kind & KV_GRAF_XY) != 0;
    double min_x = c.min_x;
    double max_x = c.max_x;
    if (gantt || xy) {
        scale_params_calc(c.x_type, c.min_x, c.max_x, min_x, max_x, x_step_, x_ticks_);
        scale_format_calc(c.x_type, min_x, max_x, x_step_, x_digits_, x_decimals_);
    } else {
        x_ticks_ = static_cast<std::int32_t>(std::min(step, 5.0));
        x_step_ = step;
    }
    double min_val = c.min_val;
    double max_val = c.max_val;
    std::int32_t y_digits = 0;
    if (!gantt) {
        // The calculation works on local copies of the range, so c keeps the configured limits,
        // which plotting uses for its window and which place the x axis below.
        scale_params_calc(c.y_type, c.min_val, c.max_val, min_val, max_val, y_step_, y_ticks_);
        scale_format_calc(c.y_type, min_val, max_val, y_step_, y_digits, y_decimals_);
        // Must come before the spacing below, which depends on the label width; plotting later
        // reads the widened value from c as well.
        if (c.y_label_width < y_digits)
            c.y_label_width = static_cast<std::int16_t>(std::min(y_digits, 32767));
        const double w = r_ - x0_;
        // a is how many value texts fit side by side, with one character of gap. For w 100, label
        // width 5 and height 4 a text takes 12, so a is whole(8.33 + 0.999) = 9. A span of 20 then
        // gives b = up(2.22) = 3 and, with step 1, up(20 / 3) = 7 texts.
        const double a =
            std::max(1.0, whole(w / ((c.y_label_width + 1) * c.y_label_height * 0.5) + 0.999));
        const double b = up(span / a);
        // Rounded up to a multiple of step, so that the texts keep to the thinned values; the x
        // label distance below is not tied to step.
        per_value_text_ = std::max(1.0, whole(b / step + 0.999) * step);
        value_text_count_ = up(span / per_value_text_);
        const double d =
            std::max(1.0, whole(w / ((c.x_label_width + 1) * c.x_label_height * 0.5) + 0.999));
        per_x_label_ = std::max(1.0, up(span / d));
        x_label_count_ = up(span / per_x_label_);
    }
    const kv_graf_look& look = a_.look;
    if (!gantt) {
        kv_attribs r = record_of(c.y_label_text, look);
        r.bytes[KV_GRID_COLOR] = look.line_color;
        const kv_point q[10] = {
            {x0_, y0_},
            {x0_, t_},
            {r_ - x0_, 0.0},
            {0.0, 0.0},
            {0.0, 0.0},
            {1.0, c.grid_y ? 1.0 : 0.0},
            {static_cast<double>(y_ticks_), static_cast<double>(c.y_label_width)},
            {static_cast<double>(y_decimals_), static_cast<double>(c.size_factor)},
            {max_val, min_val},
            {y_step_, c.axis_val}};
        push(KV_SCALE, static_cast<std::uint16_t>(c.y_type),
             static_cast<std::uint16_t>(c.y_units.size()), q, c.y_units.c_str(), r, "skale_y");
    } else {
        // A gantt chart has no value scale, as its rows are named by gantt_label, so a plain line
        // marks the left edge.
        const kv_attribs r = record_of(c.y_label_text, look);
        const kv_point ends[2] = {{x0_, t_}, {x0_, y0_}};
        push(KV_LINE, 2, 0, ends, nullptr, r, nullptr);
    }
    double y_axis = y0_;
    // Moves the x axis to the height of axis_val: for values -50 to 150, axis_val 0, y0_ 10 and t_
    // 90 it lies at 10 + 50 / 200 * 80 = 30. Gantt charts stay out because finish lets them have
    // equal limits, which would divide by 0.
    if (!gantt && c.axis_val != c.min_val)
        y_axis = y0_ + (c.axis_val - c.min_val) / (c.max_val - c.min_val) * (t_ - y0_);
    kv_attribs r = record_of(c.x_label_text, look);
    r.bytes[KV_GRID_COLOR] = look.line_color;
    const bool digits = gantt || xy;
    const kv_point q[10] = {
        {x0_, y_axis},
        {r_, y_axis},
        {0.0, t_ - y0_},
        {0.0, 0.0},
        {0.0, 0.0},
        {0.0, c.grid_x ? 1.0 : 0.0},
        {static_cast<double>(x_ticks_), digits ? static_cast<double>(x_digits_) : 0.0},
        {digits ? static_cast<double>(x_decimals_) : 0.0, static_cast<double>(c.size_factor)},
        {c.max_x, c.min_x},
        {x_step_, 0.0}};
    push(KV_SCALE, static_cast<std::uint16_t>(c.x_type),
         static_cast<std::uint16_t>(c.x_units.size()), q, c.x_units.c_str(), r, "skale_x");
}

void chart_builder::plotting(const kv_graf_config& c, bool gantt, bool xy, double span) {
    const std::string file = std::string(counted_text_view(g_.name)) + ".dat";
    kv_attribs r = record_of(c.text, a_.look);
    const auto name_length = static_cast<std::uint16_t>(std::min<std::size_t>(file.size(), 32767));
    if (gantt) {
        attribs_curves_n_set(&r, c.curves);
        attribs_curves_index_set(&r, 0);
        // The first four values are the plot's corners and the last four the matching chart
        // limits. min_val is paired with t_, so the first row is at the top, as in gantt_label;
        // the window of the other kinds pairs max_val with t_.
        const double v[12] = {x0_,
                              t_,
                              r_,
                              y0_,
                              static_cast<double>(c.size_factor),
                              static_cast<double>(c.points),
                              1.0,
                              0.0,
                              c.min_x,
                              c.min_val,
                              c.max_x,
                              c.max_val};
        push(KV_DIAGRAM, static_cast<std::uint16_t>(c.curves), name_length, v, file.c_str(), r,
             "curves");
        return;
    }
    // Item 0 describes the x axis and items 1 to c.curves the curves, which is why legend_boxes
    // uses index k here but k - 1 for gantt charts.
    const int items = c.curves + 1;
    attribs_curves_n_set(&r, items);
    attribs_curves_index_set(&r, 0);
    // Ten common values, then twelve per item: 3 curves make 4 items and 58 values, and curve 2
    // starts at 10 + 12 * 2 = 34.
    std::vector<double> v(static_cast<std::size_t>(10 + 12 * items), 0.0);
    v[0] = x0_;
    v[1] = t_;
    v[2] = r_;
    v[3] = y0_;
    v[4] = c.size_factor;
    v[5] = c.planes_3d ? 1.0 : 0.0;
    const double points = c.points;
    if (xy) {
        v[6] = points;
        v[7] = points;
        v[8] = 0.0;
        v[9] = points;
    } else {
        v[6] = span;
        v[7] = points;
        v[8] = c.min_x;
        v[9] = points + c.min_x;
    }
    auto window = [&](double* item) {
        item[8] = c.min_x;
        item[9] = c.max_val;
        item[10] = c.max_x;
        item[11] = c.min_val;
    };
    double* x_item = v.data() + 10;
    if (xy) {
        const double fixed[8] = {128, 0, 0, 0, 0, 0, 1, 0};
        std::copy(fixed, fixed + 8, x_item);
    } else {
        const double fixed[8] = {128,
                                 x_label_count_,
                                 static_cast<double>(c.x_label_width),
                                 0,
                                 x_label_count_,
                                 0,
                                 per_x_label_,
                                 0};
        std::copy(fixed, fixed + 8, x_item);
    }
    window(x_item);
    const bool texts = c.value_texts;
    for (int k = 1; k < items; ++k) {
        double* item = v.data() + 10 + 12 * k;
        // With value texts off, their count, width and distance are all 0, while the thinning in
        // per_ and step_ is still passed on.
        const double fixed[8] = {static_cast<double>(c.kind),
                                 texts ? value_text_count_ : 0.0,
                                 texts ? static_cast<double>(c.y_label_width) : 0.0,
                                 per_,
                                 texts ? value_text_count_ : 0.0,
                                 points,
                                 texts ? per_value_text_ : 0.0,
                                 step_};
        std::copy(fixed, fixed + 8, item);
        window(item);
    }
    push(KV_CURVES, static_cast<std::uint16_t>(items), name_length, v.data(), file.c_str(), r,
         "curves");
}

void chart_builder::legend_boxes(const kv_graf_config& c, bool gantt) {
    // Null when the plotting element could not be made; the boxes and markers are then still
    // added.
    kv_element* curves = elem_list_find_path_name(list_, "curves");
    const bool markers = (c.kind & (KV_GRAF_POINTS | KV_GRAF_LINES | KV_GRAF_XY)) != 0;
    for (int k = c.curves; k >= 1; --k) {
        const kv_graf_curve& curve = c.curve[static_cast<std::size_t>(k)];
        kv_attribs r = record_of(curve.text, curve.look);
        // r points into this buffer, so r must not be used beyond this pass of the loop. At most 7
        // characters are copied, which leaves the last byte as the terminating null.
        char unit[8]{};
        r.curves_unit = unit;
        attribs_curves_unit_set(&r, curve.unit.data(),
                                static_cast<int>(std::min<std::size_t>(curve.unit.size(), 7)));
        attribs_curves_index_set(&r, gantt ? k - 1 : k);
        // Done before the test for an empty legend, because a curve without a legend text still
        // needs its own attributes.
        if (curves != nullptr)
            elem_attr_set(curves, &r);
        if (c.legend[static_cast<std::size_t>(k)].empty())
            continue;
        // Puts the box just under the anchor of its text: for curve 1 and hl_ 2 the text is at y0_
        // + 6 and the top of the box at y0_ + 5.4.
        const double y = y0_ + (k - 0.1) * 3.0 * hl_;
        // A copy, so that clearing the fill shape affects the box alone and not the curve or its
        // marker.
        kv_graf_look box_look = curve.look;
        box_look.fill_shape = 0;
        const kv_attribs box_record = record_of(curve.text, box_look);
        const kv_point corners[2] = {{r_ + 2.0 * hl_, y}, {r_ + 5.0 * hl_, y - hl_}};
        push(KV_RECTANGLE, 2, 0, corners, nullptr, box_record, nullptr);
        if (markers) {
            const kv_point at{r_ + 0.5 * hl_, y};
            push(KV_POINT, 1, 0, &at, nullptr, r, nullptr);
        }
    }
}

} // namespace

int graf_config_read(kv_graf_prim& g, const kv_graf_attr& a) {
    if (g.name.length < 1)
        return 1;
    const std::string name = std::string(counted_text_view(g.name)) + ".cfg";
    auto file = chart_file_open(name, KV_GRAF_WHERE);
    if (!file)
        return 1;
    // The old elements go only once the file is open, so a missing file leaves the chart as it
    // was. The pointer is cleared because a refusal below returns without setting it again.
    elem_list_free(g.generated);
    g.generated = nullptr;
    // These resets must precede graf_values, which takes the starting values from g; otherwise
    // keys absent from the file would keep what an earlier read had left.
    g.kind = KV_GRAF_POINTS_LINES;
    g.x_type = g.y_type = 0;
    g.min_x = 0.0;
    g.max_x = 5.0;
    g.x_label_width = g.y_label_width = 5;
    kv_graf_config c;
    graf_config_reset(c, graf_values(g, a));
    chart_builder builder(g, a);
    const int read = graf_config_parse(*file, c, builder);
    // Copied back even when the file is refused. finish runs after this, so its own changes to c
    // show up only in the generated elements.
    g.kind = static_cast<std::uint8_t>(c.kind);
    g.x_type = static_cast<std::uint8_t>(c.x_type);
    g.y_type = static_cast<std::uint8_t>(c.y_type);
    g.curves = c.curves;
    g.points = c.points;
    g.x_label_width = c.x_label_width;
    g.y_label_width = c.y_label_width;
    g.min_x = c.min_x;
    g.max_x = c.max_x;
    g.min_val = c.min_val;
    g.max_val = c.max_val;
    // finish runs only after a successful parse. On either failure the builder's destructor frees
    // the elements made so far.
    if (read == 0 || builder.finish(c) == 0)
        return 0;
    g.generated = builder.take();
    return 1;
}

} // namespace kelvo
