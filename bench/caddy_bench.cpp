// CADdy drawings (PIC) on a full-HD headless view: a realistic mix of lines, area outlines of
// four edges, arcs, texts and references to the symbol "BAUM", written by the benchmark in two
// sizes (10 and 100 MB; goal: 100 MB at most 12 times 10 MB).
//
// Each reports its own time per iteration and bytes_per_second over the PIC's bytes; the counters
// give the time of the comparison per iteration, to be divided by hand:
// - Records: every record read through CCaddyFile, and written again (goal at least 400 MB/s);
//   the read against reading the same bytes through platform::BinaryFile (counter binaryfile_ms).
// - Import: CaddyReadDrawing into an empty drawing (goal at least 50 MB/s), against LoadDrawing
//   of the same elements saved as a drawing file in the run (counter load_ms; goal: the import at
//   most 3 times load_ms); counter maxrss_growth_mb, the peak memory's growth over the iterations.
// - Export: CaddyExportPic of those elements (goal at least 40 MB/s) against SaveDrawingTo
//   (counter save_ms; goal: the export at most 5 times save_ms).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/formats/caddy_export.h"
#include "app/formats/caddy_file.h"
#include "app/formats/caddy_import.h"
#include "app/formats/caddy_inf_map.h"
#include "app/model/drawing_workspace.h"
#include "app/res/resource_ids.h"
#include "bench_session.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/base/binary_file.h"
#include "platform/window/window.h"
#include "workspace_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Record bytes, little-endian, as the file holds them.
class Writer {
public:
    void head(int marker, int color, int layer, char letter, int length) {
        word(marker);
        word(color);
        word(layer);
        word(0);
        bytes.push_back(letter);
        bytes.push_back(static_cast<char>(length));
        data_start_ = bytes.size();
        length_ = static_cast<std::size_t>(length);
    }
    void word(int v) {
        const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    void real(double v) {
        char b[8];
        std::memcpy(b, &v, 8);
        bytes.append(b, 8);
    }
    void text(const std::string& t) { bytes += t; }
    void pad() { bytes.append(data_start_ + length_ - bytes.size(), '\0'); }
    void line(double x1, double y1, double x2, double y2, int marker, int color, int layer) {
        head(marker, color, layer, 'L', 64);
        real(y1);
        real(x1);
        real(y2);
        real(x2);
        word(0);
        word(0);
        pad();
    }

    std::string bytes;

private:
    std::size_t data_start_ = 0;
    std::size_t length_ = 0;
};

// A drawing of at least the size: rows of a house plan's kinds.
std::string realistic_pic(std::int64_t size) {
    Writer w;
    w.head(0, 0, 0, 'V', 25);
    w.text("7.00");
    w.pad();
    w.head(0, 0, 0, 'Q', 32);
    w.real(10000.0);
    w.real(10000.0);
    w.pad();
    for (std::int64_t i = 0; static_cast<std::int64_t>(w.bytes.size()) < size; ++i) {
        const double x = static_cast<double>(i % 100) * 20.0;
        const double y = static_cast<double>((i / 100) % 500) * 20.0;
        const int layer = static_cast<int>(i % 40) + 1;
        for (int k = 0; k < 6; ++k)
            w.line(x, y + k, x + 15.0, y + k, 0, k % 16, layer);
        w.line(x, y, x + 5, y, 7, 4, layer);
        w.line(x + 5, y, x + 5, y + 5, 8, 4, layer);
        w.line(x + 5, y + 5, x, y + 5, 8, 4, layer);
        w.line(x, y + 5, x, y, 9, 4, layer);
        w.head(0, 2, layer, 'K', 72);
        w.real(y + 10);
        w.real(x + 10);
        w.real(90.0);
        w.real(0.0);
        w.word(0);
        w.word(0);
        w.real(3.0);
        w.pad();
        w.head(0, 1, layer, 'D', 136);
        w.real(y + 2);
        w.real(x + 2);
        w.real(2.2);
        w.word(100);
        w.word(100);
        w.word(0);
        w.word(0);
        w.text("Raum " + std::to_string(i % 1000));
        w.pad();
        if (i % 50 == 0) {
            w.head(0, 1, layer, 'A', 80);
            w.real(y + 12);
            w.real(x + 12);
            w.real(0.0);
            w.real(0.0);
            w.real(0.0);
            w.text("BAUM");
            w.pad();
        }
    }
    w.head(0, 0, 0, 'E', 0);
    w.bytes.pop_back(); // 'E' has no length byte
    return w.bytes;
}

// The fixtures' symbol folders, for the drawing's "BAUM".
void add_symbols(const fs::path& dir) {
    fs::copy(fs::path(VELMAR_FIXTURES) / "app" / "SYMBOLE", dir / "SYMBOLE",
             fs::copy_options::recursive);
}

class Session : public velmar_bench::WorkspaceSession {
public:
    Session() : WorkspaceSession("velmar-caddy-bench", add_symbols) {
        platform::appkit::set_message_box_hook(
            [](const platform::appkit::MessageBoxRequest&) { return int(platform::appkit::IDOK); });
    }
    ~Session() { platform::appkit::set_message_box_hook({}); }
    std::string folder() const { return dir().string() + "/"; }
    // The PIC of the size in megabytes, made once; its path.
    std::string pic(std::int64_t mb) {
        std::string& path = pics_[mb];
        if (path.empty()) {
            path = (dir() / ("plan" + std::to_string(mb) + ".pic")).string();
            std::ofstream(path, std::ios::binary) << realistic_pic(mb * 1024 * 1024);
        }
        return path;
    }
    // Reads the PIC into an emptied drawing: the seconds it took.
    double import(const std::string& path) {
        int32_t status = 0;
        Kelvo_drawing_clear(&status);
        velmar::CCaddyFile file(velmar::CFilePath(path.c_str()), velmar::CCaddyFile::modeRead);
        const velmar::CCaddyInfMap none;
        const auto start = Clock::now();
        velmar::CaddyReadDrawing(file, ws(), none);
        return seconds_since(start);
    }

private:
    std::map<std::int64_t, std::string> pics_;
};

Session& session() {
    static Session s;
    return s;
}

void BM_RecordsRead(benchmark::State& state) {
    const std::string path = session().pic(state.range(0));
    const auto size = static_cast<std::int64_t>(fs::file_size(path));
    double plain = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        auto raw = platform::BinaryFile::open(path, platform::BinaryMode::read);
        std::vector<char> block(64 * 1024);
        std::int64_t left = size;
        while (left > 0) {
            const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, 64 * 1024));
            raw->read_bytes(block.data(), n);
            left -= static_cast<std::int64_t>(n);
        }
        raw.reset();
        plain += seconds_since(start);
        start = Clock::now();
        velmar::CCaddyFile file(velmar::CFilePath(path.c_str()), velmar::CCaddyFile::modeRead);
        std::int64_t records = 0;
        while (file.ReadRecord() == 0)
            ++records;
        state.SetIterationTime(seconds_since(start));
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["binaryfile_ms"] = plain * 1000.0 / static_cast<double>(state.iterations());
}

