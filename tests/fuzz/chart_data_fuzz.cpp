// Reads arbitrary bytes as a chart data file. The first byte picks the reader: 0 the curves
// reader, 1 the gantt reader, 2 the trend reader (other values: their remainder by 3); the rest
// is the file. Each reader fills a small fixed layout: for the curves reader the second byte
// picks the chart kind of its layout and every store must stay inside the display arrays; the
// gantt bars become the planes of a gantt diagram, the trend points the curve of a trend
// diagram, which then takes appends past its right edge.
#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/curves.h"
#include "engine/types/diagram.h"
#include "fuzz_scratch_folder.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

namespace {

using namespace kelvo;

kv_element* diagram_made(const double* parameters) {
    kv_attribs a{};
    a.bytes[26] = 2; // two attribute entries
    kv_element* e = nullptr;
    if (elem_new(&e, KV_DIAGRAM, 0, 0, 0, 0, 0, parameters, nullptr, &a) == 0)
        std::abort();
    return e;
}

kv_diagram_prim& record(kv_element* e) {
    return *static_cast<kv_diagram_prim*>(elem_get_prim(e));
}
const kv_diagram_attr& entries(kv_element* e) {
    return *static_cast<const kv_diagram_attr*>(elem_get_attr(e));
}

constexpr int KINDS[] = {1, 2, 3, 4, 8, 16, 64, 66};

// The curves reader over a layout of an x item with labels and three curves of the kind, with
// value texts, 16 x positions, 40 rows after 2 skipped, every second row used.
void curves_read(platform::TextFile& in, int selector) {
    kv_curves_prim p;
    p.x_span = 16;
    p.rows = 40;
    p.first_row = 2;
    p.top_left = {0.0, 100.0};
    p.bottom_right = {160.0, 0.0};
    if (!p.item.resize(4))
        return;
    const auto kind = static_cast<std::int16_t>(KINDS[selector % std::size(KINDS)]);
    p.planes = static_cast<std::int16_t>(selector & 1);
    p.item.items[0] = {128, 5, 6, 0, 5, 0, 3, 0, {2.0, 100.0}, {18.0, -50.0}};
    for (int k = 1; k < 4; ++k)
        p.item.items[k] = {kind, 7, 4, 16, 7, 40, 3, 2, {2.0, 100.0}, {18.0, -50.0}};
    kv_curves_attr a;
    if (!a.entries.resize(3)) // one item without an entry
        return;
    a.entries.items[1].unit_length = 2;
    a.entries.items[1].unit[0] = 'k';
    a.entries.items[1].unit[1] = 'g';
    a.entries.items[1].fill_shape = 16;
    a.entries.items[2].fill_style = 1;
    kv_curves_disp d;
    if (!curves_display_make(d, p))
        return;
    kv_matrix view{};
    geo_matrix_identity(view);
    curves_layout(d, p, a, view);
    curves_data_read(in, d, p, a);
    for (std::int32_t k = 0; k < d.count; ++k) {
        const kv_curves_ditem& it = d.item[k];
        if (it.values > it.capacity || it.texts_used > it.texts.count || it.closing > 2)
            std::abort();
    }
}

void gantt(platform::TextFile& file) {
    std::vector<kv_gantt_bar> bars;
    diagram_gantt_read(file, bars);
    const double parameters[14] = {0, 40, 100, 0, 1, 3, 1, 24, 0, 1, 1000, 8, 0, 0};
    kv_element* e = diagram_made(parameters);
    for (int plane = 0; plane < 3; ++plane)
        diagram_gantt_rebuild(record(e), entries(e), plane, bars, nullptr);
    elem_free(e);
}

void trend(platform::TextFile& file) {
    constexpr int CAPACITY = 50;
    std::vector<kv_trend_point> points;
    diagram_trend_read(file, CAPACITY, points);
    if (points.size() > CAPACITY)
        std::abort();
    const double parameters[14] = {0, 40, 100, 0, 1, 2, 2, 24, 15, 0.25, 3, CAPACITY, 4, 4};
    kv_element* e = diagram_made(parameters);
    diagram_trend_rebuild(record(e), entries(e), 0, points);
    for (int i = 0; i < 60; ++i) {
        const int answer = elem_draw_append(e, nullptr, {double(i % 7), 0}, i % 3, 0);
        if (answer != 0 && answer != 2 && answer != 3)
            std::abort();
    }
    elem_free(e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("chart_data");
    if (size == 0)
        return 0;
    const int reader = data[0] % 3;
    // The curves reader's layout takes the second byte.
    const std::size_t skip = reader == 0 ? 2 : 1;
    if (size < skip)
        return 0;
    const std::string path = scratch.write(
        "chart.dat", std::string_view(reinterpret_cast<const char*>(data) + skip, size - skip));
    kelvo::engine_globals_reset();
    kelvo::engine_globals_init();
    auto file = platform::TextFile::open(path, platform::TextMode::read);
    if (!file)
        std::abort();
    switch (reader) {
    case 0:
        curves_read(*file, data[1]);
        break;
    case 1:
        gantt(*file);
        break;
    default:
        trend(*file);
        break;
    }
    kelvo::engine_globals_reset();
    return 0;
}
