// KV_DIAGRAM's data: the gantt and trend file readers, the plane rebuilds from files or from
// values handed in by the host, the data workers and the trend append with scrolling.
//
// Gantt file: lines of at most 256 characters, five tokens each: row, start time, end time,
// colour index (1-based attribute entry) and a quoted label. Trend file: lines of two or three
// numbers: x, y and a marker value. Plane 0 reads the diagram's name, plane j the name with its
// last character replaced by '1' + j.
#include "engine/core/attribs.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/error_report.h"
#include "engine/core/geo_intersect.h"
#include "engine/core/text_helpers.h"
#include "engine/core/tokens.h"
#include "engine/types/diagram.h"
#include "engine/types/elem_diagram.h"
#include "engine/types/graf_config.h"
#include "engine/types/superline.h"
#include "platform/base/numeric.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

namespace kelvo {

namespace {

// Turns gantt and trend data into the elements of a diagram's plane frames, and reads a trend back
// out of them. Files and host arrays are both brought to plain bars or points first and then pass
// through the same two rebuild functions. Curve points are stored in world coordinates, so an
// exchange in data coordinates goes through the frame's mapping, and a scroll has to move the data
// window and the stored points together. An append extends a curve that is already in the plane;
// it does not make one.
constexpr std::size_t DATA_NAME_MAX = 254;
// Planes 1 to 8 end their file names in '2' to '9'. Plane 9 would give ':', so reading from files
// stops after nine planes.
constexpr int FILE_PLANES = 9;

// The line's tokens, at most `most`, each at most 80 bytes.
int line_tokens(std::string_view line, std::string* out, int most) {
    // Slots of out past the returned count keep what an earlier line left there, so a caller that
    // reuses its array must go by the count.
    int n = 0;
    char buf[81];
    while (n < most) {
        bool end = false;
        const std::size_t length = tok_read_mem(line, buf, 80, end);
        if (end)
            break;
        out[n++].assign(buf, length);
    }
    return n;
}

// Reads the next line; false at the end. A line over the longest line is marked.
bool next_line(platform::TextFile& in, std::string& line, bool& too_long) {
    if (!in.read_line(line))
        return false;
    // The limit is inclusive: 256 characters pass, 257 are marked. The whole line has been read by
    // then, so skipping it leaves the file at the start of the next one.
    too_long = line.size() > KV_DIAGRAM_LINE_MAX;
    return true;
}

// Takes the sign off before truncating, so "-3.7" gives row 3, and a value such as 3000000000
// stops at the largest 32-bit integer instead of overflowing.
std::int32_t saturated_row(std::string_view token) {
    const double v = std::fabs(str_to_double(token));
    return platform::trunc_sat<std::int32_t>(v);
}

} // namespace

// Appends to out without clearing it. A bad line sets the error flag and reading goes on, so the
// good bars around it are still delivered.
bool diagram_gantt_read(platform::TextFile& in, std::vector<kv_gantt_bar>& out) {
    bool error = false;
    std::string line;
    bool too_long = false;
    std::string tokens[5];
    while (next_line(in, line, too_long)) {
        if (too_long || line_tokens(line, tokens, 5) < 5) {
            error = true;
            continue;
        }
        kv_gantt_bar bar;
        bar.row = saturated_row(tokens[0]);
        // Times in a file are read as whole numbers, although the bar holds doubles; fractional
        // times can come in through diagram_update_data.
        bar.start = str_to_int(tokens[1]);
        bar.end = str_to_int(tokens[2]);
        bar.color = str_to_int(tokens[3]);
        // The token is moved out to save a copy. That is fine for the next round, because
        // line_tokens assigns the slot anew before it is read.
        bar.label = std::move(tokens[4]);
        out.push_back(std::move(bar));
    }
    return error;
}

bool diagram_trend_read(platform::TextFile& in, std::int32_t capacity,
                        std::vector<kv_trend_point>& out) {
    bool error = false;
    std::string line;
    bool too_long = false;
    std::string tokens[3];
    // The count is tested before a line is fetched, so a full vector ends the loop without reading
    // further, and a capacity of 0 reads nothing. Overlong lines add no point and so use up none
    // of the capacity.
    while (static_cast<std::int32_t>(out.size()) < capacity && next_line(in, line, too_long)) {
        if (too_long) {
            error = true;
            continue;
        }
        const int n = line_tokens(line, tokens, 3);
        if (n < 2)
            error = true;
        // Missing numbers are chosen by n, not by looking at the tokens, which may still hold the
        // previous line's text. A line with "7" alone becomes the point (7, 0) with marker 0 and
        // also raises the error flag.
        kv_trend_point point;
        point.x = n > 0 ? str_to_double(tokens[0]) : 0.0;
        point.y = n > 1 ? str_to_double(tokens[1]) : 0.0;
        point.marker = n > 2 ? str_to_double(tokens[2]) : 0.0;
        out.push_back(point);
    }
    return error;
}

std::string diagram_plane_file(std::string_view name, int plane) {
    std::string file(name);
    // Plane 0 uses the name as it stands, and an empty name has no last character to replace. From
    // "load1", plane 1 gets "load2".
    if (plane >= 1 && !file.empty())
        file.back() = static_cast<char>('1' + plane);
    return file;
}

namespace {

// ---- Attributes of the generated elements ------------------------------------------------------

// The attribute entry chosen by a 0-based index; null outside the entries.
const kv_diagram_entry* entry_of(const kv_diagram_attr& a, std::int64_t index) {
    // The index is 64 bits wide so that callers can subtract 1 from any 32-bit colour number
    // without overflow. Colour 0 or a negative one gives null, which means the default look.
    return index >= 0 && index < a.entries.count ? &a.entries.items[index] : nullptr;
}

// A gantt bar's attributes: the defaults, replaced by the entry when there is one.
kv_attribs bar_attribs(const kv_diagram_entry* e, double row_height) {
    kv_attribs r{};
    r.bytes[KV_LINE_TYPE] = 1;
    r.bytes[KV_LINE_COLOR] = 1;
    r.bytes[KV_FILL_STYLE] = 1;
    // The depth follows the row height, cut to a whole number and held within a byte: a row 20
    // high gives 8.
    r.bytes[KV_FILL_DEPTH] = platform::trunc_sat<std::uint8_t>(0.4 * row_height);
    r.bytes[KV_TEXT_FONT] = 1;
    r.bytes[KV_TEXT_TYPE] = 1;
    r.bytes[KV_TEXT_COLOR] = 1;
    r.bytes[KV_TEXT_SIZE] = 50;
    r.bytes[KV_TEXT_WIDTH] = 25;
    r.bytes[KV_TEXT_LFEED] = 15;
    if (e == nullptr)
        return r;
    // The entry's look; the fill depth stays that of the row.
    const std::uint8_t depth = r.bytes[KV_FILL_DEPTH];
    // The entry may overwrite the depth too, so the value computed from the row is saved before
    // this call and put back after it.
    diagram_entry_attribs(*e, r);
    r.bytes[KV_FILL_DEPTH] = depth;
    return r;
}

// A trend curve's attributes: entry j, or line type 1, colours 1 and text 5.0.
kv_attribs curve_attribs(const kv_diagram_entry* e) {
    kv_attribs r{};
    // The defaults are set just for a missing entry. With an entry, the record starts from zeros
    // and these values do not show through, unlike in bar_attribs.
    if (e == nullptr) {
        r.bytes[KV_LINE_TYPE] = 1;
        r.bytes[KV_LINE_COLOR] = 1;
        r.bytes[KV_MARKER_COLOR] = 1;
        r.bytes[KV_FILL_COLOR] = 1;
        r.bytes[KV_TEXT_COLOR] = 1;
        r.bytes[KV_TEXT_SIZE] = 50;
        return r;
    }
    diagram_entry_attribs(*e, r);
    return r;
}

kv_element* element_of(kv_list node) {
    return reinterpret_cast<kv_element*>(list_value(node));
}

// Replaces the contents of a plane frame; the old contents are freed.
void plane_contents_set(kv_element* frame, kv_list contents) {
    // The old list must be fetched before the new one is set and freed after it, so that the frame
    // does not point at freed elements in between.
    kv_list old = nullptr;
    elem_get_sublist(frame, &old, 0, 0);
    elem_set_sublist(frame, contents);
    elem_list_free(old);
}

// ---- Gantt -------------------------------------------------------------------------------------

struct placed_bar {
    std::int32_t row_index;
    double left;
    std::size_t order;
    kv_element* container;
};

// One bar: a container of the rectangle (clipped to the box in x) and, when it fits inside the
// bar, the label; null when the bar lies outside the box or memory is short (*failed).
kv_element* bar_make(const kv_diagram_prim& d, const kv_attribs& at, double x0, double x1,
                     double centre, double b, std::string_view label, kv_view* view, bool& failed) {
    const double left = std::max(x0, d.box.xmin);
    const double right = std::min(x1, d.box.xmax);
    // Written as a negated comparison so that NaN edges are refused as well as bars of no length,
    // reversed bars and bars wholly outside the box. This is not a failure: failed stays as it
    // was.
    if (!(right > left))
        return nullptr;
    kv_element* container = nullptr;
    kv_element* rect = nullptr;
    const kv_point corners[2] = {{left, centre + b / 2}, {right, centre - b / 2}};
    if (elem_new(&container, KV_SYMBOL, 0, 0, 0, 0, 0, nullptr, nullptr, &at) == 0 ||
        elem_new(&rect, KV_RECTANGLE, 0, 0, 0, 2, 0, corners, nullptr, &at) == 0) {
        // The caller frees the bars it has already collected; this one is not among them yet, so
        // its container has to go here.
        elem_free(container);
        failed = true;
        return nullptr;
    }
    kv_list contents = list_push(nullptr, reinterpret_cast<std::uintptr_t>(rect));
    // Text size is in tenths: 50 with a size factor of 1 gives a height of 5. Half of it is added
    // to the centre line below to set the label's y.
    const double h = at.bytes[KV_TEXT_SIZE] * 0.1 * d.size_factor;
    const double values[5] = {(left + right) * 0.5, centre + h * 0.5, 0.0, d.size_factor, 32.0};
    kv_element* text = nullptr;
    // A label that is empty, too long or cannot be created is left out and the bar is kept, so a
    // text element that fails does not count as a failed rebuild.
    if (!label.empty() && label.size() <= KV_TEXT_LENGTH_MAX &&
        elem_new(&text, KV_TEXT, 0, 0, 0, 0, static_cast<std::uint16_t>(label.size()), values,
                 label.data(), &at) != 0) {
        // The label has to fit in height as well as width, measured against the clipped bar. One
        // that sticks out is dropped whole, not shortened, so a bar cut by the box edge can lose
        // its label.
        kv_rect box{};
        elem_bounds(text, view, &box);
        const kv_rect bar{left, centre - b / 2, right, centre + b / 2};
        if (box.xmin >= bar.xmin && box.xmax <= bar.xmax && box.ymin >= bar.ymin &&
            box.ymax <= bar.ymax)
            contents =
                list_append(contents, list_push(nullptr, reinterpret_cast<std::uintptr_t>(text)));
        else
            elem_free(text);
    }
    elem_set_sublist(container, contents);
    return container;
}

} // namespace

bool diagram_gantt_rebuild(kv_diagram_prim& d, const kv_diagram_attr& a, int plane,
                           const std::vector<kv_gantt_bar>& bars, kv_view* view) {
    kv_element* frame = diagram_plane(d, plane);
    // A plane that does not exist counts as success, since there is nothing to rebuild.
    if (frame == nullptr)
        return true;
    // Both end rows count, so rows 1 to 5 make five. The conversion to double comes before the
    // arithmetic.
    const double rows = static_cast<double>(d.last_row) - d.first_row + 1.0;
    const double rh = (d.box.ymax - d.box.ymin) / rows;
    const int p = std::max<int>(d.planes, 1);
    // Every plane's bars together fill 80 % of the row: one bar 0.8 rh, else p bars of 0.7 rh / p
    // with gaps of 0.1 rh / (p - 1).
    const double b = p == 1 ? 0.8 * rh : 0.7 * rh / p;
    // With rows 20 high and two planes, b is 7 and the gap 2, so 7 + 2 + 7 fills 16 of the 20. One
    // plane has no gap, which also avoids dividing by p - 1 = 0.
    const double gap = p == 1 ? 0.0 : 0.1 * rh / (p - 1);
    const double xs = (d.box.xmax - d.box.xmin) / (static_cast<double>(d.end_time) - d.start_time);
    std::vector<placed_bar> placed;
    // Room for all bars is taken before any element exists, so adding to the vector later cannot
    // run out of memory and leave elements without an owner.
    placed.reserve(bars.size());
    bool failed = false;
    for (std::size_t k = 0; k < bars.size() && !failed; ++k) {
        const kv_gantt_bar& bar = bars[k];
        if (bar.row < d.first_row || bar.row > d.last_row)
            continue;
        const std::int32_t i = bar.row - d.first_row;
        // The first row is at the top and the bars start a tenth of a row below its upper edge.
        // With rh 20, b 7 and gap 2, plane 0 of the first row is centred at ymax - 5.5 and plane 1
        // at ymax - 14.5, which leaves 2 free below.
        const double centre = d.box.ymax - ((i + 0.1) * rh + b / 2) - plane * (gap + b);
        // Maps time linearly onto the box: in a box from 0 to 100 with times 10 to 20, a start of
        // 15 lands at 50. Clipping is left to bar_make.
        const double x0 = d.box.xmin + (bar.start - d.start_time) * xs;
        const double x1 = d.box.xmin + (bar.end - d.start_time) * xs;
        const kv_attribs at = bar_attribs(entry_of(a, std::int64_t{bar.color} - 1), rh);
        kv_element* made = bar_make(d, at, x0, x1, centre, b, bar.label, view, failed);
        if (made != nullptr)
            placed.push_back({i, std::max(x0, d.box.xmin), k, made});
    }
    // The frame has not been touched yet, so freeing the new containers is enough to leave the
    // plane with its old bars.
    if (failed) {
        for (const placed_bar& pb : placed)
            elem_free(pb.container);
        error_report(KV_ERR_MEMORY, "gantt update", KV_DIAGRAM_WHERE);
        return false;
    }
    // Rows last first, each row's bars by left edge, equal edges in file order.
    std::sort(placed.begin(), placed.end(), [](const placed_bar& l, const placed_bar& r) {
        if (l.row_index != r.row_index)
            return l.row_index > r.row_index;
        if (l.left != r.left)
            return l.left < r.left;
        return l.order < r.order;
    });
    kv_list contents = nullptr;
    // Pushing puts a node at the front, so walking backwards gives a list in the sorted order.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        contents = list_push(contents, reinterpret_cast<std::uintptr_t>(it->container));
    plane_contents_set(frame, contents);
    return true;
}

namespace {

// The plane's curve: the first trend superline of its contents.
kv_element* plane_curve(kv_element* frame) {
    // The counts and the last point are asked for because superline_trend_state needs somewhere to
    // put them; here just its answer matters.
    kv_list contents = nullptr;
    elem_get_sublist(frame, &contents, 0, 0);
    for (kv_list n = contents; n != nullptr; n = list_next(n)) {
        std::int32_t count = 0;
        std::int32_t capacity = 0;
        kv_point last{};
        if (superline_trend_state(element_of(n), count, capacity, last))
            return element_of(n);
    }
    return nullptr;
}

// The plane frame's data-to-world mapping.
kv_matrix plane_to_world(const kv_element* frame) {
    // Starts as the identity, so the result is a usable mapping even if the measurement writes
    // nothing.
    kv_matrix m = KV_MATRIX_IDENTITY;
    kv_point unused{};
    elem_measure(frame, 6, &m, &unused);
    return m;
}

// The superline flags of the diagram's curves: join and markers; a curve needs at least one.
std::uint16_t curve_flags_of(const kv_diagram_prim& d) {
    // Keeps the two lowest bits. A value of 4 has neither and becomes 1; a value of 6 becomes 2.
    const int flags = d.curve_flags & 3;
    return static_cast<std::uint16_t>(flags == 0 ? 1 : flags);
}

} // namespace

bool diagram_trend_rebuild(kv_diagram_prim& d, const kv_diagram_attr& a, int plane,
                           const std::vector<kv_trend_point>& points) {
    kv_element* frame = diagram_plane(d, plane);
    if (frame == nullptr)
        return true;
    // Points beyond the capacity are cut off at the end, so the earliest ones stay.
    const auto n = static_cast<std::int32_t>(std::min<std::size_t>(points.size(), d.capacity));
    const kv_matrix m = plane_to_world(frame);
    std::vector<kv_point> data;
    try {
        // The curve's layout is n points, one item whose x is the capacity, then n items whose x
        // is a marker value. For n = 3 that is 7 items: points at 0 to 2, the capacity at 3,
        // markers at 4 to 6. diagram_get_data and plane_scroll depend on the same layout.
        data.resize(static_cast<std::size_t>(2 * n + 1));
    } catch (const std::bad_alloc&) {
        error_report(KV_ERR_MEMORY, "trend update", KV_DIAGRAM_WHERE);
        return false;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // Points are converted to world coordinates here, with the mapping in force now. A later
        // change of the frame's window has to move them too, as plane_scroll does.
        data[i] = geo_point_transformed({points[i].x, points[i].y}, m);
        data[n + 1 + i] = {points[i].marker, 0.0};
    }
    data[n] = {static_cast<double>(d.capacity), 0.0};
    const std::uint16_t flags = curve_flags_of(d);
    const kv_attribs at = curve_attribs(entry_of(a, plane));
    kv_element* curve = plane_curve(frame);
    if (curve != nullptr) {
        // An existing curve is changed in place, which keeps its id, its mask and its position
        // among the plane's contents.
        if (elem_change(curve, elem_get_id(curve), elem_get_mask(curve),
                        static_cast<std::uint16_t>(n), flags, data.data(), nullptr) == 0) {
            error_report(KV_ERR_MEMORY, "trend update", KV_DIAGRAM_WHERE);
            return false;
        }
    } else {
        if (elem_new(&curve, KV_SUPERLINE, 0, 0, 0, static_cast<std::uint16_t>(n), flags,
                     data.data(), nullptr, &at) == 0) {
            error_report(KV_ERR_MEMORY, "trend update", KV_DIAGRAM_WHERE);
            return false;
        }
        // The new curve goes behind whatever the frame already holds. The old list lives on as the
        // front of the new one, so it must not be freed here.
        kv_list contents = nullptr;
        elem_get_sublist(frame, &contents, 0, 0);
        elem_set_sublist(
            frame,
            list_append(contents, list_push(nullptr, reinterpret_cast<std::uintptr_t>(curve))));
    }
    // elem_change is given no attributes, so an existing curve gets its current entry's look from
    // this call.
    elem_attr_set(curve, &at);
    return true;
}

void diagram_planes_from_files(kv_diagram_prim& d, const kv_diagram_attr& a, kv_view* view) {
    const std::string_view name = counted_text_view(d.name);
    if (name.empty())
        return;
    if (name.size() > DATA_NAME_MAX) {
        error_report(KV_ERR_STRING_LENGTH, "name of datafile", KV_DIAGRAM_WHERE);
        return;
    }
    const int planes = std::min<int>(d.planes, FILE_PLANES);
    for (int j = 0; j < planes; ++j) {
        if (diagram_plane(d, j) == nullptr)
            continue;
        const std::string file = diagram_plane_file(name, j);
        std::unique_ptr<platform::TextFile> in = chart_file_open(file, KV_DIAGRAM_WHERE);
        // A plane whose file cannot be opened keeps its contents, and the loop goes on to the next
        // plane.
        if (in == nullptr)
            continue;
        bool error = false;
        if (d.kind == KV_DIAGRAM_GANTT) {
            std::vector<kv_gantt_bar> bars;
            error = diagram_gantt_read(*in, bars);
            diagram_gantt_rebuild(d, a, j, bars, view);
        } else {
            std::vector<kv_trend_point> points;
            error = diagram_trend_read(*in, d.capacity, points);
            diagram_trend_rebuild(d, a, j, points);
        }
        // Reported after the rebuild, so the readable part of a faulty file is already in the
        // plane.
        if (error)
            error_report(KV_ERR_DATA_FILE, file, KV_DIAGRAM_WHERE);
    }
}

namespace {

kv_diagram_prim* prim(void* p) {
    return static_cast<kv_diagram_prim*>(p);
}

} // namespace

int diagram_update_data(void*, void* p, void* a, kv_view* view, int plane, int count,
                        const double* values, const char* const* labels) {
    kv_diagram_prim& d = *prim(p);
    const kv_diagram_attr& at = *static_cast<const kv_diagram_attr*>(a);
    kv_element* frame = diagram_plane(d, plane);
    // A count of 0 is allowed, even with null values: it empties a gantt plane and leaves a trend
    // curve without points.
    if (frame == nullptr || count < 0 || (count > 0 && values == nullptr))
        return 0;
    bool done = false;
    if (d.kind == KV_DIAGRAM_GANTT) {
        std::vector<kv_gantt_bar> bars(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // A bar takes four values: row, start, end and the 1-based colour. A trend point takes
            // three: x, y and marker. The array must hold count times as many.
            const double* v = values + 4 * i;
            bars[i].row = platform::trunc_sat<std::int32_t>(std::fabs(v[0]));
            bars[i].start = std::isfinite(v[1]) ? v[1] : 0.0;
            // A time that is not finite becomes 0, so it does not carry NaN or infinity into the
            // bar's position.
            bars[i].end = std::isfinite(v[2]) ? v[2] : 0.0;
            bars[i].color = platform::trunc_sat<std::int32_t>(v[3]);
            if (labels != nullptr && labels[i] != nullptr)
                bars[i].label = labels[i];
        }
        done = diagram_gantt_rebuild(d, at, plane, bars, view);
    } else {
        // Too many points from the host refuse the whole update before anything changes, whereas a
        // file's surplus is just not read.
        if (count > d.capacity) {
            error_report(KV_ERR_MEMORY, "trend with not enough points", KV_DIAGRAM_WHERE);
            return 0;
        }
        std::vector<kv_trend_point> points(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            points[i] = {values[3 * i], values[3 * i + 1], values[3 * i + 2]};
        done = diagram_trend_rebuild(d, at, plane, points);
    }
    // Redraws the frame when the rebuild succeeded; without a view the new data waits in the
    // element.
    if (done && view != nullptr)
        elem_update(frame, view);
    return 0;
}

int diagram_get_data(void*, void* p, int plane, int capacity, int* count, double* values, int) {
    const kv_diagram_prim& d = *prim(p);
    // Cleared first, so that every early return below reports no points, a gantt diagram included.
    if (count != nullptr)
        *count = 0;
    kv_element* frame = diagram_plane(d, plane);
    if (d.kind != KV_DIAGRAM_TREND || frame == nullptr || count == nullptr)
        return 0;
    kv_element* curve = plane_curve(frame);
    if (curve == nullptr)
        return 0;
    std::uint16_t n = 0;
    std::uint16_t flags = 0;
    // The first call fetches the number of points so that the buffer can be sized to 2n + 1; the
    // second fills it.
    elem_get(curve, nullptr, nullptr, nullptr, &n, &flags, nullptr, nullptr);
    std::vector<kv_point> data(2 * static_cast<std::size_t>(n) + 1);
    elem_get(curve, nullptr, nullptr, nullptr, &n, &flags, data.data(), nullptr);
    kv_matrix back{};
    // The stored points are in world coordinates, so the inverse of the frame's mapping gives back
    // data coordinates.
    geo_matrix_invert(plane_to_world(frame), back);
    const int copied = std::min<int>(n, std::max(capacity, 0));
    for (int i = 0; i < copied && values != nullptr; ++i) {
        const kv_point q = geo_point_transformed(data[i], back);
        // The caller's array needs three doubles for each point up to capacity. The marker is read
        // as 0 when the curve's marker flag, bit 2, is off.
        values[3 * i] = q.x;
        values[3 * i + 1] = q.y;
        values[3 * i + 2] = (flags & 2) != 0 ? data[n + 1 + i].x : 0.0;
    }
    *count = values != nullptr ? copied : 0;
    return 0;
}

namespace {

// Moves the plane's data window by (dx, dy) world units and its curve's points back by them,
// dropping the points that then lie beyond the opposite edge of the box.
void plane_scroll(const kv_diagram_prim& d, kv_element* frame, double dx, double dy) {
    kv_point corners[4];
    std::uint16_t four = 0;
    elem_get(frame, nullptr, nullptr, nullptr, &four, nullptr, corners, nullptr);
    // Points 2 and 3 of the frame hold its data window; points 0 and 1 stay, so the plane keeps
    // its place. With data 0 to 10 over a box 100 wide, a dx of 50 is a shift of 5 and the window
    // becomes 5 to 15.
    if (four == 4) {
        kv_matrix back{};
        geo_matrix_invert(plane_to_world(frame), back);
        // Transformed as a vector, so that the mapping's offset does not enter into a distance.
        // The inverse must be taken before the frame changes.
        const kv_vector shift = geo_vector_transformed({dx, dy}, back);
        for (int i = 2; i < 4; ++i)
            corners[i] = {corners[i].x + shift.dx, corners[i].y + shift.dy};
        elem_change(frame, elem_get_id(frame), elem_get_mask(frame), 4, 0, corners, nullptr);
    }
    kv_element* curve = plane_curve(frame);
    // The window has moved even when the plane has no curve, which keeps it in step with the other
    // planes.
    if (curve == nullptr)
        return;
    std::uint16_t n = 0;
    std::uint16_t flags = 0;
    elem_get(curve, nullptr, nullptr, nullptr, &n, &flags, nullptr, nullptr);
    std::vector<kv_point> data(2 * static_cast<std::size_t>(n) + 1);
    elem_get(curve, nullptr, nullptr, nullptr, &n, &flags, data.data(), nullptr);
    const double size = data[n].x;
    // Leaves a margin for rounding, 1e-7 for a box 100 wide, so that a point lying on the edge is
    // not dropped.
    const double eps = 1e-9 * std::max(d.box.xmax - d.box.xmin, d.box.ymax - d.box.ymin);
    std::int32_t kept = 0;
    std::vector<double> markers;
    markers.reserve(n);
    for (std::int32_t i = 0; i < n; ++i) {
        const kv_point q{data[i].x - dx, data[i].y - dy};
        // A point is tested just against the edge it moves towards; one outside any other edge is
        // kept.
        if ((dx > 0 && q.x < d.box.xmin - eps) || (dx < 0 && q.x > d.box.xmax + eps) ||
            (dy > 0 && q.y < d.box.ymin - eps) || (dy < 0 && q.y > d.box.ymax + eps))
            continue;
        // Packing in place is sound because kept is at most i, so no unread point is overwritten.
        // Markers are set aside, as their new positions depend on the final number kept.
        data[kept++] = q;
        markers.push_back(data[n + 1 + i].x);
    }
    // Rebuilds the layout for the shorter curve. If one of four points went, the points are at 0
    // to 2, the capacity at 3 and the markers at 4 to 6.
    data[kept] = {size, 0.0};
    for (std::int32_t i = 0; i < kept; ++i)
        data[kept + 1 + i] = {markers[i], 0.0};
    elem_change(curve, elem_get_id(curve), elem_get_mask(curve), static_cast<std::uint16_t>(kept),
                flags, data.data(), nullptr);
}

} // namespace

int diagram_draw_append(void*, void* p, kv_view* view, const kv_point& value, int plane,
                        int paint) {
    kv_diagram_prim& d = *prim(p);
    // The new y value arrives in value.x; value.y is not read, as the x position is worked out
    // below.
    if (d.kind != KV_DIAGRAM_TREND || plane < 0 || plane >= d.planes || !std::isfinite(value.x))
        return 0;
    kv_element* frame = diagram_plane(d, plane);
    kv_element* curve = frame != nullptr ? plane_curve(frame) : nullptr;
    if (curve == nullptr)
        return 0;
    std::int32_t count = 0;
    std::int32_t capacity = 0;
    kv_point last{};
    superline_trend_state(curve, count, capacity, last);
    const kv_matrix to_world = plane_to_world(frame);
    kv_matrix to_data{};
    // Both corners lie on the lower edge because just their x is used. Taking the absolute width
    // and the smaller x also covers an axis that runs from right to left.
    geo_matrix_invert(to_world, to_data);
    // The data window: the box in data coordinates.
    const kv_point window0 = geo_point_transformed({d.box.xmin, d.box.ymin}, to_data);
    const kv_point window1 = geo_point_transformed({d.box.xmax, d.box.ymin}, to_data);
    const double width = std::fabs(window1.x - window0.x);
    const double left = std::min(window0.x, window1.x);
    // The step spreads a full curve over the window: 11 points on a width of 10 are 1 apart. The
    // first point starts at the left end of the window, and a capacity of 1 divides by 1 instead
    // of 0.
    const double x =
        count > 0 ? geo_point_transformed(last, to_data).x + width / std::max(capacity - 1, 1)
                  : left;
    kv_superline_value point{geo_point_transformed({x, value.x}, to_world), 0.0};
    if (!std::isfinite(point.point.x) || !std::isfinite(point.point.y))
        return 0;

    const kv_rect& b = d.box;
    const double eps = 1e-9 * std::max(b.xmax - b.xmin, b.ymax - b.ymin);
    const double w = (b.xmax - b.xmin) * d.scroll_fraction;
    const double h = (b.ymax - b.ymin) * d.scroll_fraction;
    double dx = 0.0;
    // Scrolls by the set fraction, or further if the point needs it. In a box from 0 to 100 with
    // fraction 0.25, a point at 101 scrolls 25 and lands at 76; one at 140 scrolls 40 and lands on
    // the edge. One append scrolls along one axis, x before y, and a direction whose bit is off
    // does not scroll.
    double dy = 0.0;
    if ((d.scroll_dirs & 1) != 0 && point.point.x > b.xmax + eps)
        dx = std::max(w, point.point.x - b.xmax);
    else if ((d.scroll_dirs & 2) != 0 && point.point.x < b.xmin - eps)
        dx = -std::max(w, b.xmin - point.point.x);
    else if ((d.scroll_dirs & 4) != 0 && point.point.y < b.ymin - eps)
        dy = -std::max(h, b.ymin - point.point.y);
    else if ((d.scroll_dirs & 8) != 0 && point.point.y > b.ymax + eps)
        dy = std::max(h, point.point.y - b.ymax);
    if (dx == 0.0 && dy == 0.0)
        return elem_draw_append(curve, view, point.point, 0, paint);

    // All planes move by the same amount, so that their curves stay aligned with each other.
    for (int j = 0; j < d.planes; ++j) {
        if (kv_element* f = diagram_plane(d, j); f != nullptr)
            plane_scroll(d, f, dx, dy);
    }
    // The point was computed with the mapping before the scroll, so it takes the same shift as the
    // stored points.
    point.point = {point.point.x - dx, point.point.y - dy};
    // Appended without painting, because the loop below redraws all the planes in full.
    elem_draw_append(curve, view, point.point, 0, 0);
    if (view != nullptr) {
        for (kv_list n = d.plane_list; n != nullptr; n = list_next(n))
            elem_update(element_of(n), view);
    }
    return 3;
}

namespace {

const kv_diagram_data_workers diagram_workers = {
    .update_data = &diagram_update_data,
    .get_data = &diagram_get_data,
};

} // namespace

// The table has static storage, so the pointer stays valid and the caller must not free it.
const kv_diagram_data_workers* diagram_data_workers() {
    return &diagram_workers;
}

} // namespace kelvo
