// The SICAD import: one generator writes the same elements (numbered points with their heights,
// lines between them, circles and texts) as an SQD file and as a DXF file; the SQD file is read
// with every pass into the drawing through the workspace of the program's view (1920 x 1080,
// offscreen).
//
// - BM_SqdImport/<MB>: the whole import (header and the eight passes) of a 10 and a 100 MB file
//   into an empty drawing: counter MB_per_s (goal at least 10; the 100 MB file at most 11 times
//   the 10 MB file).
// - BM_SqdAgainstDxf/<MB>: that import with the picture drawn after it, against the import of the
//   DXF of the same elements as the user gives it (Datei > Import > "&DXF", from the dialog's
//   answer to the first complete picture), in turn in every iteration, each into an empty
//   drawing: counters sqd_ms, dxf_ms and speed, the DXF's time over the SQD's (goal at least
//   0.5).
// - BM_SqdIntoLines: the 10 MB import into a drawing of 1,000,000 lines against the same into an
//   empty drawing, in turn in every iteration: counter ratio (goal at most 1.2).
// - BM_SqdPass/<pass>: one pass over the 100 MB file on a target that makes nothing (the
//   reading alone): counter MB_per_s (goal at least 200).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "app/formats/sqd_reader.h"
#include "app/formats/sqd_workspace_reader.h"
#include "app/model/drawing_workspace.h"
#include "bench_session.h"
#include "import_session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kMB = 1024 * 1024;

// Writes an SQD file of at least the bytes, and the DXF file of the elements its import makes:
// blocks of two numbered points (the import's default makes no survey points of them) and the
// line between them, every tenth block with a circle and a text.
void WritePlan(const fs::path& sqd_path, const fs::path& dxf_path, std::int64_t bytes) {
    std::FILE* sqd = std::fopen(sqd_path.c_str(), "wb");
    std::FILE* dxf = std::fopen(dxf_path.c_str(), "wb");
    if (sqd == nullptr || dxf == nullptr)
        std::abort();
    std::int64_t written =
        std::fprintf(sqd, "ETYP=GV\r\nX1 0\r\nY1 0\r\nX2 100000\r\nY2 100000\r\n");
    std::fprintf(dxf, "0\nSECTION\n2\nENTITIES\n");
    for (std::int64_t i = 0; written < bytes; ++i) {
        const long long n = static_cast<long long>(i);
        const double x = static_cast<double>(i % 1000) * 100.0;
        const double y = static_cast<double>(i / 1000) * 10.0;
        written += std::fprintf(sqd,
                                "ETYP=PG ENUM=%lld EB=3\r\nX %.3f\r\nY %.3f\r\nZ 12.500\r\n"
                                "ETYP=PG ENUM=%lldb EB=3\r\nX %.3f\r\nY %.3f\r\n"
                                "ETYP=LI ENUM=L%lld EB=5 SM=1\r\nETYP=PG ENUM=%lld\r\n"
                                "ETYP=PG ENUM=%lldb\r\n",
                                n, x, y, n, x + 70.0, y + 5.0, n, n, n);
        std::fprintf(dxf,
                     "0\nLINE\n8\n0\n62\n5\n10\n%.3f\n20\n%.3f\n30\n0.0\n11\n%.3f\n21\n%.3f\n"
                     "31\n0.0\n",
                     x, y, x + 70.0, y + 5.0);
        if (i % 10 == 0) {
            written += std::fprintf(sqd,
                                    "ETYP=KR ENUM=K%lld EB=6\r\nX %.3f\r\nY %.3f\r\nR 2.500\r\n"
                                    "ETYP=TX ENUM=T%lld EB=8\r\nX %.3f\r\nY %.3f\r\nH 2.0\r\n"
                                    "TXT 'Haus %lld'\r\n",
                                    n, x, y, n, x, y + 3.0, n);
            std::fprintf(dxf,
                         "0\nCIRCLE\n8\n0\n62\n6\n10\n%.3f\n20\n%.3f\n30\n0.0\n40\n2.5\n"
                         "0\nTEXT\n8\n0\n62\n8\n10\n%.3f\n20\n%.3f\n30\n0.0\n40\n2.0\n1\n"
                         "Haus %lld\n",
                         x, y, x, y + 3.0, n);
        }
    }
    std::fprintf(sqd, "ETYP=EN\r\n");
    std::fprintf(dxf, "0\nENDSEC\n0\nEOF\n");
    if (std::fclose(sqd) != 0 || std::fclose(dxf) != 0)
        std::abort();
}

// A target that makes nothing: the passes' reading alone.
class NullTarget : public velmar::SicadTarget {
public:
    void Message(const std::string&) override {}
    void SetSheet(double, double, double, double) override {}
    bool SurveyPoint(const velmar::CSurveyPoint&) override { return true; }
    bool Line(velmar::SicadPoint, velmar::SicadPoint, const velmar::SicadLineStyle&,
              const std::string&) override {
        return true;
    }
    bool AreaObjectDefined(const std::string&) override { return false; }
    void BeginAreas() override {}
    bool Area(const std::vector<velmar::SicadPoint>&, const std::string&, int) override {
        return true;
    }
    void EndAreas() override {}
    bool SymbolExists(const std::string&) override { return false; }
    bool Symbol(velmar::SicadPoint, double, double, const std::string&, int) override {
        return true;
    }
    bool ContinueSymbols(const std::string&) override { return true; }
    bool Text(const velmar::SicadText&) override { return true; }
    bool Circle(velmar::SicadPoint, double, const velmar::SicadLineStyle&) override { return true; }
    bool Arc(velmar::SicadPoint, velmar::SicadPoint, velmar::SicadPoint,
             const velmar::SicadLineStyle&) override {
        return true;
    }
    bool Cancelled(std::int64_t, std::int64_t) override { return false; }
};

