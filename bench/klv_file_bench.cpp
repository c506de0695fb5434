// Loading and saving drawing files in each encoding, with the built-in element tables: a drawing
// of a million line elements, and the realistic drawing of a million DXF entities converted
// (realistic_drawing.h), each beside the byte-reading floor of its file. Bytes per second count
// the file's size. The memory case gives the resident memory before a load, after it and after
// the drawing was freed, and the times of a first and a second load, each also as processor time
// (user and system, which counts the zeroing of freshly faulted pages) with its page faults.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/resource.h>

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "realistic_drawing.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvo;

constexpr int kElements = 1'000'000;

// A drawing of kElements lines written once in every encoding into a temporary folder, which
// is removed at exit.
class Drawings {
public:
    Drawings() {
        std::string pattern = (fs::temp_directory_path() / "velmar-klv-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        kv_attribs record{};
        attribs_set_defaults(&record, nullptr, nullptr, nullptr);
        drawing_ = drawing_new();
        kv_list_node* last = nullptr;
        for (int i = 0; i < kElements; ++i) {
            const kv_point points[2] = {{i * 0.25, i * -1.5}, {i * 0.1 + 3.0, 1.0 / (i + 1)}};
            kv_element* e = nullptr;
            if (elem_new(&e, KV_LINE, static_cast<std::uint16_t>(i % 7), 0,
                         static_cast<std::uint32_t>(i), 2, 0, points, nullptr, &record) != 1)
                std::abort();
            last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
            if (drawing_->elements == nullptr)
                drawing_->elements = last;
        }
        for (int format = 0; format < 3; ++format)
            if (drawing_write(drawing_, dir(), name(format), format) != 0)
                std::abort();
    }
    ~Drawings() {
        drawing_free(drawing_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    const char* dir() const { return dir_.c_str(); }
    static const char* name(int format) {
        static const char* const names[] = {"lines_a.klv", "lines_b.klv", "lines_c.klv"};
        return names[format];
    }
    std::int64_t size(int format) const {
        return static_cast<std::int64_t>(fs::file_size(dir_ / name(format)));
    }
    kv_drawing* drawing() const { return drawing_; }

private:
    fs::path dir_;
    kv_drawing* drawing_ = nullptr;
};

Drawings& drawings() {
    static Drawings d;
    return d;
}

void BM_Load(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    Drawings& d = drawings();
    for (auto _ : state) {
        kv_drawing* drawing = drawing_new();
        if (drawing_read(drawing, d.dir(), Drawings::name(format)) != 1)
            state.SkipWithError("read failed");
        state.PauseTiming();
        drawing_free(drawing);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * d.size(format));
}

void BM_Save(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    Drawings& d = drawings();
    for (auto _ : state) {
        if (drawing_write(d.drawing(), d.dir(), "out.klv", format) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * d.size(format));
}

void BM_ReadFloor(benchmark::State& state) {
    Drawings& d = drawings();
    velmar_bench::read_floor(state,
                             fs::path(d.dir()) / Drawings::name(static_cast<int>(state.range(0))));
}

constexpr std::int64_t kRealistic = 1'000'000;

struct drawing_deleter {
    void operator()(kv_drawing* d) const { drawing_free(d); }
};

// Loads the realistic drawing in the format; null when that fails.
std::unique_ptr<kv_drawing, drawing_deleter> load_realistic(int format) {
    const fs::path& path = velmar_bench::realistic_klv(kRealistic, format);
    std::unique_ptr<kv_drawing, drawing_deleter> drawing(drawing_new());
    if (drawing_read(drawing.get(), path.parent_path().c_str(), path.filename().c_str()) != 1)
        drawing.reset();
    return drawing;
}

void BM_ReadFloorRealistic(benchmark::State& state) {
    velmar_bench::read_floor(
        state, velmar_bench::realistic_klv(kRealistic, static_cast<int>(state.range(0))));
}

void BM_LoadRealistic(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const fs::path& path = velmar_bench::realistic_klv(kRealistic, format);
    for (auto _ : state) {
        auto drawing = load_realistic(format);
        if (!drawing)
            state.SkipWithError("read failed");
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
    velmar_bench::report_rate(state, static_cast<std::int64_t>(fs::file_size(path)),
                              velmar_bench::realistic_klv_elements(kRealistic));
}

void BM_SaveRealistic(benchmark::State& state) {
    const int format = static_cast<int>(state.range(0));
    const fs::path& path = velmar_bench::realistic_klv(kRealistic, format);
    // Loaded from the binary file, as the program holds a drawing.
    auto drawing = load_realistic(1);
    if (!drawing) {
        state.SkipWithError("read failed");
        return;
    }
    for (auto _ : state) {
        if (drawing_write(drawing.get(), path.parent_path().c_str(), "out.klv", format) != 0)
            state.SkipWithError("write failed");
    }
    velmar_bench::report_rate(state, static_cast<std::int64_t>(fs::file_size(path)),
                              velmar_bench::realistic_klv_elements(kRealistic));
}

// The processor time (user and system) and the page faults of the process so far.
struct usage {
    double cpu_ms;
    double faults;
};
usage process_usage() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return {ms(u.ru_utime) + ms(u.ru_stime), static_cast<double>(u.ru_minflt + u.ru_majflt)};
}

// One binary load and free after another: the resident memory at each step and both load times.
void BM_MemoryRealistic(benchmark::State& state) {
    velmar_bench::realistic_klv(kRealistic, 1);
    for (auto _ : state) {
        const double before = velmar_bench::resident_mib();
        double seconds[2] = {};
        usage used[2] = {};
        double loaded = 0.0;
        double freed = 0.0;
        for (int i = 0; i < 2; ++i) {
            const usage start_usage = process_usage();
            const auto start = std::chrono::steady_clock::now();
            auto drawing = load_realistic(1);
            seconds[i] =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const usage end_usage = process_usage();
            used[i] = {end_usage.cpu_ms - start_usage.cpu_ms,
                       end_usage.faults - start_usage.faults};
            if (!drawing)
                state.SkipWithError("read failed");
            loaded = velmar_bench::resident_mib();
            drawing.reset();
            freed = velmar_bench::resident_mib();
        }
        state.counters["rss_before_MiB"] = before;
        state.counters["rss_loaded_MiB"] = loaded;
        state.counters["rss_freed_MiB"] = freed;
        state.counters["first_load_ms"] = seconds[0] * 1e3;
        state.counters["second_load_ms"] = seconds[1] * 1e3;
        state.counters["first_load_cpu_ms"] = used[0].cpu_ms;
        state.counters["second_load_cpu_ms"] = used[1].cpu_ms;
        state.counters["first_load_faults"] = used[0].faults;
        state.counters["second_load_faults"] = used[1].faults;
    }
}

// The memory case first, while no drawing has been loaded yet. 0 ASCII, 1 binary, 2 compact.
BENCHMARK(BM_MemoryRealistic)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadFloorRealistic)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRealistic)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveRealistic)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFloor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
