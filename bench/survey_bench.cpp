// Survey points in bulk, on a full-HD headless view:
// - BM_ReadKor: a coordinate file of 100,000 points read by the import dialog, against the
//   100,000 CreateSurveyPoint calls of the same points alone, with the sheet fitted (argument 1)
//   and without (0). Goal: ratio at most 1.1.
// - BM_WriteKor: those points written into a coordinate file (CollectSurveyPoints, one
//   NextSurveyPoint and one line per point), against the collection and the walk alone. Goal:
//   ratio at most 1.2.
// - BM_FindSurveyPoint: FindSurveyPoint of the last point among 1,000,000 lines, against one
//   Kelvo_pick_assoz walk over the same drawing. Goal: ratio at most 1.2.
// The drawing is made anew outside the time of every iteration.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/formats/koordinaten_lesen_dlg.h"
#include "app/formats/kor_file.h"
#include "app/model/assoc_match.h"
#include "app/model/drawing_workspace.h"
#include "app/model/survey_point.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/window/window.h"
#include "workspace_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kPoints = 100'000;
constexpr std::int64_t kLines = 1'000'000;

// The run's application, a start directory with the shipped point symbol and a workspace on a
// 1920 x 1080 headless window; message boxes are answered at once.
// The point definition's symbol of the shipped data.
void add_point_symbol(const fs::path& dir) {
    fs::create_directories(dir / "SYMBOLE" / "ALLGEM");
    fs::copy_file(fs::path(VELMAR_FIXTURES) / ".." / ".." / "app" / "data" / "SYMBOLE" / "ALLGEM" /
                      "KREIS.VLM",
                  dir / "SYMBOLE" / "ALLGEM" / "KREIS.VLM");
}

class Session : public velmar_bench::WorkspaceSession {
public:
    Session() : WorkspaceSession("velmar-survey-bench", add_point_symbol) {
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
        ws().draw_after_create = 0;
        // The points on a grid of 1,000 columns, numbered P0, P1, ...
        std::ofstream out(kor_file(), std::ios::binary);
        for (int i = 0; i < kPoints; ++i) {
            velmar::KorRecord r{"P" + std::to_string(i), 1000.0 + (i % 1000) * 2.0,
                                5000.0 + (i / 1000) * 2.0, 100.0 + i * 0.001, ""};
            out << velmar::FormatKorLine(r.number, r.x, r.y, r.height) << "\r\n";
            records_.push_back(r);
        }
    }
    fs::path kor_file() const { return dir() / "Punkte.KOR"; }
    const std::vector<velmar::KorRecord>& records() const { return records_; }

private:
    std::vector<velmar::KorRecord> records_;
};

Session& session() {
    static Session s;
    return s;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void clear_drawing() {
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    Kelvo_drawing_clear(&status);
}

velmar::CSurveyPoint point_of(const velmar::KorRecord& r) {
    velmar::CSurveyPoint p;
    std::memcpy(p.number.data(), r.number.data(), r.number.size());
    p.number[r.number.size()] = '\0';
    p.x = r.x;
    p.y = r.y;
    p.height = r.height;
    return p;
}

void create_all(Session& s) {
    for (const velmar::KorRecord& r : s.records())
        s.ws().CreateSurveyPoint(point_of(r));
}

void BM_ReadKor(benchmark::State& state) {
    Session& s = session();
    double calls = 0.0;
    double import = 0.0;
    for (auto _ : state) {
        clear_drawing();
        auto start = Clock::now();
        create_all(s);
        calls += seconds_since(start);

        clear_drawing();
        velmar::CKoordinatenLesenDlg dialog(&s.ws(), nullptr);
        dialog.m_fileName = QString::fromStdString(s.kor_file().string());
        dialog.m_adaptSheet = static_cast<int>(state.range(0));
        dialog.OnInitDialog();
        start = Clock::now();
        dialog.OnStart();
        const double t = seconds_since(start);
        import += t;
        state.SetIterationTime(t);
        if (s.ws().CollectSurveyPoints() != 1) {
            state.SkipWithError("nothing was read");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["calls_ms"] = calls * 1000.0 / n;
    state.counters["ratio"] = import / calls;
    state.counters["points"] = kPoints;
}
// With the sheet fitted around the points (one redraw of the whole drawing) and without.
BENCHMARK(BM_ReadKor)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_WriteKor(benchmark::State& state) {
    Session& s = session();
    clear_drawing();
    create_all(s);
    const fs::path out = s.kor_file().parent_path() / "Geschrieben.KOR";
    double walk = 0.0;
    double writing = 0.0;
    for (auto _ : state) {
        velmar::CDrawingWorkspace& ws = s.ws();
        velmar::CSurveyPoint point;
        int walked = 0;
        auto start = Clock::now();
        ws.CollectSurveyPoints();
        while (ws.NextSurveyPoint(point) == 1)
            ++walked;
        walk += seconds_since(start);

        int written = 0;
        start = Clock::now();
        velmar::KorWriter writer;
        writer.Begin(out);
        ws.CollectSurveyPoints();
        while (ws.NextSurveyPoint(point) == 1) {
            writer.Write(point.number.data(), point.x, point.y, point.height);
            ++written;
        }
        const bool committed = writer.Commit() == velmar::KorWriteStatus::ok;
        const double t = seconds_since(start);
        writing += t;
        state.SetIterationTime(t);
        if (!committed || walked != kPoints || written != kPoints) {
            state.SkipWithError("the points were not all written");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["walk_ms"] = walk * 1000.0 / n;
    state.counters["ratio"] = writing / walk;
    state.counters["points"] = kPoints;
}
BENCHMARK(BM_WriteKor)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindSurveyPoint(benchmark::State& state) {
    Session& s = session();
    velmar::CDrawingWorkspace& ws = s.ws();
    velmar_bench::fill_with_lines(kLines);
    ws.CreateSurveyPoint(point_of(s.records().back()));
    const std::string nothing = "kein Punkt";
    double walk = 0.0;
    double find = 0.0;
    for (auto _ : state) {
        int32_t status = 0;
        auto start = Clock::now();
        Kelvo_pick_clear(&status);
        Kelvo_pick_assoz(9, velmar::AssocEquals, reinterpret_cast<uintptr_t>(&nothing), &status);
        walk += seconds_since(start);

        velmar::CSurveyPoint point = point_of(s.records().back());
        start = Clock::now();
        const int found = ws.FindSurveyPoint(point);
        const double t = seconds_since(start);
        find += t;
        state.SetIterationTime(t);
        if (found != 1) {
            state.SkipWithError("the point was not found");
            return;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["walk_ms"] = walk * 1000.0 / n;
    state.counters["ratio"] = find / walk;
    state.counters["lines"] = static_cast<double>(kLines);
}
BENCHMARK(BM_FindSurveyPoint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
