// Block conversion 2 of drawings whose blocks all share the first five characters of their
// names (2,000 to 200,000 blocks, each with one line), through the library's interface: the time
// per block stays flat when naming and writing the picture files is linear, and the picture
// folder is read once. Then a small drawing of about 1 kB converted again and again: the fixed
// cost of one call.
#include "bench/dxf_groups.h"
#include "converter/state.h"
#include "include/mtl10.h"
#include "platform/base/path_resolver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using bench_dxf::group;

void line(std::string& s, int i) {
    group(s, "  0", "LINE");
    group(s, "  8", "0");
    group(s, " 10", std::to_string(i % 100) + ".5");
    group(s, " 20", "0.0");
    group(s, " 11", "1.0");
    group(s, " 21", std::to_string(i % 70) + ".25");
}

std::string drawingWithBlocks(int blocks) {
    std::string s;
    group(s, "  0", "SECTION");
    group(s, "  2", "BLOCKS");
    for (int i = 0; i < blocks; ++i) {
        group(s, "  0", "BLOCK");
        group(s, "  8", "0");
        group(s, "  2", "SHARED" + std::to_string(i));
        group(s, " 70", "0");
        group(s, " 10", "0.0");
        group(s, " 20", "0.0");
        line(s, i);
        group(s, "  0", "ENDBLK");
        group(s, "  8", "0");
    }
    group(s, "  0", "ENDSEC");
    group(s, "  0", "SECTION");
    group(s, "  2", "ENTITIES");
    group(s, "  0", "INSERT");
    group(s, "  8", "0");
    group(s, "  2", "SHARED7");
    group(s, " 10", "0.0");
    group(s, " 20", "0.0");
    group(s, "  0", "ENDSEC");
    group(s, "  0", "EOF");
    return s;
}

std::string smallDrawing() {
    std::string s;
    group(s, "  0", "SECTION");
    group(s, "  2", "ENTITIES");
    for (int i = 0; s.size() < 950; ++i)
        line(s, i);
    group(s, "  0", "ENDSEC");
    group(s, "  0", "EOF");
    return s;
}

// A fresh folder with the translation files and the drawing as plan.dxf; the current directory
// while it lives.
class WorkFolder {
public:
    explicit WorkFolder(const std::string& dxf)
        : folder_(fs::temp_directory_path() /
                  ("velmar-block-pictures-bench-" + std::to_string(::getpid()))),
          previous_(fs::current_path()) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const char* name :
             {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt", "config"})
            fs::copy_file(fs::path(VELMAR_FIXTURES) / "converter" / name, folder_ / name);
        std::ofstream(folder_ / "plan.dxf", std::ios::binary) << dxf;
        fs::current_path(folder_);
    }
    ~WorkFolder() {
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Removes the picture files of the last conversion.
    void removePictures() const {
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().rfind("p_", 0) == 0)
                fs::remove(entry.path());
    }

private:
    fs::path folder_;
    fs::path previous_;
};

mtlDxfResult convert(int block_mode) {
    mtlDxfInit();
    mtlDxfSetBlockConversion(block_mode);
    char name[] = "plan";
    return mtlDxfToKlv(name, "plan.klv");
}

void BM_BlockConversion2(benchmark::State& state) {
    const int blocks = static_cast<int>(state.range(0));
    const WorkFolder folder(drawingWithBlocks(blocks));
    for (auto _ : state) {
        if (convert(2) > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
        state.PauseTiming();
        folder.removePictures();
        state.ResumeTiming();
    }
    state.counters["blocks_per_s"] =
        benchmark::Counter(blocks, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["folder_reads"] =
        mtl::g_mtl.picture_listing != nullptr
            ? static_cast<double>(mtl::g_mtl.picture_listing->folders_read())
            : 0.0;
}
BENCHMARK(BM_BlockConversion2)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_SmallDrawing(benchmark::State& state) {
    const std::string dxf = smallDrawing();
    const WorkFolder folder(dxf);
    for (auto _ : state)
        if (convert(3) > MTL_DXF_ERRORS)
            state.SkipWithError("the conversion failed");
    state.counters["dxf_bytes"] = static_cast<double>(dxf.size());
}
BENCHMARK(BM_SmallDrawing)->Unit(benchmark::kMicrosecond)->Iterations(1000);

} // namespace
