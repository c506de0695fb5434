// The modification commands on an offscreen 1920 x 1080 view over 1,000,000 lines (rows of
// 1,000), with the 100,000 lines of the bottom 100 rows selected by a window that the selection
// loop takes from posted mouse presses:
// - Command: move and copy per vector, rotate, scale, layer, line colour and multiply (3), each
//   timed from the selection's return (the loop's blank status pane) to the picture back (the next
//   selection's prompt), against the same exports, the redraw and the clear called directly in
//   the same round (goal: at most 1.2 times); the two layer filters that lie in that span (the
//   loop's end and the next loop's start) measured alone in each round, and the ratio without
//   them;
// - DragMove: a mouse move of the drag per cursor with the 100,000 selected, against
//   DragMoveDirect, the window copy, Kelvo_pick_translate and Kelvo_pick_draw (goal: at most 1.2
//   times);
// - CountPicked: CountPickedElements of 1,000,000 and of 100,000 (goal: within 12 times);
// - ColoursByLayer: colours for all 999 layers on a drawing whose lines lie on 10, against their
//   Kelvo_pick_layer calls (goal: at most 1.2 times).
// Each round puts the drawing back untimed: what a command moved or made lies below the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_points.h"
#include "platform/appkit/resources.h"
#include "platform/gdi/gdi.h"
#include "view_session.h"

namespace {

namespace res = velmar::res;
namespace gdi = platform::gdi;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kLines = 1'000'000;
constexpr std::int32_t kSelected = 100'000;
constexpr double kPi = 3.14159265358979323846;

double ms_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The view session with a status bar whose message pane marks the selection loop's start (the
// window prompt) and end (a blank pane), and the window around the bottom 100 rows.
class Session : public velmar_bench::ViewSession {
public:
    Session() : ViewSession("velmar-modify-bench") {
        view().status_bar = &bar_;
        view().snap_mode = 0;
        ws().selection_kind = 99; // a window
        window_prompt_ = platform::appkit::load_string(res::IDS_SELECT_WINDOW_PROMPT);
        QObject::connect(&bar_, &QStatusBar::messageChanged,
                         [this](const QString& text) { OnMessage(text); });
        previous_prompt_ = velmar::SetValuePrompt([this](const QString&, double& value) {
            value = answer;
            return true;
        });
    }
    ~Session() {
        velmar::SetValuePrompt(std::move(previous_prompt_));
        view().status_bar = nullptr;
    }

    // The drawing of a million lines with room below it, and the window's corners.
    void prepare() {
        if (!drawing(kLines))
            return;
        // The sheet leaves room below the rows, where the commands put what they move or make;
        // the window's top must fall between rows 99 and 100 on the pixel grid.
        for (int shift = 0; shift < 20; ++shift) {
            ws().SetDrawingBounds(-1000.0, -4500.0 + shift * 1.7, 11000.0, 10500.0);
            view().OnZoomenOriginal();
            if (find_window())
                return;
        }
        std::abort();
    }

    // Selects the window's elements directly, as the loop does.
    void pick_window() const {
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        Kelvo_pick(corners.data(), &status);
    }

    // Selects what lies below the rows.
    static void pick_below() {
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        const kelvo_point below[2] = {{-1e7, -1e7}, {1e7, -100.0}};
        Kelvo_pick_bounds(below, 0, &status);
    }

    static std::int32_t picked() {
        int32_t status = 0;
        int32_t count = 0;
        Kelvo_pick_get_count(&count, &status);
        return status == 0 ? count : 0;
    }

    // The mouse input waits in a queue of the session; timers hand it to the view one event at
    // a time, each from a timer of its own, so that a loop started by one event takes the next.
    // (A loop nested in the delivery of a posted event would get no further posted events, and a
    // timer does not fire again while its own event runs.)
    void post_mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        input_.push_back({type, at, button});
        if (input_.size() == 1)
            FeedLater();
    }
    void post_press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        post_mouse(QEvent::MouseButtonPress, at, button);
    }
    // The band's second corner is where the mouse last moved.
    void post_window() {
        post_press(window_press[0]);
        post_mouse(QEvent::MouseMove, window_press[1], Qt::NoButton);
        post_press(window_press[1]);
    }

    // Runs the command with the presses already posted; the span from the selection's return to
    // the next selection's prompt in ms, or a negative number when the selection was not the
    // window's 100,000.
    double run_command(int id) {
        phase_ = Phase::armed;
        view().OnCmdMsg(id, nullptr);
        while (phase_ != Phase::done)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return selected_ == kSelected ? ms_between(returned_, back_) : -1.0;
    }

    double answer = 0.0; // the value prompt's answer
    std::array<kelvo_point, 2> corners{};
    std::array<QPoint, 2> window_press{};

