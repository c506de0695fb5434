// Printing through the workspace's plot onto an A4 PDF page at 1200 dpi, on a full-HD headless
// view, drawings of 100,000 and 1,000,000 lines in rows of 1,000.
//
// - Fit (BM_PlotFit): PlotDrawing with "Blatt optimiert plotten", timed against the screen
//   redraw of the same drawing (counter redraw_ms, ratio_redraw) and against the same lines
//   drawn with QPainter::drawLine onto a QPdfWriter (counter painter_ms, ratio_painter, goal at
//   most 2). Counter bytes_per_line: the PDF's size per line (goal at most 48). Goal: the
//   million at most 12 times the hundred thousand.
// - Window (BM_PlotWindow): the whole drawing as a window at 1 : 100 with frame 1, which copies
//   the drawing into drawing 2, places and masks it; counter ratio_fit against the fit print of
//   the same drawing (goal at most 1.5), and rss_growth: resident memory after the plot over
//   before it, after a first plot of each kind (goal at most 1.1, drawing 2 is emptied after the
//   plot).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "include/mtl10.h"
#include "platform/appkit/application.h"
#include "platform/gdi/gdi.h"
#include "platform/window/window.h"
#include "realistic_dxf.h"
#include "workspace_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDpi = 1200;

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Resident memory of the process in bytes.
double resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// The run's Qt application, a start directory copied from the workspace fixture and a
// workspace started on a 1920 x 1080 headless window.
class Session : public velmar_bench::WorkspaceSession {
public:
    Session() : WorkspaceSession("velmar-plot-bench") {}

    // Drawing 1 with n lines, made when n changes.
    void lines(std::int64_t n) {
        if (n == lines_)
            return;
        velmar_bench::fill_with_lines(n);
        ws().FitDrawingBounds();
        lines_ = n;
    }

    // The realistic DXF drawing of the entities converted in the start directory and opened;
    // the size of its binary drawing file saved by the workspace.
    std::int64_t open_realistic(std::int64_t entities) {
        const fs::path fixtures(VELMAR_FIXTURES);
        for (const char* file : {"dxfcol.txt", "dxfline.txt", "dxffonts.txt", "dxfascii.txt"})
            fs::copy_file(fixtures / "converter" / file, dir() / file,
                          fs::copy_options::overwrite_existing);
        if (!velmar_bench::write_realistic_dxf(dir() / "plan.dxf", entities,
                                               velmar_bench::DxfRelease::r12))
            std::abort();
        const fs::path previous = fs::current_path();
        fs::current_path(dir());
        mtlDxfInit();
        // The converter reads its font keys from the engine configuration of the start directory.
        mtlDxfSetConfigFileName((dir() / "INIT" / "CONFIG").c_str());
        mtlDxfSetProtoLevel(3);
        std::string name = "plan";
        const mtlDxfResult converted = mtlDxfToKlv(name.data(), "plan.klv");
        fs::current_path(previous);
        const std::string folder = dir().string() + "/";
        if (converted > MTL_DXF_ERRORS || ws().LoadDrawing(folder, "plan.klv") != 1 ||
            ws().SaveDrawingTo(folder, "plan.vlm") != 1)
            std::abort();
        lines_ = -1;
        return static_cast<std::int64_t>(fs::file_size(dir() / "plan.vlm"));
    }

    QString pdf() const { return QString::fromStdString((dir() / "plot.pdf").string()); }