void BM_RecordsWrite(benchmark::State& state) {
    const std::string path = session().pic(state.range(0));
    std::vector<velmar::caddy::Record> records;
    {
        velmar::CCaddyFile file(velmar::CFilePath(path.c_str()), velmar::CCaddyFile::modeRead);
        while (file.ReadRecord() == 0 && file.record.data.letter != 'E')
            records.push_back(file.record.data);
    }
    const std::string out = session().folder() + "written.pic";
    for (auto _ : state) {
        const auto start = Clock::now();
        velmar::CCaddyFile file(velmar::CFilePath(out.c_str()), velmar::CCaddyFile::modeWrite);
        file.WriteHeader();
        for (const auto& r : records) {
            file.record.data = r;
            file.WriteRecord();
        }
        if (file.Finish() != 0)
            state.SkipWithError("write failed");
        state.SetIterationTime(seconds_since(start));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
}

void BM_Import(benchmark::State& state) {
    Session& s = session();
    const std::string path = s.pic(state.range(0));
    const std::string klv = "plan" + std::to_string(state.range(0)) + ".vlm";
    s.import(path);
    if (s.ws().SaveDrawingTo(s.folder(), klv) != 1)
        state.SkipWithError("save failed");
    double load = 0.0;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (auto _ : state) {
        auto start = Clock::now();
        s.ws().LoadDrawing(s.folder(), klv);
        load += seconds_since(start);
        state.SetIterationTime(s.import(path));
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(path)));
    state.counters["load_ms"] = load * 1000.0 / static_cast<double>(state.iterations());
    state.counters["maxrss_growth_mb"] =
        static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
}

void BM_Export(benchmark::State& state) {
    Session& s = session();
    const std::string path = s.pic(state.range(0));
    s.import(path);
    const std::string out = s.folder() + "export.pic";
    double save = 0.0;
    for (auto _ : state) {
        auto start = Clock::now();
        s.ws().SaveDrawingTo(s.folder(), "saved.vlm");
        save += seconds_since(start);
        start = Clock::now();
        if (velmar::CaddyExportPic(velmar::CFilePath(out.c_str()), s.ws()) != 0)
            state.SkipWithError("export failed");
        state.SetIterationTime(seconds_since(start));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(out)));
    state.counters["save_ms"] = save * 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_RecordsRead)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordsWrite)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Import)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_Export)
    ->Arg(10)
    ->Arg(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace
