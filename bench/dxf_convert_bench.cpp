// Throughput of the whole DXF-to-KLV conversion through the library's interface, converted into
// a drawing file with the report at its default level: a synthetic release 12 drawing of about
// 100 MB with lines, lightweight polylines (passed over), texts and inserts of one block, and the
// realistic drawings of realistic_dxf.h, each beside the byte-reading floor of its file; and a
// drawing of many dimensions, whose blocks are expanded once each. Every conversion reports the
// peak resident memory of the process while it runs.
#include "bench/dxf_groups.h"
#include "converter/dispatch.h"
#include "include/mtl10.h"
#include "realistic_drawing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace {

namespace fs = std::filesystem;

using bench_dxf::group;

// The HEADER section with the release and the TABLES section: the line type CONTINUOUS, the
// layers and the text style STANDARD.
void headerAndTables(std::string& s, const char* acadver,
                     std::initializer_list<const char*> layers) {
    group(s, "  0", "SECTION");
    group(s, "  2", "HEADER");
    group(s, "  9", "$ACADVER");
    group(s, "  1", acadver);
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
    group(s, " 70", std::to_string(layers.size()));
    for (const char* layer : layers) {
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
}

std::string bigDrawing() {
    std::string s;
    headerAndTables(s, "AC1009", {"WALLS", "TEXT"});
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

// The process's resident memory at its highest from its making to its report, and that peak
// above what the process held before.
class PeakMemory {
public:
    PeakMemory() : before_(velmar_bench::resident_mib()) { velmar_bench::reset_peak_resident(); }
    void report(benchmark::State& state) const {
        const double peak = velmar_bench::peak_resident_mib();
        state.counters["peak_MiB"] = peak;
        state.counters["peak_added_MiB"] = peak - before_;
    }

private:
    double before_;
};

// Converts the file once per iteration, with the peak memory and the last answer as counters.
void convertEachIteration(benchmark::State& state, const fs::path& dxf) {
    int result = 0;
    const PeakMemory peak;
    for (auto _ : state) {
        result = velmar_bench::convert_in_work_folder(dxf);
        if (result > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
    }
    peak.report(state);
    state.counters["result"] = result;
}

void BM_ConvertDxfToKlv(benchmark::State& state) {
    const fs::path& dxf = syntheticDrawing();
    const auto size = static_cast<std::int64_t>(fs::file_size(dxf));
    convertEachIteration(state, dxf);
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["klv_MB"] =
        static_cast<double>(fs::file_size(fs::path(dxf).replace_extension(".klv"))) /
        (1024.0 * 1024.0);
}
BENCHMARK(BM_ConvertDxfToKlv)->Unit(benchmark::kMillisecond)->Iterations(3);

// A drawing of about 100 MB whose 20,000 dimensions each have their own anonymous block, expanded
// once: extension and dimension lines, two arrows, the measured text and the definition points,
// as exporters write them; between them lines and texts. Release 12, or the later release with
// its subclass markers.
std::string dimensionedDrawing(bool later) {
    constexpr int kDimensions = 20'000;
    std::string s;
    headerAndTables(s, later ? "AC1015" : "AC1009", {"WALLS", "TEXT", "DIM", "DEFPOINTS"});
    const auto subclasses = [&](std::initializer_list<const char*> names) {
        if (later)
            for (const char* name : names)
                group(s, "100", name);
    };
    const auto entity = [&](const char* type, const char* layer, const char* subclass) {
        group(s, "  0", type);
        subclasses({"AcDbEntity"});
        group(s, "  8", layer);
        subclasses({subclass});
    };
    // A point of group code 1x: x in 1x, y in 2x.
    const auto point = [&](const char* code, double x, double y) {
        group(s, code, std::to_string(x));
        group(s, (std::string(" 2") + code[2]).c_str(), std::to_string(y));
    };
    group(s, "  0", "SECTION");
    group(s, "  2", "BLOCKS");
    for (int d = 0; d < kDimensions; ++d) {
        const double length = 1.0 + d % 400 * 0.05;
        group(s, "  0", "BLOCK");
        subclasses({"AcDbEntity", "AcDbBlockBegin"});
        group(s, "  8", "0");
        group(s, "  2", "*D" + std::to_string(d));
        group(s, " 70", "1");
        point(" 10", 0.0, 0.0);
        for (const double x : {0.0, length}) {
            entity("LINE", "DIM", "AcDbLine");
            point(" 10", x, 0.2);
            point(" 11", x, 1.2);
        }
        entity("LINE", "DIM", "AcDbLine");
        point(" 10", 0.0, 1.0);
        point(" 11", length, 1.0);
        for (const double x : {0.0, length}) {
            const double tip = x == 0.0 ? 0.18 : -0.18;
            entity("SOLID", "DIM", "AcDbTrace");
            point(" 10", x, 1.0);
            point(" 11", x + tip, 1.03);
            point(" 12", x + tip, 0.97);
            point(" 13", x + tip, 0.97);
        }
        entity("TEXT", "DIM", "AcDbText");
        point(" 10", length / 2, 1.1);
        group(s, " 40", "0.25");
        group(s, "  1", std::to_string(length).substr(0, 5));
        subclasses({"AcDbText"});
        for (const double x : {0.0, length, length / 2}) {
            entity("POINT", "DEFPOINTS", "AcDbPoint");
            point(" 10", x, x == length / 2 ? 1.0 : 0.0);
        }
        group(s, "  0", "ENDBLK");
        subclasses({"AcDbEntity", "AcDbBlockEnd"});
        group(s, "  8", "0");
    }
    group(s, "  0", "ENDSEC");
    group(s, "  0", "SECTION");
    group(s, "  2", "ENTITIES");
    int d = 0;
    for (int i = 0; s.size() < (100u << 20); ++i) {
        const std::string a = std::to_string(i % 1000) + ".125";
        const std::string b = std::to_string((i * 7) % 1000) + ".5";
        entity("LINE", "WALLS", "AcDbLine");
        group(s, " 10", a);
        group(s, " 20", b);
        group(s, " 11", b);
        group(s, " 21", a);
        if (i % 4 == 0) {
            entity("TEXT", "TEXT", "AcDbText");
            group(s, " 10", a);
            group(s, " 20", b);
            group(s, " 40", "2.5");
            group(s, "  1", "Raum " + std::to_string(i));
            subclasses({"AcDbText"});
        }
        if (i % 16 == 0 && d < kDimensions) {
            entity("DIMENSION", "DIM", "AcDbDimension");
            group(s, "  2", "*D" + std::to_string(d++));
            group(s, " 10", a);
            group(s, " 20", b);
            group(s, " 12", a);
            group(s, " 22", b);
            group(s, " 70", "0");
            group(s, "  1", "");
            subclasses({"AcDbAlignedDimension"});
        }
    }
    group(s, "  0", "ENDSEC");
    group(s, "  0", "EOF");
    return s;
}

fs::path dimensionedFile(bool later) {
    const fs::path p =
        velmar_bench::work_folder() / (later ? "dimensioned_later.dxf" : "dimensioned_r12.dxf");
    if (!fs::exists(p))
        std::ofstream(p, std::ios::binary) << dimensionedDrawing(later);
    return p;
}

// The dimensioned drawing (0 release 12, 1 the later release) with the memory it takes.
void BM_ConvertDimensioned(benchmark::State& state) {
    const fs::path dxf = dimensionedFile(state.range(0) == 1);
    const auto size = static_cast<std::int64_t>(fs::file_size(dxf));
    convertEachIteration(state, dxf);
    state.counters["dxf_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ConvertDimensioned)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    convertEachIteration(state, dxf);
    velmar_bench::report_rate(state, info.bytes, info.entities);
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
