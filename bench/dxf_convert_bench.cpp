// Throughput of the whole DXF-to-KLV conversion through the library's interface: a release 12
// drawing of about 100 MB with lines, lightweight polylines (passed over), texts and inserts of
// a block, converted into a drawing file with the report at its default level.
#include "bench/dxf_groups.h"
#include "converter/dispatch.h"
#include "include/mtl10.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// A folder with the drawing and the translation files, kept for the whole run.
const fs::path& workFolder() {
    static const fs::path folder = [] {
        const fs::path f =
            fs::temp_directory_path() / ("velmar-dxf-convert-bench-" + std::to_string(::getpid()));
        fs::create_directories(f);
        for (const char* name :
             {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt", "config"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / name, f / name,
                          fs::copy_options::overwrite_existing);
        std::ofstream(f / "plan.dxf", std::ios::binary) << bigDrawing();
        return f;
    }();
    return folder;
}

void BM_ConvertDxfToKlv(benchmark::State& state) {
    const fs::path& folder = workFolder();
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    const auto size = static_cast<std::int64_t>(fs::file_size(folder / "plan.dxf"));
    for (auto _ : state) {
        fs::remove(folder / "plan.klv");
        mtlDxfInit();
        char name[] = "plan";
        const mtlDxfResult result = mtlDxfToKlv(name, "plan.klv");
        if (result > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["klv_MB"] =
        static_cast<double>(fs::file_size(folder / "plan.klv")) / (1024.0 * 1024.0);
    fs::current_path(previous);
}
BENCHMARK(BM_ConvertDxfToKlv)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveWorkFolder(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    std::error_code ec;
    fs::remove_all(workFolder(), ec);
}
BENCHMARK(BM_RemoveWorkFolder)->Iterations(1);

} // namespace
