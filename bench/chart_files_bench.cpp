// The chart files at volume: a default data file of about 1,000,000 values (32,000 points of 30
// curves) written, and a configuration of about 1 MB (every key, then 100,000 gantt labels)
// read with a builder that only counts. Both should run at 150 MB/s or more.
#include "engine/core/engine_globals.h"
#include "engine/types/graf_config.h"
#include "engine/types/graf_files.h"
#include "platform/base/text_file.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace kelvo;

// The folder has a fixed name and is created only if absent, so both benchmarks share it. Each
// removes the whole folder when it ends, which works because they run one after the other.
std::filesystem::path scratch() {
    auto dir = std::filesystem::temp_directory_path() / "velmar-chart-files-bench";
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_DefaultDataFileWrite(benchmark::State& state) {
    const auto dir = scratch();
    kv_graf_values v;
    v.kind = KV_GRAF_LINES;
    // A path without extension: the rounds below add .cfg and .dat to it.
    v.name = (dir / "big").string();
    v.curves = 30;
    // With 30 curves this gives 32,000 x 30 = 960,000 values.
    v.points = 32000;
    v.max_x = 32000.0;
    v.max_val = 1000.0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Each round starts with neither file present. Removing a file that does not exist is no
        // error, so the first round passes here too. The removal is part of the measured time.
        std::filesystem::remove(v.name + ".cfg");
        std::filesystem::remove(v.name + ".dat");
        graf_default_files_write(v);
        state.PauseTiming();
        // Only the .dat file's bytes are counted, though the time includes whatever else the call
        // writes. The sizes add up over the rounds because SetBytesProcessed takes the total of
        // the run.
        bytes += static_cast<std::int64_t>(std::filesystem::file_size(v.name + ".dat"));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DefaultDataFileWrite)->Unit(benchmark::kMillisecond);

// Counts the parts the parser reports and ignores their text, so the measured time is that of
// parsing rather than of making elements.
struct counting_builder : kv_graf_builder {
    long made = 0;
    void title(const kv_graf_config&, kv_graf_title, std::string_view) override { ++made; }
    void plot_area(const kv_graf_config&) override { ++made; }
    void legend(const kv_graf_config&, int, std::string_view) override { ++made; }
    void gantt_label(const kv_graf_config&, int, std::string_view) override { ++made; }
    void drop() override {}
};

void BM_ConfigurationRead(benchmark::State& state) {
    const auto dir = scratch();
    const auto path = dir / "big.cfg";
    {
        // The enclosing block closes the stream, which flushes it before the size is taken and the
        // file is read. Binary mode keeps each \r\n exactly as written.
        std::ofstream out(path, std::ios::binary);
        out << "type: gant\r\ntext_attr: 1 2.0 3\r\nheader: \"Kopf\"\r\nsubheader: \"Unter\"\r\n"
               "x_axis: \"x\"\r\ny_axis: \"y\"\r\nz_axis: \"z\"\r\nx_type: minutes\r\n"
               "y_type: seconds\r\nz_type: date\r\nx_units: \"min\"\r\ny_units: \"s\"\r\n"
               "z_units: \"a\"\r\nmaxc_ax: 5\r\nmaxc_ay: 5\r\nno_points: 3\r\nno_planes: 3\r\n"
               "min_points: 0\r\nmax_points: 100\r\naxis_point:\r\nmin_val: 1\r\n"
               "max_val: 100000\r\naxis_val: 0\r\neffects: 3D\r\nmark_texts: yes\r\n"
               "grids: xy\r\nz_planes: yes\r\nno_curves: 1\r\ncurve: \"Team\"\r\n"
               "line_attr: 1 2 3\r\npoint_attr: 4 5\r\ncurve_attr: 1 0 2\r\nunit: \"h\"\r\n"
               "topic: \"Plan\"\r\nelements: 100000\r\n";
        // The loop writes as many labels as the "elements:" line announces, so change both
        // together. A label line takes 13 to 18 bytes.
        for (int e = 1; e <= 100000; ++e)
            out << "\"Element " << e << "\"\r\n";
    }
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    engine_globals_reset();
    engine_globals_init();
    kv_graf_values chart;
    chart.attr.text_size = 10;
    long made = 0;
    for (auto _ : state) {
        // Configuration, builder and file are new in each round, so parsing starts at the top of
        // the file and the count at zero.
        kv_graf_config config;
        graf_config_reset(config, chart);
        counting_builder builder;
        auto file = platform::TextFile::open(path, platform::TextMode::read);
        if (graf_config_parse(*file, config, builder) != 1)
            state.SkipWithError("the configuration did not read");
        // Overwritten rather than summed, so the counter shows the parts of one round.
        made = builder.made;
    }
    state.counters["elements"] = static_cast<double>(made);
    state.SetBytesProcessed(state.iterations() * size);
    engine_globals_reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ConfigurationRead)->Unit(benchmark::kMillisecond);

} // namespace
