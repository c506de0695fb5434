// Importing foreign files through the program's window, on a 1920 x 1080 view above a status bar
// with the progress bar, offscreen or on the display QT_QPA_PLATFORM=xcb names.
// - DxfImport: the realistic DXF of 100,000 and 1,000,000 entities, from the dialog's answer to
//   the first complete picture shown (the view's paint after the import), against mtlDxfToKlv +
//   LoadDrawing (which ends with one redraw) of the same file with the same tables, timed in
//   turn in every iteration: counters base_ms and ratio (goal at most 1.1; the million at most
//   12 times the hundred thousand).
// - DxfProgress: the conversion with the program's progress function (the bar told when the
//   percent changes, the cancel test asked) against the same conversion with a function that
//   does nothing: counter share (goal at most 0.02).
// - DxfPress: a left press posted from another thread while the million entities are converted
//   ends the import: counter press_ms from the post to the box that tells of the cancel (goal at
//   most 20).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "app/formats/dxf_import.h"
#include "import_session.h"
#include "realistic_dxf.h"

namespace {

namespace fs = std::filesystem;
using Clock = velmar_bench::ImportSession::Clock;
using velmar_bench::ImportSession;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

class Session : public ImportSession {
public:
    Session() : ImportSession("velmar-import-bench") {}

    // The realistic DXF of n entities in "Bilder"; written once per run.
    const fs::path& dxf_file(std::int64_t n) {
        fs::path& file = files_[n];
        if (!file.empty())
            return file;
        file = dir() / "Bilder" / ("plan" + std::to_string(n) + ".dxf");
        if (!velmar_bench::write_realistic_dxf(file, n, velmar_bench::DxfRelease::r12))
            std::abort();
        return file;
    }

private:
    std::map<std::int64_t, fs::path> files_;
};

Session& session() {
    static Session s;
    return s;
}

void BM_DxfImport(benchmark::State& state) {
    Session& s = session();
    const fs::path& dxf = s.dxf_file(state.range(0));
    double base = 0.0;
    double app = 0.0;
    // The first load of a drawing with texts pays once for the fonts it makes: not timed.
    s.direct_import(dxf);
    for (auto _ : state) {
        base += s.direct_import(dxf);
        const double t = s.program_import(dxf);
        app += t;
        state.SetIterationTime(t / 1000.0);
    }
    if (s.boxes != 0)
        state.SkipWithError("the import showed a box");
    state.counters["base_ms"] = base / static_cast<double>(state.iterations());
    state.counters["ratio"] = app / base;
}
BENCHMARK(BM_DxfImport)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DxfProgress(benchmark::State& state) {
    Session& s = session();
    velmar::CVelmarView& view = s.view();
    velmar::CDrawingWorkspace& ws = view.Workspace();
    const fs::path& dxf = s.dxf_file(100'000);
    const QString path = QString::fromStdString(dxf.string());
    double plain = 0.0;
    double told = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        velmar::ConvertDxf(path, s.folders(), [](int) { return false; });
        plain += ImportSession::ms_since(start);

        int shown = 0;
        start = Clock::now();
        ws.progress.Begin(velmar::ProgressPhase::converting, 100);
        velmar::ConvertDxf(path, s.folders(), [&](int percent) {
            if (percent != shown) {
                shown = percent;
                ws.progress.Advance(percent);
            }
            return view.ImportCancelTest();
        });
        ws.progress.End();
        const double t = ImportSession::ms_since(start);
        told += t;
        state.SetIterationTime(t / 1000.0);
    }
    state.counters["share"] = (told - plain) / plain;
}
BENCHMARK(BM_DxfProgress)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DxfPress(benchmark::State& state) {
    Session& s = session();
    velmar::CVelmarView& view = s.view();
    const fs::path& dxf = s.dxf_file(1'000'000);
    s.answer = QString::fromStdString(dxf.string());
    double press = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        // An empty drawing: the look at the drawing before the save question is over at once,
        // so that the press comes while the conversion runs.
        {
            int32_t status = 0;
            Kelvo_drawing_clear(&status);
        }
        // The press is posted 300 ms into the conversion, from a thread of its own: the
        // conversion holds the program's thread.
        std::atomic<bool> done{false};
        Clock::time_point posted;
        std::thread presser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            if (done)
                return;
            const QPointF at(100, 100);
            posted = Clock::now();
            QApplication::postEvent(&view, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                           view.mapToGlobal(at), Qt::LeftButton,
                                                           Qt::LeftButton, Qt::NoModifier));
        });
        const int boxes = s.boxes;
        view.OnDateiImportDxf();
        done = true;
        presser.join();
        if (s.boxes != boxes + 1) {
            state.SkipWithError("the conversion ended before the press");
            break;
        }
        const double t = ms_between(posted, s.boxed);
        press += t;
        worst = std::max(worst, t);
        state.SetIterationTime(t / 1000.0);
        QApplication::processEvents();
    }
    state.counters["press_ms"] = press / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_DxfPress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
