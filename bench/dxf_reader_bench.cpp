// Throughput of the DXF reader: the group reader alone, and the three passes over the sections
// with every entity read through its reader (no conversion hooks).
#include "converter/dxf_reader.h"
#include "converter/dxf_sections.h"
#include "converter/klv_writer.h"
#include "converter/report.h"
#include "converter/scratch.h"
#include "converter/state.h"
#include "platform/base/text_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// A release 12 drawing of about 64 MB: lines, texts, circles and polylines with CR LF ends.
const std::filesystem::path& bigDxf() {
    // Built on the first call only: the library may call a benchmark function several times while
    // it settles the iteration count, and each of those calls shares this one file. The process id
    // in the name keeps parallel runs apart.
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() /
                 ("velmar-dxf-bench-" + std::to_string(::getpid()) + ".dxf");
        std::string s;
        auto group = [&s](const char* code, const std::string& value) {
            s += code;
            s += "\r\n";
            s += value;
            s += "\r\n";
        };
        group("  0", "SECTION");
        group("  2", "ENTITIES");
        int i = 0;
        // The size is tested only between rounds, so the text passes 64 MiB by less than one round
        // and no entity is cut short.
        while (s.size() < (64u << 20)) {
            // Coordinates repeat every 1000 rounds; i = 150 gives a = "150.125" and b = "50.5",
            // since 1050 % 1000 = 50.
            const std::string a = std::to_string(i % 1000) + ".125";
            const std::string b = std::to_string((i * 7) % 1000) + ".5";
            group("  0", "LINE");
            group("  5", std::to_string(0x100 + i));
            group("  8", "WALLS");
            group(" 62", "     1");
            group(" 10", a);
            group(" 20", b);
            group(" 30", "0.0");
            group(" 11", b);
            group(" 21", a);
            group(" 31", "0.0");
            // Eight rounds give eight lines, two texts and one polyline; round 8 writes one of
            // each, round 4 no polyline.
            if (i % 4 == 0) {
                group("  0", "TEXT");
                group("  8", "TEXT");
                group(" 10", a);
                group(" 20", b);
                group(" 40", "2.5");
                group("  1", "Raum " + std::to_string(i));
                group(" 72", "     1");
                group(" 11", a);
                group(" 21", b);
            }
            if (i % 8 == 0) {
                group("  0", "POLYLINE");
                group("  8", "WALLS");
                // Group 66 announces that vertices follow; SEQEND ends them.
                group(" 66", "     1");
                group(" 70", "     1");
                for (int k = 0; k < 4; ++k) {
                    group("  0", "VERTEX");
                    group("  8", "WALLS");
                    group(" 10", std::to_string(k) + ".25");
                    group(" 20", b);
                }
                group("  0", "SEQEND");
            }
            ++i;
        }
        group("  0", "ENDSEC");
        group("  0", "EOF");
        // Binary mode keeps the CR LF pairs as built. The temporary stream closes with this
        // statement, so the file is complete before its size is taken.
        std::ofstream(p, std::ios::binary).write(s.data(), static_cast<std::streamsize>(s.size()));
        return p;
    }();
    return path;
}

void BM_DxfGroupReader(benchmark::State& state) {
    // Fetched before the loop, so making the drawing is not timed.
    const auto& path = bigDxf();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        mtl::mtlStateReset();
        mtl::protOpen("/dev/null");
        mtl::dxfOpenInput(path.string());
        mtl::dxfGroup g;
        long groups = 0;
        do {
            mtl::dxfReadGroup(g);
            ++groups;
        } while (!mtl::dxfGroupIs(g, 0, "EOF") && mtl::g_mtl.dxfState != mtl::DXF_STOP);
        benchmark::DoNotOptimize(groups);
        mtl::dxfCloseInput();
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_DxfGroupReader)->Unit(benchmark::kMillisecond);

void BM_DxfThreePasses(benchmark::State& state) {
    const auto& path = bigDxf();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    const auto dir = std::filesystem::temp_directory_path();
    for (auto _ : state) {
        mtl::mtlStateReset();
        mtl::protOpen("/dev/null");
        mtl::dxfOpenInput(path.string());
        mtl::scrOpen((dir / "velmar-dxf-bench-scr.dat").string());
        // Drops the previous iteration's output; on the first pass there is none, which remove
        // does not treat as an error. This falls within the timed loop.
        std::filesystem::remove(dir / "velmar-dxf-bench.klv");
        mtl::klvOpenOutput((dir / "velmar-dxf-bench.klv").string());
        mtl::dxfReadStructure();
        mtl::dxfGroup g;
        mtl::dxfProcessBlocks(g);
        mtl::dxfConvertEntities();
        mtl::dxfCloseInput();
        mtl::scrClose();
        mtl::klvCloseOutput(true);
    }
    // Both files are reused by name in every iteration, so one removal after the loop is enough.
    std::filesystem::remove(dir / "velmar-dxf-bench-scr.dat");
    std::filesystem::remove(dir / "velmar-dxf-bench.klv");
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_DxfThreePasses)->Unit(benchmark::kMillisecond);

// Runs last: the drawing is removed, so runs leave no file behind.
void BM_RemoveDrawing(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
    std::error_code ec;
    // Deleted outside the timed loop. The static path stays set and the file is not made again, so
    // a benchmark registered after this one would find no drawing.
    std::filesystem::remove(bigDxf(), ec);
}
// One fixed iteration, as there is nothing to measure.
BENCHMARK(BM_RemoveDrawing)->Iterations(1);

} // namespace
