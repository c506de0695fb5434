// Loading and saving a drawing through the workspace against the engine's own calls, on a
// full-HD headless view, with the progress function registered and a counting sink.
//
// - Load: CDrawingWorkspace::LoadDrawing (read, view record or fitted extents, one redraw)
//   against Kelvo_drawing_load + Kelvo_view_adapt of the same file on the same view, timed in
//   turn in every iteration: counters engine_ms and ratio (goal at most 1.2). The files: lines
//   saved by SaveDrawingTo (binary) and the same in ASCII, 100,000 and 1,000,000 elements (goal:
//   the million at most 12 times the hundred thousand), and the ASCII output of a realistic DXF
//   drawing of at least 300 MB, converted in the setup (no view record: the extents are fitted).
//   Where the workspace's load spends more than the engine's: it reads the file beside the
//   edited drawing and frees that one afterwards, so the read takes fresh memory while the old
//   drawing still holds its own. The redraw's total (BM_CountElements) walks the element list's
//   nodes; without a view record the elements' bounds take one walk, and setting the drawing's
//   bounds projects the elements once more. Binary files, which the engine reads fastest, show
//   it most.
// - Save: SaveDrawingTo (one snap point, the record, the binary file) against Kelvo_drawing_save
//   of the same drawing (goal: ratio at most 1.05).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "include/mtl10.h"
#include "platform/appkit/application.h"
#include "platform/window/window.h"
#include "realistic_dxf.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Counts what the workspace reports, as a progress display would be told.
class CountingSink : public velmar::ProgressSink {
public:
    void Begin(velmar::ProgressPhase, int total) override { totals += total; }
    void Advance(int) override { ++advances; }
    void End() override {}
    std::int64_t totals = 0;
    std::int64_t advances = 0;
};