using Pass = int (velmar::CSicadReader::*)();
constexpr Pass kPasses[] = {&velmar::CSicadReader::ReadPoints,
                            &velmar::CSicadReader::ReadLines,
                            &velmar::CSicadReader::ReadAreas,
                            &velmar::CSicadReader::ReadSymbols,
                            &velmar::CSicadReader::ReadTextAnnotations,
                            &velmar::CSicadReader::ReadCircles,
                            &velmar::CSicadReader::ReadArcs,
                            &velmar::CSicadReader::ReadTexts};

class Session : public velmar_bench::ImportSession {
public:
    Session() : ImportSession("velmar-sqd-bench") {}

    // The generator's SQD file of that many MB, written once per run with its DXF twin.
    std::string File(std::int64_t mb) {
        const fs::path path = dir() / "Bilder" / ("plan" + std::to_string(mb) + ".sqd");
        if (!fs::exists(path))
            WritePlan(path, DxfFile(mb), mb * kMB);
        return path.string();
    }
    // The DXF of the same elements as File(mb).
    fs::path DxfFile(std::int64_t mb) const {
        return dir() / "Bilder" / ("plan" + std::to_string(mb) + ".dxf");
    }

    // The whole import into the current drawing; seconds.
    double Import(const std::string& file) {
        const auto begin = Clock::now();
        velmar::CWorkspaceSicadReader reader(&ws(), file);
        if (reader.Open() != 0 || reader.ReadHeader() != 1)
            std::abort();
        reader.ApplyWindow();
        for (const Pass pass : kPasses)
            if ((reader.*pass)() != velmar::CSicadReader::kPassDone)
                std::abort();
        ws().no_definition = 0;
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }
};

Session& session() {
    static Session s;
    return s;
}

void BM_SqdImport(benchmark::State& state) {
    const std::string file = session().File(state.range(0));
    const double bytes = static_cast<double>(fs::file_size(file));
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        velmar_bench::fill_with_lines(0);
        state.ResumeTiming();
        const double s = session().Import(file);
        seconds += s;
        state.SetIterationTime(s);
    }
    state.counters["MB_per_s"] = bytes / kMB / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SqdImport)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SqdAgainstDxf(benchmark::State& state) {
    Session& s = session();
    const std::string file = s.File(state.range(0));
    const fs::path dxf = s.DxfFile(state.range(0));
    double sqd_ms = 0.0;
    double dxf_ms = 0.0;
    std::int64_t sqd_elements = 0;
    std::int64_t dxf_elements = 0;
    for (auto _ : state) {
        velmar_bench::fill_with_lines(0);
        const auto begin = Clock::now();
        s.Import(file);
        s.repaint();
        const double t = velmar_bench::ImportSession::ms_since(begin);
        sqd_ms += t;
        state.SetIterationTime(t / 1000.0);
        sqd_elements = velmar_bench::element_count();

        // Marked unchanged: the import asks no question before its dialog.
        velmar_bench::fill_with_lines(0);
        int32_t status = 0;
        Kelvo_drawing_status_set(1, &status);
        dxf_ms += s.program_import(dxf);
        dxf_elements = velmar_bench::element_count();
    }
    if (s.boxes != 0)
        state.SkipWithError("an import showed a box");
    const double n = static_cast<double>(state.iterations());
    state.counters["sqd_ms"] = sqd_ms / n;
    state.counters["dxf_ms"] = dxf_ms / n;
    state.counters["speed"] = dxf_ms / sqd_ms;
    state.counters["sqd_elements"] = static_cast<double>(sqd_elements);
    state.counters["dxf_elements"] = static_cast<double>(dxf_elements);
}
BENCHMARK(BM_SqdAgainstDxf)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_SqdIntoLines(benchmark::State& state) {
    const std::string file = session().File(10);
    double empty = 0.0;
    double full = 0.0;
    for (auto _ : state) {
        velmar_bench::fill_with_lines(0);
        empty += session().Import(file);
        velmar_bench::fill_with_lines(1'000'000);
        const double s = session().Import(file);
        full += s;
        state.SetIterationTime(s);
    }
    state.counters["empty_ms"] = empty * 1000.0 / static_cast<double>(state.iterations());
    state.counters["ratio"] = full / empty;
}
BENCHMARK(BM_SqdIntoLines)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SqdPass(benchmark::State& state) {
    const std::string file = session().File(100);
    const double bytes = static_cast<double>(fs::file_size(file));
    NullTarget target;
    velmar::CSicadReader reader(target, file);
    if (reader.Open() != 0)
        std::abort();
    // The points pass fills the point table that the lines and arcs passes look up.
    reader.ReadPoints();
    const Pass pass = kPasses[state.range(0)];
    double seconds = 0.0;
    for (auto _ : state) {
        const auto begin = Clock::now();
        if ((reader.*pass)() != velmar::CSicadReader::kPassDone)
            std::abort();
        const double s = std::chrono::duration<double>(Clock::now() - begin).count();
        seconds += s;
        state.SetIterationTime(s);
    }
    state.counters["MB_per_s"] = bytes / kMB / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_SqdPass)
    ->DenseRange(0, 7)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
