/*
 * Creates the configuration and the sample data of a chart from its values and leaves files that
 * are already there alone. graf_default_files_write turns away unsuitable charts before anything
 * is created, then hands the same two label widths to config_write and data_write, so the number
 * columns follow the widths that the configuration states. Gantt charts go through gantt_write
 * instead, with one file per plane. The data writers report nothing back, so the answer rests on
 * the configuration alone.
 */
#include "engine/types/graf_files.h"

#include "engine/core/tokens.h"
#include "platform/base/numeric.h"
#include "platform/base/path_resolver.h"
#include "platform/base/random15.h"
#include "platform/base/text_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace kelvo {

namespace {

// The integer part as "%d" writes a C int.
std::int32_t whole(double v) {
    return platform::trunc_sat<std::int32_t>(v);
}

// Rounding half away from zero.
std::int32_t rounded(double v) {
    // Truncation goes towards zero, so each sign needs its own half: 2.5 gives trunc(3.0) = 3 and
    // -2.5 gives -trunc(3.0) = -3.
    return v > 0.0 ? platform::trunc_sat<std::int32_t>(v + 0.5)
                   : -platform::trunc_sat<std::int32_t>(0.5 - v);
}

std::optional<std::string_view> type_word(int kind) {
    for (const kv_graf_kind_word& entry : kv_graf_type_words) {
        if (entry.kind == kind)
            return entry.word;
    }
    return std::nullopt;
}

bool exists(const std::string& name) {
    return platform::resolve_existing(name).has_value();
}

std::unique_ptr<platform::TextFile> create(const std::string& name) {
    return platform::TextFile::open(platform::resolve_for_create(name), platform::TextMode::write);
}

// Appends "%*d " (a right-aligned field of `width` characters and a blank).
void put_field(std::string& line, std::int32_t value, int width) {
    // The longest 32-bit number, -2147483648, takes 11 characters, so the conversion cannot run
    // out of room and ec needs no check.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const auto n = static_cast<int>(end - digits);
    if (width > n)
        line.append(static_cast<std::size_t>(width - n), ' ');
    line.append(digits, end);
    line += ' ';
}

bool config_write(platform::TextFile& f, const kv_graf_values& v, std::string_view word,
                  int maxc_ax, int maxc_ay) {
    bool error = false;
    const std::string type(word);
    f.printf("type:       %s\n", type.c_str());
    f.write("header:     ");
    tok_write_quoted(f, "Header: Graf Dateiname: " + v.name, error);
    f.printf("\nsubheader:  \"Subheader: Graf vom Typ: %s\"\n", type.c_str());
    f.write("x_axis:     \"Achsenbeschriftung x\"\ny_axis:     \"Achsenbeschriftung y\"\n");
    if (v.curves > 1 && (v.kind & KV_GRAF_BARS) != 0)
        f.write("z_planes:   yes\n");
    if (v.kind != KV_GRAF_XY)
        f.write("mark_texts: yes\n");
    f.write("effects:    3D\n");
    f.printf("maxc_ax:    %d\nmaxc_ay:    %d\nno_points:  %d\nmin_points: %d\nmax_points: %d\n"
             "min_val:    %d\nmax_val:    %d\nno_curves:  %d\n",
             maxc_ax, maxc_ay, v.points, whole(v.min_x), whole(v.max_x), whole(v.min_val),
             whole(v.max_val), v.curves);
    const kv_graf_look& a = v.attr.look;
    for (int i = 1; i <= v.curves; ++i) {
        // Only the last curve_attr number differs between curves. It runs from 2 to 119 and then
        // repeats: curve 1 gets 2, curve 118 gets 119, curve 119 gets 2 again.
        f.printf("curve: \"Kurve %d\"\nline_attr:  %d %d %d\npoint_attr: %d %d\n"
                 "curve_attr: %d %d %d\n",
                 i, a.line_type, a.line_width, a.line_color, a.marker_type, a.marker_color,
                 a.fill_style, a.fill_index, (i - 1) % 118 + 2);
    }
    if (v.kind == KV_GRAF_GANTT) {
        const std::int32_t rows = whole(v.max_val);
        f.printf("no_planes: %d\nelements:  %d\n", v.points, rows);
        for (std::int32_t e = 1; e <= rows; ++e)
            f.printf("\"E%d\"\n", e);
    }
    // close comes first in the test so that it runs even after a quoting error; a failed close
    // counts as a failed configuration too.
    return f.close() && !error;
}

void data_write(const std::string& name, const kv_graf_values& v, int maxc_ax, int maxc_ay) {
    if (exists(name))
        return;
    auto f = create(name);
    if (!f)
        return;
    const double range = v.max_val - v.min_val;
    // The factor is 1/32767, which maps a 15-bit random number of 0 to 32767 onto 0 to range.
    const double step = range * 3.051850947599719e-5;
    // Nearly 1 is added away from zero because whole cuts the fraction later: with min_val 10.5 a
    // random part of 0 gives 11.499999, written as 11 and not as 10, which would lie below the
    // range.
    const double offset = v.min_val > 0.0 ? v.min_val + 0.999999 : v.min_val - 0.999999;
    const bool xy = v.kind == KV_GRAF_XY;
    const bool shares = v.kind == KV_GRAF_PIE || v.kind == KV_GRAF_HISTO;
    double x = v.min_val;
    const double dx = v.points != 0 ? range / v.points : 0.0;
    std::vector<double> values(static_cast<std::size_t>(std::max<int>(v.curves, 0)));
    std::string line;
    for (int r = 0; r < v.points; ++r) {
        double sum = 0.0;
        for (double& value : values) {
            value = platform::random15_next() * step;
            sum += value;
        }
        line.clear();
        put_field(line, xy ? whole(x) : r, maxc_ax);
        // Pie and histogram rows are scaled to add up to range before the offset: with range 100,
        // values 30 and 20 become 60 and 40. A row of zeros keeps factor 1, which avoids dividing
        // by 0.
        const double factor = shares && sum != 0.0 ? range / sum : 1.0;
        for (const double value : values)
            put_field(line, whole(value * factor + offset), maxc_ay);
        line += '\n';
        f->write(line);
        x += dx;
    }
    f->close();
}

// A gantt row number: the absolute value of the integer part, at least 1.
double gantt_row(double value) {
    const double w = std::fabs(std::trunc(value));
    return w >= 1.0 ? w : 1.0;
}

void gantt_write(const std::string& name, const kv_graf_values& v) {
    double low = gantt_row(v.min_val);
    double high = gantt_row(v.max_val);
    // Taking absolute values can turn the order round: -5 to 2 becomes rows 5 and 2, and the loop
    // below needs the smaller one first.
    if (high < low)
        std::swap(low, high);
    const int colours = v.curves > 0 ? v.curves : 1;
    for (int j = 1; j <= v.points; ++j) {
        const std::string plane = graf_plane_name(name, j);
        if (exists(plane))
            continue;
        auto f = create(plane);
        if (!f)
            return;
        // Each bar lasts two steps and starts one step after the one before. Rows 1 to 4 give five
        // steps, so the fourth bar starts at step 3 and ends at max_x.
        const double step = (v.max_x - v.min_x) / (high - low + 2.0);
        double t = v.min_x;
        int r = 0;
        for (std::int32_t i = whole(low); i <= whole(high); ++i, ++r) {
            f->printf("%d %d %d %d \"b%d", i, rounded(t), rounded(t + 2.0 * step), r % colours + 1,
                      i);
            if (v.points > 1)
                f->printf(" %d", j);
            f->write("\"\n");
            t += step;
        }
        f->close();
    }
}

} // namespace