private:
    enum class Phase { idle, armed, selecting, selected, ending, done };

    struct Input {
        QEvent::Type type;
        QPoint at;
        Qt::MouseButton button;
    };

    void FeedLater() {
        auto* timer = new QTimer(&bar_);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            timer->deleteLater();
            Feed();
        });
        timer->start(0);
    }

    void Feed() {
        if (input_.empty())
            return;
        const Input in = input_.front();
        input_.pop_front();
        if (!input_.empty())
            FeedLater();
        const Qt::MouseButtons buttons = in.type == QEvent::MouseMove ? Qt::NoButton : in.button;
        QMouseEvent event(in.type, QPointF(in.at), view().mapToGlobal(QPointF(in.at)), in.button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
    }

    void OnMessage(const QString& text) {
        const bool blank = !text.isEmpty() && text.trimmed().isEmpty();
        switch (phase_) {
        case Phase::armed:
            if (text == window_prompt_)
                phase_ = Phase::selecting;

            break;
        case Phase::selecting:
            if (blank) {
                returned_ = Clock::now();
                selected_ = picked();
                phase_ = Phase::selected;
            }
            break;
        case Phase::selected:
            if (text == window_prompt_) {
                back_ = Clock::now();
                phase_ = Phase::ending;
                post_press({5, 5}, Qt::RightButton);
            }
            break;
        case Phase::ending:
            if (blank)
                phase_ = Phase::done;
            break;
        default:
            break;
        }
    }

    // The window from below the rows to a pixel row between rows 99 and 100: true when the loop's
    // world corners select exactly the 100,000.
    bool find_window() {
        const kelvo_device_point low = velmar::to_window({-500.0, -60.0});
        const kelvo_device_point high = velmar::to_window({10500.0, 1000.0});
        for (int y = high.y - 2; y <= high.y + 2; ++y) {
            window_press = {QPoint(low.x, low.y), QPoint(high.x, y)};
            corners = {velmar::to_world(low.x, low.y), velmar::to_world(high.x, y)};
            pick_window();
            const bool exact = picked() == kSelected;
            int32_t status = 0;
            Kelvo_pick_clear(&status);
            if (exact)
                return true;
        }
        return false;
    }

    QStatusBar bar_;
    std::deque<Input> input_;
    QString window_prompt_;
    velmar::ValuePrompt previous_prompt_;
    Phase phase_ = Phase::idle;
    Clock::time_point returned_{};
    Clock::time_point back_{};
    std::int32_t selected_ = 0;
};

Session& session() {
    static Session s;
    return s;
}

// One command of the table: its id, the points it asks before the selection (world), the value
// typed, the engine's work on the selection when called directly (followed by the redraw when
// `redraw`, and by the clear), and how what lies below the rows afterwards is put back (killed
// when `back` is empty).
struct Command {
    const char* name;
    int id;
    std::vector<kelvo_point> points;
    double answer;
    std::function<void(int32_t& status)> direct;
    bool redraw;
    std::function<void(int32_t& status)> back;
    bool below;
};

// A world point as a click on its pixel gives it.
kelvo_point click_point(double x, double y) {
    const kelvo_device_point d = velmar::to_window({x, y});
    return velmar::to_world(d.x, d.y);
}

// The vector of the clicks at (5000, 6000) and (5000, 4800).
kelvo_point click_vector() {
    const kelvo_point a = click_point(5000.0, 6000.0);
    const kelvo_point b = click_point(5000.0, 4800.0);
    return {b.x - a.x, b.y - a.y};
}

