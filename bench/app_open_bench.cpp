// Opening a drawing through the program's window, on a 1920 x 1080 view above a status bar with
// the progress bar of long openings, offscreen or on the display QT_QPA_PLATFORM=xcb names:
// - Open: from the open dialog's answer to the first complete picture shown (the view's paint
//   after the opening), against Kelvo_drawing_load + Kelvo_view_adapt of the same file on the
//   same view, timed in turn in every iteration: counters engine_ms and ratio (goal at most
//   1.2). Files of 100,000 and 1,000,000 lines saved by SaveDrawingTo (goal: the million at most
//   12 times the hundred thousand).
// - Press: a left press posted while the million lines are redrawn ends the redraw: counter
//   press_ms from the post to the redraw's return (goal at most 20).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/res/resource_ids.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "status_view.h"
#include "tests/support/event_counter.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The run's Qt application, start directory (a copy of the shell tests' one), dialogs answered
// in their place, and a started view of 1920 x 1080.
class Session {
public:
    Session() {
        app_ = velmar_bench::offscreen_app<QApplication>();
        velmar::res::install_resources();
        dir_ = velmar_bench::make_temp_folder("velmar-open-bench");
        fs::copy(fs::path(VELMAR_FIXTURES) / "app", dir_, fs::copy_options::recursive);
        fs::create_directory(dir_ / "Bilder");
        platform::appkit::set_start_directory(dir_);
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDNO); });
        platform::appkit::set_file_dialog_hook(
            [this](const platform::appkit::FileDialogRequest&) -> std::optional<QString> {
                answered = Clock::now();
                return answer;
            });
        const velmar_bench::StatusView shown = velmar_bench::make_status_view(doc_);
        window_ = shown.window;
        view_ = shown.view;
        QStatusBar* status_bar = shown.status_bar;
        view_->installEventFilter(&paints);
        bar_ = status_bar->findChild<QProgressBar*>(QStringLiteral("progress"));
        if (bar_ == nullptr)
            std::abort();
        bar_->installEventFilter(&bar_paints);
    }
    ~Session() {
        bar_->removeEventFilter(&bar_paints);
        view_->removeEventFilter(&paints);
        delete window_;
        platform::appkit::set_file_dialog_hook({});
        platform::appkit::set_message_box_hook({});
        platform::appkit::set_start_directory({});
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    velmar::CVelmarView& view() { return *view_; }
    std::string folder() const { return (dir_ / "Bilder").string() + "/"; }

    // Drawing 1 with n lines in rows of 1,000, saved by SaveDrawingTo as "lines<n>.vlm" into
    // "Bilder"; made once per run.
    const std::string& line_file(std::int64_t n) {
        std::string& file = files_[n];
        if (!file.empty())
            return file;
        velmar_bench::fill_with_lines(n);
        view_->Workspace().FitDrawingBounds();
        file = "lines" + std::to_string(n) + ".vlm";
        if (view_->Workspace().SaveDrawingTo(folder(), file) != 1)
            std::abort();
        return file;
    }

    std::optional<QString> answer;
    Clock::time_point answered;
    velmar_test::EventCounter paints{QEvent::Paint};
    velmar_test::EventCounter bar_paints{QEvent::Paint};

private:
    std::unique_ptr<QApplication> app_;
    fs::path dir_;
    velmar::CVelmarDoc doc_;
    QWidget* window_ = nullptr;
    velmar::CVelmarView* view_ = nullptr;
    QProgressBar* bar_ = nullptr;
    std::map<std::int64_t, std::string> files_;
};

Session& session() {
    static Session s;
    return s;
}

void BM_Open(benchmark::State& state) {
    Session& s = session();
    const std::string& file = s.line_file(state.range(0));
    const std::string folder = s.folder();
    s.answer = QString::fromStdString(folder + file);
    double engine = 0.0;
    double app = 0.0;
    double paint = 0.0;
    const int bar_paints = s.bar_paints.count;
    for (auto _ : state) {
        int32_t status = 0;
        auto start = Clock::now();
        // Into the edited drawing's slot, which has the window's view.
        Kelvo_drawing_load(folder.c_str(), file.c_str(), s.view().Workspace().edited_drawing_id,
                           &status);
        Kelvo_view_adapt(&status);
        engine += ms_since(start);
        if (status != 0)
            state.SkipWithError("the engine's load failed");

        const int paints = s.paints.count;
        s.view().OnFileOpen();
        const auto opened = Clock::now();
        while (s.paints.count == paints)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double t = ms_since(s.answered);
        app += t;
        paint += ms_since(opened);
        state.SetIterationTime(t / 1000.0);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["engine_ms"] = engine / runs;
    state.counters["ratio"] = app / engine;
    // Of the window's time: from the opening's return to the paint.
    state.counters["paint_ms"] = paint / runs;
    // Paints of the progress bar in one opening (none where it did not show, under 250 ms).
    state.counters["bar_paints"] = (s.bar_paints.count - bar_paints) / runs;
}
BENCHMARK(BM_Open)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PressEndsRedraw(benchmark::State& state) {
    Session& s = session();
    velmar::CVelmarView& view = s.view();
    const std::string& file = s.line_file(1'000'000);
    s.answer = QString::fromStdString(s.folder() + file);
    view.OnFileOpen();
    QApplication::processEvents();
    double press = 0.0;
    double worst = 0.0;
    for (auto _ : state) {
        // The press is posted 30 ms into the redraw.
        const auto start = Clock::now();
        std::optional<Clock::time_point> posted;
        view.Workspace().progress.SetBreakTest([&] {
            if (!posted && ms_since(start) >= 30.0) {
                posted = Clock::now();
                const QPointF at(100, 100);
                QApplication::postEvent(&view, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                               view.mapToGlobal(at), Qt::LeftButton,
                                                               Qt::LeftButton, Qt::NoModifier));
            }
            return view.BreakTest();
        });
        view.OnBildNeuZeichnen();
        if (!posted) {
            state.SkipWithError("the redraw ended before the press");
            break;
        }
        const double t = ms_since(*posted);
        press += t;
        worst = std::max(worst, t);
        state.SetIterationTime(t / 1000.0);
        QApplication::processEvents();
    }
    view.Workspace().progress.SetBreakTest([&view] { return view.BreakTest(); });
    state.counters["press_ms"] = press / static_cast<double>(state.iterations());
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_PressEndsRedraw)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