    // One plot onto a fresh A4 PDF writer at 1200 dpi; milliseconds.
    double plot() {
        const auto t = Clock::now();
        QPdfWriter writer(pdf());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kDpi);
        platform::gdi::Dc* dc = platform::gdi::dc_create_printer(&writer);
        if (dc == nullptr || ws().PlotDrawing(reinterpret_cast<kelvo_dc>(dc)) != 1)
            std::abort();
        platform::gdi::dc_delete(dc);
        return ms_since(t);
    }

    // The screen redraw of drawing 1; milliseconds.
    double redraw() {
        const auto t = Clock::now();
        ws().UpdateView();
        return ms_since(t);
    }

    // The lines of fill_with_lines drawn with QPainter::drawLine onto an A4 PDF writer, fitted
    // as the fit print fits them; milliseconds.
    double painter_lines(std::int64_t n) {
        const auto t = Clock::now();
        QPdfWriter writer(QString::fromStdString((dir() / "painter.pdf").string()));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kDpi);
        QPainter p(&writer);
        const double width = 10000.0, height = static_cast<double>((n + 999) / 1000) * 10.0;
        const double k = std::min(writer.width() / width, writer.height() / height);
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % 1000) * 10.0;
            const double y = static_cast<double>(i / 1000) * 10.0;
            p.drawLine(QPointF(x * k, writer.height() - y * k),
                       QPointF((x + 7.0) * k, writer.height() - (y + 5.0) * k));
        }
        p.end();
        return ms_since(t);
    }

private:
    std::int64_t lines_ = -1;
};

Session& session() {
    static Session s;
    return s;
}

void BM_PlotFit(benchmark::State& state) {
    Session& s = session();
    const std::int64_t n = state.range(0);
    s.lines(n);
    velmar::CDrawingWorkspace& ws = s.ws();
    ws.plot_fit_to_sheet = 1;
    double plot_ms = 0, redraw_ms = 0, painter_ms = 0;
    for (auto _ : state) {
        const double p = s.plot();
        plot_ms += p;
        redraw_ms += s.redraw();
        painter_ms += s.painter_lines(n);
        state.SetIterationTime(p / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["redraw_ms"] = redraw_ms / runs;
    state.counters["painter_ms"] = painter_ms / runs;
    state.counters["ratio_redraw"] = plot_ms / redraw_ms;
    state.counters["ratio_painter"] = plot_ms / painter_ms;
    state.counters["bytes_per_line"] =
        static_cast<double>(QFile(s.pdf()).size()) / static_cast<double>(n);
}
BENCHMARK(BM_PlotFit)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PlotWindow(benchmark::State& state) {
    Session& s = session();
    const std::int64_t n = state.range(0);
    s.lines(n);
    velmar::CDrawingWorkspace& ws = s.ws();
    ws.drawing_unit = 2;
    ws.plot_scale = 100.0;
    ws.plot_frame = 1;
    ws.plot_window_x = ws.sheet_x_min;
    ws.plot_window_y = ws.sheet_y_min;
    ws.plot_window_length = ws.sheet_x_max - ws.sheet_x_min;
    ws.plot_window_height = ws.sheet_y_max - ws.sheet_y_min;
    double window_ms = 0, fit_ms = 0;
    // One plot of each kind first, so that the memory compared is the drawings', not what the
    // PDF writer and the fonts make once per process.
    for (const int fit : {1, 0}) {
        ws.plot_fit_to_sheet = fit;
        s.plot();
    }
    const double rss_before = resident_bytes();
    for (auto _ : state) {
        ws.plot_fit_to_sheet = 0;
        const double w = s.plot();
        window_ms += w;
        ws.plot_fit_to_sheet = 1;
        fit_ms += s.plot();
        state.SetIterationTime(w / 1000.0);
    }
    state.counters["ratio_fit"] = window_ms / fit_ms;
    state.counters["rss_growth"] = resident_bytes() / rss_before;
}
BENCHMARK(BM_PlotWindow)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_PlotRealistic(benchmark::State& state) {
    Session& s = session();
    const std::int64_t file_bytes = s.open_realistic(state.range(0));
    s.ws().plot_fit_to_sheet = 1;
    for (auto _ : state)
        state.SetIterationTime(s.plot() / 1000.0);
    state.counters["file_bytes"] = static_cast<double>(file_bytes);
    state.counters["pdf_bytes"] = static_cast<double>(QFile(s.pdf()).size());
    state.counters["pdf_over_file"] =
        static_cast<double>(QFile(s.pdf()).size()) / static_cast<double>(file_bytes);
}
BENCHMARK(BM_PlotRealistic)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
