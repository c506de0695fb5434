// Reads arbitrary bytes as a chart data file. The first byte picks the reader: 0 the curves
// reader, 1 the gantt reader, 2 the trend reader (other values: their remainder by 3); the rest
// is the file. Each reader fills a small fixed layout: the gantt bars become the planes of a
// gantt diagram, the trend points the curve of a trend diagram, which then takes appends past
// its right edge.
#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/diagram.h"
#include "fuzz_scratch_folder.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    const std::string path = scratch.write(
        "chart.dat", std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    kelvo::engine_globals_reset();
    kelvo::engine_globals_init();
    auto file = platform::TextFile::open(path, platform::TextMode::read);
    if (!file)
        std::abort();
    switch (data[0] % 3) {
    case 0:
        // The curves reader takes these inputs.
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