const std::vector<Command>& commands() {
    const std::vector<kelvo_point> vector_clicks = {{5000.0, 6000.0}, {5000.0, 4800.0}};
    static const std::vector<Command> table = {
        {"move per vector", res::ID_VERSCHIEBEN_VEKTOR, vector_clicks, 0.0,
         [](int32_t& status) {
             const kelvo_point v = click_vector();
             Kelvo_pick_translate(v.x, v.y, &status);
         },
         true,
         [](int32_t& status) {
             const kelvo_point v = click_vector();
             Kelvo_pick_translate(-v.x, -v.y, &status);
         },
         true},
        // The originals move below and are drawn there, their copies stay; the originals go.
        {"copy per vector", res::ID_KOPIEREN_VEKTOR, vector_clicks, 0.0,
         [](int32_t& status) {
             const kelvo_point v = click_vector();
             Kelvo_pick_translate(v.x, v.y, &status);
             Kelvo_pick_copy_translate(-v.x, -v.y, &status);
             Kelvo_pick_draw(&status);
         },
         false, nullptr, true},
        // Half a turn about a centre below the rows, and back.
        {"rotate",
         res::ID_DREHEN_WINKEL,
         {{5000.0, -600.0}},
         180.0,
         [](int32_t& status) {
             const kelvo_point c = click_point(5000.0, -600.0);
             Kelvo_pick_rotate(c.x, c.y, kPi, &status);
         },
         true,
         [](int32_t& status) {
             const kelvo_point c = click_point(5000.0, -600.0);
             Kelvo_pick_rotate(c.x, c.y, -kPi, &status);
         },
         true},
        // Twice the size about a centre above the rows, which puts them below, and back.
        {"scale",
         res::ID_AENDERN_SKALIEREN,
         {{5000.0, 3000.0}},
         2.0,
         [](int32_t& status) {
             const kelvo_point c = click_point(5000.0, 3000.0);
             Kelvo_pick_scale(c.x, c.y, 2.0, 2.0, &status);
         },
         true,
         [](int32_t& status) {
             const kelvo_point c = click_point(5000.0, 3000.0);
             Kelvo_pick_scale(c.x, c.y, 0.5, 0.5, &status);
         },
         true},
        {"layer",
         res::ID_AENDERN_FOLIE,
         {},
         7.0,
         [](int32_t& status) { Kelvo_pick_set_layer(7, &status); },
         false,
         nullptr,
         false},
        {"line colour",
         res::ID_LINIENFARBE_ANTIPPEN,
         {},
         0.0,
         [](int32_t& status) { Kelvo_pick_change_line_color(5, &status); },
         true,
         nullptr,
         false},
        {"multiply 3", res::ID_MULTIPLIZIEREN_VEKTOR, vector_clicks, 3.0,
         [](int32_t& status) {
             const kelvo_point v = click_vector();
             for (int k = 1; k <= 3; ++k)
                 Kelvo_pick_copy_translate(k * v.x, k * v.y, &status);
         },
         true, nullptr, true},
    };
    return table;
}

// Puts back what the command moved below the rows, or kills what it left there.
void put_back(const Command& c) {
    if (!c.below)
        return;
    int32_t status = 0;
    Session::pick_below();
    if (c.back)
        c.back(status);
    else
        Kelvo_pick_kill(&status);
    Kelvo_pick_clear(&status);
}

// Each round: the command through its loops, the drawing put back, then the same work called
// directly on the same selection, put back again.
void BM_Command(benchmark::State& state) {
    Session& s = session();
    s.prepare();
    const Command& c = commands()[static_cast<std::size_t>(state.range(0))];
    s.view().choose_line_color = [](int& position) {
        position = 5;
        return true;
    };
    double ours = 0.0;
    double direct = 0.0;
    double filters = 0.0;
    for (auto _ : state) {
        for (const kelvo_point& p : c.points) {
            const kelvo_device_point d = velmar::to_window(p);
            s.post_press({d.x, d.y});
        }
        s.post_window();
        s.answer = c.answer;
        const double t = s.run_command(c.id);
        if (t < 0.0) {
            state.SkipWithError("the window did not select the 100,000");
            break;
        }
        put_back(c);

        s.pick_window();
        if (Session::picked() != kSelected) {
            state.SkipWithError("the drawing was not put back");
            break;
        }
        const auto start = Clock::now();
        int32_t status = 0;
        c.direct(status);
        if (c.redraw)
            Kelvo_view_update(&status);
        Kelvo_pick_clear(&status);
        const double d = ms_between(start, Clock::now());
        put_back(c);

        // The layer filters of the loop's end and of the next loop's start lie in the span.
        const auto filters_start = Clock::now();
        s.ws().ApplyLayerFilter();
        s.ws().ApplyLayerFilter();
        const double f = ms_between(filters_start, Clock::now());

        ours += t;
        direct += d;
        filters += f;
        state.SetIterationTime(t / 1000.0);
    }
    s.view().choose_line_color = nullptr;
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["direct_ms"] = direct / runs;
    state.counters["ratio"] = ours / direct;
    state.counters["filters_ms"] = filters / runs;
    // The span less the two filters, which belong to the selections.
    state.counters["net_ratio"] = (ours - filters) / direct;
    state.SetLabel(c.name);
}
BENCHMARK(BM_Command)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Moves of the drag, in a circle of 100 pixels around the window's middle.
template <typename Move>
void run_moves(benchmark::State& state, Move&& move) {
    int i = 0;
    for (auto _ : state) {
        const double a = (i++ % 360) * kPi / 180.0;
        move(QPoint(960 + static_cast<int>(std::lround(100.0 * std::cos(a))),
                    540 - static_cast<int>(std::lround(100.0 * std::sin(a)))));
    }
}

