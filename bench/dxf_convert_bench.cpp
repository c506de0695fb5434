// Throughput of the whole DXF-to-KLV conversion through the library's interface, converted into
// a drawing file with the report at its default level: a synthetic release 12 drawing of about
// 100 MB with lines, lightweight polylines (passed over), texts and inserts of one block, and the
// realistic drawings of realistic_dxf.h. Each beside the byte-reading floor of its file.
#include "bench/dxf_groups.h"
#include "converter/dispatch.h"
#include "include/mtl10.h"
#include "realistic_drawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using bench_dxf::group;

std::string bigDrawing() {
    std::string s;
    group(s, "  0", "SECTION");
    group(s, "  2", "HEADER");
    group(s, "  9", "$ACADVER");
    group(s, "  1", "AC1009");
    group(s, "  0", "ENDSEC");
    group(s, "  0", "SECTION");
    group(s, "  2", "TABLES");
    group(s, "  0", "TABLE");
    group(s, "  2", "LTYPE");
    group(s, " 70", "1");
    group(s, "  0", "LTYPE");
    group(s, "  2", "CONTINUOUS");
    group(s, " 70", "0");
    group(s, " 72", "65");
    group(s, " 73", "0");
    group(s, "  0", "ENDTAB");
    group(s, "  0", "TABLE");
    group(s, "  2", "LAYER");
    group(s, " 70", "2");
    for (const char* layer : {"WALLS", "TEXT"}) {
        group(s, "  0", "LAYER");
        group(s, "  2", layer);
        group(s, " 70", "0");
        group(s, " 62", "1");
        group(s, "  6", "CONTINUOUS");
    }
    group(s, "  0", "ENDTAB");
    group(s, "  0", "TABLE");
    group(s, "  2", "STYLE");
    group(s, " 70", "1");
    group(s, "  0", "STYLE");
    group(s, "  2", "STANDARD");
    group(s, " 70", "0");
    group(s, " 40", "0.0");
    group(s, " 41", "1.0");
    group(s, " 50", "0.0");
    group(s, " 71", "0");
    group(s, " 42", "2.5");
    group(s, "  3", "txt");
    group(s, "  4", "");
    group(s, "  0", "ENDTAB");
    group(s, "  0", "ENDSEC");
    group(s, "  0", "SECTION");
    group(s, "  2", "BLOCKS");
    group(s, "  0", "BLOCK");
    group(s, "  8", "WALLS");
    group(s, "  2", "WINDOW");
    group(s, " 70", "0");
    group(s, " 10", "0.0");
    group(s, " 20", "0.0");
    for (int k = 0; k < 4; ++k) {
        group(s, "  0", "LINE");
        group(s, "  8", "WALLS");
        group(s, " 10", std::to_string(k) + ".0");
        group(s, " 20", "0.0");
        group(s, " 11", std::to_string(k) + ".0");
        group(s, " 21", "1.5");
    }
    group(s, "  0", "ENDBLK");
    group(s, "  8", "WALLS");
    group(s, "  0", "ENDSEC");
    group(s, "  0", "SECTION");
    group(s, "  2", "ENTITIES");
    for (int i = 0; s.size() < (100u << 20); ++i) {
        const std::string a = std::to_string(i % 1000) + ".125";
        const std::string b = std::to_string((i * 7) % 1000) + ".5";
        group(s, "  0", "LINE");
        group(s, "  5", std::to_string(0x100 + i));
        group(s, "  8", "WALLS");
        group(s, " 10", a);
        group(s, " 20", b);
        group(s, " 30", "0.0");
        group(s, " 11", b);
        group(s, " 21", a);
        group(s, " 31", "0.0");
        if (i % 4 == 0) {
            group(s, "  0", "TEXT");
            group(s, "  8", "TEXT");
            group(s, " 10", a);
            group(s, " 20", b);
            group(s, " 40", "2.5");
            group(s, "  1", "Raum " + std::to_string(i));
        }
        if (i % 8 == 0) {
            group(s, "  0", "LWPOLYLINE");
            group(s, "  8", "WALLS");
            group(s, " 90", "4");
            for (int k = 0; k < 4; ++k) {
                group(s, " 10", std::to_string(k) + ".0");
                group(s, " 20", b);
            }
        }
        if (i % 16 == 0) {
            group(s, "  0", "INSERT");
            group(s, "  8", "WALLS");
            group(s, "  2", "WINDOW");
            group(s, " 10", a);
            group(s, " 20", b);
            group(s, " 50", "30.0");
        }
    }
    group(s, "  0", "ENDSEC");
    group(s, "  0", "EOF");
    return s;
}

const fs::path& syntheticDrawing() {
    static const fs::path path = [] {
        const fs::path p = velmar_bench::work_folder() / "plan.dxf";
        std::ofstream(p, std::ios::binary) << bigDrawing();
        return p;
    }();
    return path;
}

void BM_ReadFloorSynthetic(benchmark::State& state) {
    velmar_bench::read_floor(state, syntheticDrawing());
}
BENCHMARK(BM_ReadFloorSynthetic)->Unit(benchmark::kMillisecond);

void BM_ConvertDxfToKlv(benchmark::State& state) {
    const fs::path& dxf = syntheticDrawing();
    const auto size = static_cast<std::int64_t>(fs::file_size(dxf));
    for (auto _ : state) {
        const int result = velmar_bench::convert_in_work_folder(dxf);
        if (result > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["klv_MB"] =
        static_cast<double>(fs::file_size(fs::path(dxf).replace_extension(".klv"))) /
        (1024.0 * 1024.0);
}
BENCHMARK(BM_ConvertDxfToKlv)->Unit(benchmark::kMillisecond)->Iterations(3);

// The realistic drawings: {entities, release (0 release 12, 1 the later twin)}, with the
// byte-reading floor of each file.
velmar_bench::DxfRelease release_of(const benchmark::State& state) {
    return state.range(1) == 0 ? velmar_bench::DxfRelease::r12 : velmar_bench::DxfRelease::later;
}

void BM_ReadFloorRealistic(benchmark::State& state) {
    velmar_bench::read_floor(state, velmar_bench::realistic_dxf(state.range(0), release_of(state)));
}

void BM_ConvertRealistic(benchmark::State& state) {
    const velmar_bench::DxfRelease release = release_of(state);
    const fs::path& dxf = velmar_bench::realistic_dxf(state.range(0), release);
    const velmar_bench::RealisticDxf info =
        velmar_bench::realistic_dxf_info(state.range(0), release);
    int result = 0;
    for (auto _ : state) {
        result = velmar_bench::convert_in_work_folder(dxf);
        if (result > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
    }
    velmar_bench::report_rate(state, info.bytes, info.entities);
    state.counters["result"] = result;
    state.counters["dxf_MB"] = static_cast<double>(info.bytes) / (1024.0 * 1024.0);
    state.counters["klv_MB"] =
        static_cast<double>(fs::file_size(fs::path(dxf).replace_extension(".klv"))) /
        (1024.0 * 1024.0);
}

void realistic_cases(benchmark::internal::Benchmark* b) {
    b->Args({100'000, 0})->Args({1'000'000, 0})->Args({1'000'000, 1});
}

BENCHMARK(BM_ReadFloorRealistic)->Apply(realistic_cases)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertRealistic)
    ->Apply(realistic_cases)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
