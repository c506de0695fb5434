// The object information list's totals through the workspace (ObjectTotals) against the same
// engine calls made directly, on a full-HD headless view: 100,000 and 1,000,000 lines bound in
// turn to 20 line definitions. Both are timed in turn in every iteration: counters engine_ms and
// ratio (goal at most 1.2); the million at most 12 times the hundred thousand.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/drawing_workspace.h"
#include "app/model/object_totals.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/window/window.h"
#include "workspace_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kDefinitions = 20;
constexpr int kLineKind = 2;

// A workspace started on a 1920 x 1080 headless window in a copy of the fixture start directory,
// its line table holding the 20 definitions.
class Session : public velmar_bench::WorkspaceSession {
public:
    Session() : WorkspaceSession("velmar-totals-bench") {
        velmar::CObjDefTable& table = ws().line_objects;
        table.Clear();
        for (int d = 0; d < kDefinitions; ++d) {
            names_.push_back("Wand " + std::to_string(d));
            if (table.AddDefinition(0) != 1 || table.RenameCurrent(names_.back()) != 1)
                std::abort();
        }
    }
    const std::vector<std::string>& names() const { return names_; }

    // Drawing 1 with n lines, line i bound to definition i % 20 as new elements are bound.
    void make_lines(std::int64_t n) {
        if (lines_ == n)
            return;
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        for (std::int64_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i % 1000) * 10.0;
            const double y = static_cast<double>(i / 1000) * 10.0;
            const kelvo_point points[2] = {{x, y}, {x + 3.0, y + 4.0}};
            if (Kelvo_element_new(KELVO_LINE, 2, points, 0, nullptr, nullptr, &status) != 0)
                std::abort();
            const std::string& name = names_[static_cast<std::size_t>(i % kDefinitions)];
            Kelvo_pick_set_assoz(kLineKind, 0, name.data(), static_cast<int32_t>(name.size()),
                                 &status);
            Kelvo_pick_clear(&status);
        }
        lines_ = n;
    }

private:
    std::vector<std::string> names_;
    std::int64_t lines_ = -1;
};

Session& session() {
    static Session s;
    return s;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The direct run's association test: the element's bytes equal the name.
int equals_name(const void* bytes, std::uintptr_t client) {
    return std::string_view(static_cast<const char*>(bytes)) ==
                   *reinterpret_cast<const std::string*>(client)
               ? 1
               : 0;
}

// The engine calls the totals make, made directly: per definition the selection by name, its
// length, its count, and the buffer and selection emptied. The sum of the counts.
std::int64_t direct_totals(const std::vector<std::string>& names) {
    std::int64_t elements = 0;
    int32_t status = 0;
    for (const std::string& name : names) {
        Kelvo_pick_clear(&status);
        Kelvo_pick_assoz(kLineKind, equals_name, reinterpret_cast<std::uintptr_t>(&name), &status);
        if (status != 0)
            continue;
        double length = 0.0;
        Kelvo_pick_inquire_length(&length, &status);
        int32_t count = 0;
        Kelvo_pick_get_count(&count, &status);
        Kelvo_buffer_clear(&status);
        Kelvo_pick_clear(&status);
        elements += count;
    }
    Kelvo_pick_clear(&status);
    return elements;
}

void BM_LineTotals(benchmark::State& state) {
    Session& s = session();
    const std::int64_t n = state.range(0);
    s.make_lines(n);
    double engine = 0.0;
    double workspace = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        const std::int64_t direct = direct_totals(s.names());
        engine += seconds_since(start);
        start = Clock::now();
        const std::vector<velmar::ObjectTotal> rows = velmar::ObjectTotals(s.ws(), 0);
        const double t = seconds_since(start);
        workspace += t;
        state.SetIterationTime(t);
        std::int64_t counted = 0;
        for (const velmar::ObjectTotal& row : rows)
            counted += row.count;
        if (direct != n || counted != n || rows.size() != kDefinitions)
            state.SkipWithError("the totals miss elements");
    }
    state.counters["engine_ms"] = engine * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = workspace / engine;
    state.counters["elements"] = static_cast<double>(n);
}
BENCHMARK(BM_LineTotals)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
