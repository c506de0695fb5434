// Loading and saving drawing files of about a million line elements in each encoding, with the
// built-in element tables. Bytes per second count the file's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/attribs.h"
#include "engine/core/attribs_set.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"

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

// 0 ASCII, 1 binary, 2 compact.
BENCHMARK(BM_Load)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