// The run's Qt application, start directory (a copy of the workspace fixture with the
// converter's translation files) and a workspace started on a 1920 x 1080 headless window.
class Session {
public:
    Session() {
        app_ = velmar_bench::offscreen_app<QApplication>();
        velmar::res::install_resources();
        dir_ = velmar_bench::make_temp_folder("velmar-load-bench");
        const fs::path fixtures(VELMAR_FIXTURES);
        fs::copy(fixtures / "model" / "workspace", dir_, fs::copy_options::recursive);
        for (const char* file : {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt"})
            fs::copy_file(fixtures / "converter" / file, dir_ / file);
        platform::appkit::set_start_directory(dir_);
        window_ = platform::wnd::HeadlessWindow::create({1920, 1080});
        ws_ = std::make_unique<velmar::CDrawingWorkspace>();
        if (ws_->InitEngine(reinterpret_cast<kelvo_window>(window_), nullptr) != 1)
            std::abort();
        ws_->progress.SetSink(&sink_);
    }
    ~Session() {
        ws_->progress.SetSink(nullptr);
        ws_->ExitEngine();
        ws_.reset();
        platform::appkit::set_start_directory({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    velmar::CDrawingWorkspace& ws() { return *ws_; }
    const fs::path& dir() const { return dir_; }
    std::string folder() const { return dir_.string() + "/"; }
    CountingSink& sink() { return sink_; }

    // Drawing 1 with n lines, saved by SaveDrawingTo as "lines<n>.vlm" and in ASCII as
    // "lines<n>_a.vlm"; made once per run.
    std::pair<std::string, std::string> line_files(std::int64_t n) {
        auto& files = line_files_[n];
        if (!files.first.empty())
            return files;
        make_lines(n);
        files = {"lines" + std::to_string(n) + ".vlm", "lines" + std::to_string(n) + "_a.vlm"};
        if (ws_->SaveDrawingTo(folder(), files.first) != 1)
            std::abort();
        int32_t status = 0;
        if (Kelvo_drawing_save(folder().c_str(), files.second.c_str(), 0, &status) != 0)
            std::abort();
        return files;
    }

    // Replaces drawing 1 by n lines in rows of 1,000, their extents fitted.
    void make_lines(std::int64_t n) {
        velmar_bench::fill_with_lines(n);
        ws_->FitDrawingBounds();
    }

    // The converter's ASCII drawing of a realistic DXF drawing of at least 300 MB.
    const std::string& dxf_file() {
        if (!dxf_file_.empty())
            return dxf_file_;
        constexpr std::int64_t kBytes = 300LL * 1024 * 1024;
        velmar_bench::RealisticDxf sample;
        const fs::path dxf = dir_ / "plan.dxf";
        // The size per entity from a sample, then the whole drawing with 5 % to spare.
        if (!velmar_bench::write_realistic_dxf(dxf, 20'000, velmar_bench::DxfRelease::r12, &sample))
            std::abort();
        const std::int64_t entities = static_cast<std::int64_t>(
            static_cast<double>(kBytes) * 1.05 / (static_cast<double>(sample.bytes) / 20'000.0));
        if (!velmar_bench::write_realistic_dxf(dxf, entities, velmar_bench::DxfRelease::r12,
                                               &dxf_info_) ||
            dxf_info_.bytes < kBytes)
            std::abort();
        mtlDxfInit();
        mtlDxfSetColorFileName((dir_ / "dxfcol.txt").c_str());
        mtlDxfSetLineFileName((dir_ / "dxfline.txt").c_str());
        mtlDxfSetFontFileName((dir_ / "dxffonts.txt").c_str());
        mtlDxfSetAsciiFileName((dir_ / "dxfascii.txt").c_str());
        mtlDxfSetConfigFileName((dir_ / "INIT" / "CONFIG").c_str());
        mtlDxfSetProtocolFileName((dir_ / "dxfprot.txt").c_str());
        mtlDxfSetScratchFileName((dir_ / "dxfscr.dat").c_str());
        mtlDxfSetLayerFileName((dir_ / "dxflayer.txt").c_str());
        mtlDxfSetProtoLevel(3);
        std::string name = (dir_ / "plan").string();
        if (mtlDxfToKlv(name.data(), (dir_ / "plan.vlm").c_str()) > MTL_DXF_ERRORS)
            std::abort();
        fs::remove(dxf);
        dxf_file_ = "plan.vlm";
        return dxf_file_;
    }
    const velmar_bench::RealisticDxf& dxf_info() const { return dxf_info_; }

private:
    std::unique_ptr<QApplication> app_;
    fs::path dir_;
    platform::wnd::Window* window_ = nullptr;
    std::unique_ptr<velmar::CDrawingWorkspace> ws_;
    CountingSink sink_;
    std::map<std::int64_t, std::pair<std::string, std::string>> line_files_;
    std::string dxf_file_;
    velmar_bench::RealisticDxf dxf_info_;
};

Session& session() {
    static Session s;
    return s;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times the engine's own calls and the workspace's member in turn in every iteration: the
// workspace's time is the benchmark's, the engine's stands beside it with their ratio.
template <class Engine, class Workspace>
void compare(benchmark::State& state, Engine engine_run, Workspace workspace_run) {
    double engine = 0.0;
    double workspace = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const bool engine_ok = engine_run();
        engine += seconds_since(start);
        start = Clock::now();
        const bool workspace_ok = workspace_run();
        const double t = seconds_since(start);
        workspace += t;
        state.SetIterationTime(t);
        if (!engine_ok || !workspace_ok)
            state.SkipWithError("the engine or the workspace failed");
    }
    state.counters["engine_ms"] = engine * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = workspace / engine;
}

// The workspace's load of the file against the engine's load and redraw.
void compare_loads(benchmark::State& state, const std::string& file) {
    Session& s = session();
    const std::string folder = s.folder();
    compare(
        state,
        [&] {
            int32_t status = 0;
            // Into the edited drawing's slot, which has the window's view.
            Kelvo_drawing_load(folder.c_str(), file.c_str(), s.ws().edited_drawing_id, &status);
            return status == 0 && Kelvo_view_adapt(&status) == 0;
        },
        [&] { return s.ws().LoadDrawing(folder, file) == 1; });
    state.counters["sink_advances"] = static_cast<double>(s.sink().advances);
}

// {elements, 0 saved by the workspace (binary), 1 the same in ASCII}
void BM_LoadLines(benchmark::State& state) {
    const auto files = session().line_files(state.range(0));
    compare_loads(state, state.range(1) == 0 ? files.first : files.second);
    state.counters["elements"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_LoadLines)
    ->Args({100'000, 0})
    ->Args({1'000'000, 0})
    ->Args({100'000, 1})
    ->Args({1'000'000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_LoadConvertedDxf(benchmark::State& state) {
    const std::string& file = session().dxf_file();
    compare_loads(state, file);
    state.counters["dxf_MB"] = static_cast<double>(session().dxf_info().bytes) / (1024.0 * 1024.0);
    state.counters["entities"] = static_cast<double>(session().dxf_info().entities);
}
BENCHMARK(BM_LoadConvertedDxf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// SaveDrawingTo against the engine's save of the same drawing.
void BM_SaveLines(benchmark::State& state) {
    Session& s = session();
    s.make_lines(state.range(0));
    const std::string folder = s.folder();
    compare(
        state,
        [&] {
            int32_t status = 0;
            return Kelvo_drawing_save(folder.c_str(), "engine_save.vlm", 1, &status) == 0;
        },
        [&] { return s.ws().SaveDrawingTo(folder, "workspace_save.vlm") == 1; });
}
BENCHMARK(BM_SaveLines)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The redraw's total as the load takes it: the engine counts the nodes of the element list.
void BM_CountElements(benchmark::State& state) {
    session().make_lines(state.range(0));
    for (auto _ : state) {
        int32_t status = 0;
        int32_t count = 0;
        Kelvo_drawing_get_element_count(&count, &status);
        if (count != state.range(0))
            state.SkipWithError("not every element was counted");
    }
}
BENCHMARK(BM_CountElements)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The same total counted by selecting every element, for comparison: the engine draws every
// element highlighted as it is selected and again plain as the selection is cleared.
void BM_CountBySelection(benchmark::State& state) {
    session().make_lines(state.range(0));
    for (auto _ : state) {
        int32_t status = 0;
        int32_t count = 0;
        Kelvo_pick_all(1, &status);
        Kelvo_pick_get_count(&count, &status);
        Kelvo_pick_clear(&status);
        if (count != state.range(0))
            state.SkipWithError("not every element was counted");
    }
}
BENCHMARK(BM_CountBySelection)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
