// The filter commands on an offscreen 1920 x 1080 view over 100,000 and 1,000,000 lines (rows of
// 1,000) spread over the layers 1 to 100, their dialogs answered in their real windows:
// - LayerFilter: Filter > "Folien" with layers 1 to 10 switched off, timed from the press on OK
//   to the finished picture, against ApplyLayerFilter and UpdateView called directly in the same
//   round (goal: at most 1.1 times; 1,000,000 lines within 12 times 100,000);
// - KindFilter: Filter > "Elementtypen" with "Strecken" ticked again, the same span against
//   ApplyKindFilter and UpdateView (goal: at most 1.1 times; within 12 times);
// - SelectByLayers: "Elementauswahl" with layers 1 to 10 ticked, from OK to the selection made,
//   against the same Kelvo_pick_layer calls (goal: at most 1.1 times);
// - LayerDialogShown: Filter > "Folien" over 1,000 named layers, from the command to the tree
//   shown (goal: within 50 ms);
// - Berechnen: "&Berechnen" of the settings page "Bildmaße", the extents of all lines into its
//   fields, against Kelvo_pick_all, Kelvo_pick_inquire_bounds and Kelvo_pick_clear (goal: at most
//   1.1 times).
// Each round puts the drawing back untimed: every layer shown, or the lines hidden.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "app/model/layer_dialog_slot.h"
#include "app/model/layer_table.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/darstellungsfolien_dlg.h"
#include "app/workspace_dialogs/set_page1.h"
#include "view_session.h"

namespace {

namespace res = velmar::res;
using Clock = std::chrono::steady_clock;

constexpr int kLayers = 100;
constexpr int kSwitched = 10; // layers 1..10

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs act on the modal dialog of type D as soon as it is the active one.
template <class D>
void answer(std::function<void(D&)> act) {
    QTimer::singleShot(0, [act] {
        if (auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget()))
            act(*dialog);
        else
            answer<D>(act);
    });
}

// Answers the next layer tree: a click on each of the layers 1 to 10 (switching them in mode 0),
// then OK, whose time goes into ok.
void click_layers_and_ok(Clock::time_point& ok) {
    answer<velmar::CDarstellungsfolienDlg>([&ok](velmar::CDarstellungsfolienDlg& d) {
        for (int layer = 1; layer <= kSwitched; ++layer)
            d.Tree()->setCurrentItem(d.LayerItem(layer));
        ok = Clock::now();
        static_cast<QPushButton*>(d.GetDlgItem(1))->click();
    });
}

class Session : public velmar_bench::ViewSession {
public:
    Session() : ViewSession("velmar-settings-bench") {}

    // Drawing 1 with n lines, line i on layer i % 100 + 1, fitted into the window and drawn with
    // every layer and kind shown.
    void prepare(std::int64_t n) {
        if (n == lines_)
            return;
        view().SetInteractionState(0);
        velmar_bench::fill_with_lines(n, kLayers);
        ws().FitDrawingBounds();
        view().OnZoomenOriginal();
        lines_ = n;
        show_all();
    }

    // Every layer and kind shown, and drawn so.
    void show_all() {
        ws().layers.SetAllVisible(1);
        ws().display_kinds = {1, 1, 1, 1, 1, 1};
        ws().ApplyLayerFilter();
        ws().ApplyKindFilter();
        ws().UpdateView();
        QApplication::processEvents();
    }

private:
    std::int64_t lines_ = -1;
};

// The session lives until main ends it: Qt's thread storage, made while the benchmarks run, is
// gone by the time static objects are destroyed, and the view's window needs it to close.
std::unique_ptr<Session>& session_slot() {
    static std::unique_ptr<Session> s;
    return s;
}

Session& session() {
    std::unique_ptr<Session>& s = session_slot();
    if (!s)
        s = std::make_unique<Session>();
    return *s;
}

void report(benchmark::State& state, double ours, double direct, const std::string& label) {
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["direct_ms"] = direct / runs;
    state.counters["ratio"] = ours / direct;
    state.SetLabel(label);
}

// A filter command against its direct calls. Each round puts the drawing back untimed (reset),
// runs the command with its dialog answered (answer sets ok at the press on OK) and checks what it
// changed (applied); then, after another reset, the same change made directly (direct). Both spans
// end with the finished picture.
struct FilterRound {
    int id;
    std::function<void()> reset;
    std::function<void(Clock::time_point& ok)> answer;
    std::function<bool()> applied;
    std::function<void()> direct;
};

void run_filter(benchmark::State& state, const FilterRound& round, const std::string& label) {
    Session& s = session();
    s.prepare(state.range(0));
    double ours = 0.0;
    double direct = 0.0;
    for (auto _ : state) {
        round.reset();
        Clock::time_point ok{};
        round.answer(ok);
        s.view().OnCmdMsg(round.id, nullptr);
        QApplication::processEvents();
        const double t = ms_between(ok, Clock::now());
        if (!round.applied()) {
            state.SkipWithError("the dialog's choice was not applied");
            break;
        }

        round.reset();
        const auto start = Clock::now();
        round.direct();
        s.ws().UpdateView();
        QApplication::processEvents();
        direct += ms_between(start, Clock::now());
        ours += t;
        state.SetIterationTime(t / 1000.0);
    }
    s.show_all();
    report(state, ours, direct, std::to_string(state.range(0)) + label);
}

