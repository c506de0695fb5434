// Deleting the auxiliary lines of a large drawing: CDrawingWorkspace::DeleteGuideLines on
// 1,000,000 lines with 1,000 auxiliary lines spread among them (one after every thousandth
// line), against one walk of the engine's selection by layer over the same drawing
// (Kelvo_pick_layer of layer 1111). Goal: the deletion at most 3 times the walk (counter ratio).
// Every iteration reads the drawing again from a binary file into the edited drawing's slot, on
// a full-HD headless view, outside the time.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/window/window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kGuideLayer = 1111;
constexpr std::int64_t kLines = 1'000'000;
constexpr std::int64_t kGuideEvery = 1'000;
const char* const kFile = "guides.vlm";

// The run's Qt application, a start directory copied from the workspace fixture and a workspace
// started on a 1920 x 1080 headless window; message boxes are answered at once.
class Session {
public:
    Session() {
        app_ = velmar_bench::offscreen_app<QApplication>();
        velmar::res::install_resources();
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
        dir_ = velmar_bench::make_temp_folder("velmar-symbol-bench");
        fs::copy(fs::path(VELMAR_FIXTURES) / "model" / "workspace", dir_,
                 fs::copy_options::recursive);
        platform::appkit::set_start_directory(dir_);
        window_ = platform::wnd::HeadlessWindow::create({1920, 1080});
        ws_ = std::make_unique<velmar::CDrawingWorkspace>();
        if (ws_->InitEngine(reinterpret_cast<kelvo_window>(window_), nullptr) != 1)
            std::abort();
        make_drawing();
    }
    ~Session() {
        ws_->ExitEngine();
        ws_.reset();
        platform::appkit::set_start_directory({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    velmar::CDrawingWorkspace& ws() { return *ws_; }
    std::string folder() const { return dir_.string() + "/"; }

private:
    // The lines in rows of 1,000 on layer 1, an auxiliary line after every thousandth, saved.
    void make_drawing() {
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        for (std::int64_t i = 0; i < kLines; ++i) {
            const double x = static_cast<double>(i % 1000) * 10.0;
            const double y = static_cast<double>(i / 1000) * 10.0;
            const kelvo_point points[2] = {{x, y}, {x + 7.0, y + 5.0}};
            if (Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status) != 0)
                std::abort();
            if (i % kGuideEvery == kGuideEvery - 1) {
                Kelvo_layer_set(kGuideLayer, &status);
                const kelvo_point guide[2] = {{0.0, y}, {10'000.0, y}};
                if (Kelvo_element_new(KELVO_LINE, 2, guide, 0, nullptr, nullptr, &status) != 0)
                    std::abort();
                Kelvo_layer_set(1, &status);
            }
            Kelvo_pick_clear(&status);
        }
        ws_->FitDrawingBounds();
        if (ws_->SaveDrawingTo(folder(), kFile) != 1)
            std::abort();
    }

    std::unique_ptr<QApplication> app_;
    fs::path dir_;
    platform::wnd::Window* window_ = nullptr;
    std::unique_ptr<velmar::CDrawingWorkspace> ws_;
};

Session& session() {
    static Session s;
    return s;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DeleteGuideLines(benchmark::State& state) {
    Session& s = session();
    velmar::CDrawingWorkspace& ws = s.ws();
    const std::string folder = s.folder();
    double walk = 0.0;
    double deletion = 0.0;
    for (auto _ : state) {
        int32_t status = 0;
        Kelvo_drawing_load(folder.c_str(), kFile, ws.edited_drawing_id, &status);
        if (status != 0 || Kelvo_view_adapt(&status) != 0) {
            state.SkipWithError("the drawing could not be read");
            return;
        }
        int32_t count = 0;
        auto start = Clock::now();
        Kelvo_pick_clear(&status);
        Kelvo_pick_layer(kGuideLayer, &status);
        Kelvo_pick_get_count(&count, &status);
        Kelvo_pick_clear(&status);
        walk += seconds_since(start);
        if (count != kLines / kGuideEvery) {
            state.SkipWithError("not every auxiliary line was found");
            return;
        }

        start = Clock::now();
        const int deleted = ws.DeleteGuideLines();
        const double t = seconds_since(start);
        deletion += t;
        state.SetIterationTime(t);
        // Nothing is left on the layer.
        const int32_t found = Kelvo_pick_layer(kGuideLayer, &status);
        Kelvo_pick_clear(&status);
        if (deleted != 1 || found == 0) {
            state.SkipWithError("the auxiliary lines were not deleted");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["walk_ms"] = walk * 1000.0 / n;
    state.counters["ratio"] = deletion / walk;
    state.counters["lines"] = static_cast<double>(kLines);
    state.counters["guide_lines"] = static_cast<double>(kLines / kGuideEvery);
}
BENCHMARK(BM_DeleteGuideLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