int graf_label_width(double low, double high) {
    char a[16];
    char b[16];
    const auto na = std::to_chars(a, a + sizeof a, whole(low)).ptr - a;
    const auto nb = std::to_chars(b, b + sizeof b, whole(high)).ptr - b;
    return 1 + static_cast<int>(std::max(na, nb));
}

std::string graf_plane_name(std::string_view data_name, int plane) {
    std::string name(data_name);
    // One character holds the plane number, so plane must not exceed 9; the check against
    // KV_GRAF_PLANES_MAX sees to that. Calling back() on an empty name would be undefined.
    if (plane >= 2 && !name.empty())
        name.back() = static_cast<char>('0' + plane);
    return name;
}

bool graf_default_files_write(const kv_graf_values& chart) {
    const std::optional<std::string_view> word = type_word(chart.kind);
    const bool gantt = chart.kind == KV_GRAF_GANTT;
    if (!word || (gantt && (chart.points > KV_GRAF_PLANES_MAX ||
                            gantt_row(chart.min_val) > KV_GRAF_ROWS_MAX ||
                            gantt_row(chart.max_val) > KV_GRAF_ROWS_MAX)))
        return false;
    const int maxc_ax = graf_label_width(chart.min_x, chart.max_x);
    const int maxc_ay = graf_label_width(chart.min_val, chart.max_val);
    const std::string config = chart.name + ".cfg";
    bool in_place = exists(config);
    if (!in_place) {
        if (auto f = create(config))
            in_place = config_write(*f, chart, *word, maxc_ax, maxc_ay);
    }
    const std::string data = chart.name + ".dat";
    if (gantt)
        gantt_write(data, chart);
    else
        data_write(data, chart, maxc_ax, maxc_ay);
    return in_place;
}

} // namespace kelvo