void BM_LayerFilter(benchmark::State& state) {
    velmar::CDrawingWorkspace& ws = session().ws();
    run_filter(state,
               {res::ID_FILTER_FOLIEN, [] { session().show_all(); }, click_layers_and_ok,
                [&ws] {
                    return ws.layers.IsVisible(kSwitched) == 0 &&
                           ws.layers.IsVisible(kSwitched + 1) != 0;
                },
                [&ws] {
                    for (int layer = 1; layer <= kSwitched; ++layer)
                        ws.layers.SetVisible(layer, 0);
                    ws.ApplyLayerFilter();
                }},
               " lines, 10 of 100 layers hidden");
}
BENCHMARK(BM_LayerFilter)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_KindFilter(benchmark::State& state) {
    velmar::CDrawingWorkspace& ws = session().ws();
    const auto lines = [&ws](int shown) {
        ws.display_kinds[3] = shown;
        ws.ApplyKindFilter();
    };
    run_filter(state,
               {res::ID_FILTER_ELEMENTTYPEN,
                [&ws, lines] {
                    lines(0);
                    ws.UpdateView();
                    QApplication::processEvents();
                },
                [](Clock::time_point& ok) {
                    answer<velmar::CDarzustellendeElementeDlg>(
                        [&ok](velmar::CDarzustellendeElementeDlg& d) {
                            static_cast<QCheckBox*>(d.GetDlgItem(1029))->click();
                            ok = Clock::now();
                            static_cast<QPushButton*>(d.GetDlgItem(1))->click();
                        });
                },
                [&ws] { return ws.display_kinds[3] == 1; }, [lines] { lines(1); }},
               " lines shown again");
}
BENCHMARK(BM_KindFilter)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_SelectByLayers(benchmark::State& state) {
    Session& s = session();
    s.prepare(state.range(0));
    // The layer tree the program installs for the selection.
    const velmar::LayerDialog previous = velmar::SetLayerDialog(
        [](velmar::CLayerTable& table, const QString& caption, QWidget* parent) {
            velmar::CDarstellungsfolienDlg dialog(table, caption, parent);
            return dialog.DoModal() == platform::appkit::IDOK;
        });
    double ours = 0.0;
    double direct = 0.0;
    int32_t status = 0;
    for (auto _ : state) {
        Kelvo_pick_clear(&status);
        Clock::time_point ok{};
        click_layers_and_ok(ok);
        if (s.ws().SelectByLayers() != 1) {
            state.SkipWithError("the selection was cancelled");
            break;
        }
        const double t = ms_between(ok, Clock::now());
        int32_t count = 0;
        Kelvo_pick_get_count(&count, &status);
        if (count != state.range(0) / 10) {
            state.SkipWithError("the selection is not the lines of layers 1 to 10");
            break;
        }

        Kelvo_pick_clear(&status);
        const auto start = Clock::now();
        Kelvo_pick_clear(&status);
        for (int layer = 1; layer <= kSwitched; ++layer)
            Kelvo_pick_layer(layer, &status);
        direct += ms_between(start, Clock::now());
        ours += t;
        state.SetIterationTime(t / 1000.0);
    }
    Kelvo_pick_clear(&status);
    velmar::SetLayerDialog(previous);
    report(state, ours, direct, std::to_string(state.range(0)) + " lines, 10 layers ticked");
}
BENCHMARK(BM_SelectByLayers)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_LayerDialogShown(benchmark::State& state) {
    Session& s = session();
    s.prepare(100'000);
    for (int layer = 1; layer <= velmar::CLayerTable::kMaxLayer; ++layer)
        s.ws().layers.SetName(layer, "Folie " + std::to_string(layer) + " Bestand Erdgeschoss");
    for (auto _ : state) {
        Clock::time_point shown{};
        answer<velmar::CDarstellungsfolienDlg>([&shown](velmar::CDarstellungsfolienDlg& d) {
            shown = Clock::now();
            static_cast<QPushButton*>(d.GetDlgItem(2))->click();
        });
        const auto start = Clock::now();
        s.view().OnCmdMsg(res::ID_FILTER_FOLIEN, nullptr);
        state.SetIterationTime(ms_between(start, shown) / 1000.0);
    }
    for (int layer = 1; layer <= velmar::CLayerTable::kMaxLayer; ++layer)
        s.ws().layers.SetName(layer, "");
    state.SetLabel("1,000 named layers");
}
BENCHMARK(BM_LayerDialogShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Berechnen(benchmark::State& state) {
    Session& s = session();
    s.prepare(state.range(0));
    velmar::CSetPage1 page;
    page.m_compute_allowed = 1;
    page.UpdateData(false);
    double ours = 0.0;
    double direct = 0.0;
    int32_t status = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        page.OnBerechnen();
        const auto between = Clock::now();
        kelvo_point low{0.0, 0.0};
        kelvo_point high{0.0, 0.0};
        Kelvo_pick_all(1, &status);
        Kelvo_pick_inquire_bounds(&low, &high, &status);
        Kelvo_pick_clear(&status);
        const auto end = Clock::now();
        if (page.m_x_max != high.x || page.m_y_max != high.y) {
            state.SkipWithError("the page did not take the extents");
            break;
        }
        ours += ms_between(start, between);
        direct += ms_between(between, end);
        state.SetIterationTime(ms_between(start, between) / 1000.0);
    }
    report(state, ours, direct, std::to_string(state.range(0)) + " lines");
}
BENCHMARK(BM_Berechnen)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    session_slot().reset();
    benchmark::Shutdown();
    return 0;
}