void BM_DragMove(benchmark::State& state) {
    Session& s = session();
    s.prepare();
    velmar::CVelmarView& view = s.view();
    s.post_window();
    view.OnCmdMsg(res::ID_VERSCHIEBEN_CURSOR, nullptr);
    if (view.interaction_state != 5 || Session::picked() != kSelected) {
        state.SkipWithError("no drag of the 100,000");
        return;
    }
    // The first move starts the drag.
    view.OnMouseMove(0, QPoint(960, 540));
    run_moves(state, [&view](QPoint p) { view.OnMouseMove(0, p); });
    // The right button puts the selection back.
    view.OnRButtonDown(0, QPoint(960, 540));
    state.SetLabel("100,000 selected");
}
BENCHMARK(BM_DragMove)->Unit(benchmark::kMillisecond);

// The window copied from a buffer of its size, the selection moved and drawn.
void BM_DragMoveDirect(benchmark::State& state) {
    Session& s = session();
    s.prepare();
    platform::wnd::Window* window = s.view().record();
    const platform::wnd::Rect client = window->client_rect();
    gdi::Bitmap* bitmap = gdi::bitmap_create(client.right, client.bottom);
    gdi::Dc* buffer = gdi::dc_create_memory(window->dc());
    gdi::select_object(buffer, bitmap);
    gdi::bit_blt(buffer, 0, 0, client.right, client.bottom, window->dc(), 0, 0);
    s.pick_window();
    int32_t status = 0;
    double sign = 1.0;
    for (auto _ : state) {
        Kelvo_pick_translate(sign * 10.0, 0.0, &status);
        gdi::bit_blt(window->dc(), 0, 0, client.right, client.bottom, buffer, 0, 0);
        Kelvo_pick_draw(&status);
        sign = -sign;
    }
    if (sign < 0.0)
        Kelvo_pick_translate(-10.0, 0.0, &status);
    Kelvo_pick_clear(&status);
    gdi::dc_delete(buffer);
    gdi::object_delete(bitmap);
    state.SetLabel("100,000 selected");
}
BENCHMARK(BM_DragMoveDirect)->Unit(benchmark::kMillisecond);

void BM_CountPicked(benchmark::State& state) {
    Session& s = session();
    s.prepare();
    int32_t status = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0) == kLines)
            Kelvo_pick_all(1, &status);
        else
            s.pick_window();
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.ws().CountPickedElements());
    }
    state.SetLabel(std::to_string(state.range(0)) + " selected");
}
BENCHMARK(BM_CountPicked)->Arg(kSelected)->Arg(kLines)->Unit(benchmark::kMillisecond);

// The rows in ten bands of 100, on layers 1 to 10; every layer 1..999 given a colour.
void BM_ColoursByLayer(benchmark::State& state) {
    Session& s = session();
    s.prepare();
    int32_t status = 0;
    for (int band = 0; band < 10; ++band) {
        Kelvo_pick_clear(&status);
        const kelvo_point rows[2] = {{-100.0, band * 1000.0 - 1.0},
                                     {10100.0, (band + 1) * 1000.0 - 2.0}};
        Kelvo_pick_bounds(rows, 0, &status);
        Kelvo_pick_set_layer(band + 1, &status);
    }
    Kelvo_pick_clear(&status);
    s.view().choose_layer_colors = [](std::array<int, 1000>& colours) {
        for (std::size_t layer = 0; layer < colours.size(); ++layer)
            colours[layer] = 1 + static_cast<int>(layer % 127);
        return true;
    };
    double ours = 0.0;
    double direct = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        s.view().OnCmdMsg(res::ID_LINIENFARBE_ZUORDNUNG, nullptr);
        const auto between = Clock::now();
        for (int layer = 1; layer < 1000; ++layer) {
            Kelvo_pick_clear(&status);
            Kelvo_pick_layer(layer, &status);
        }
        Kelvo_pick_clear(&status);
        const auto end = Clock::now();
        ours += ms_between(start, between);
        direct += ms_between(between, end);
        state.SetIterationTime(ms_between(start, between) / 1000.0);
    }
    s.view().choose_layer_colors = nullptr;
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["direct_ms"] = direct / runs;
    state.counters["ratio"] = ours / direct;
    state.SetLabel("10 layers used, 999 coloured");
}
BENCHMARK(BM_ColoursByLayer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
