// The program's table files and its binary stream.
//
// - The seven table files at full size (99 definitions in each object-definition file, 1,001
//   named layers) are read when the tables are made and written when they are destroyed: all
//   seven together within 2 ms. Measured in a folder on the disk and in one on a memory file
//   system: on the disk, renaming the new file over the old one makes the file system start
//   writing the new file's data at once (ext4 does so on every rename over a file), which is the
//   disk's cost of the safe write, not the program's reading and writing.
// - CBinFileStream over a 64 MB file: ReadDouble and SkipToMarkReadDouble at 300 MB/s or more,
//   byte-swapped 16-bit reads at 100 MB/s or more.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/model/bin_file_stream.h"
#include "app/model/layer_table.h"
#include "app/model/obj_area_table.h"
#include "app/model/obj_bem_table.h"
#include "app/model/obj_mult_table.h"
#include "app/model/obj_pnt_table.h"
#include "app/model/obj_text_table.h"
#include "platform/appkit/application.h"

namespace {

using namespace velmar;

// A folder of its own for the run below the base folder, removed at the end.
struct StartDirectory {
    explicit StartDirectory(const std::filesystem::path& base) {
        std::string pattern = (base / "velmar-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~StartDirectory() {
        platform::appkit::set_start_directory({});
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The start directory of the run, in the temporary folder or on the memory file system (when
// there is none, the temporary folder); made the program's start directory.
const std::filesystem::path& start_directory(bool in_memory = false) {
    static const StartDirectory disk(std::filesystem::temp_directory_path());
    static const StartDirectory memory(std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path());
    const std::filesystem::path& path = in_memory ? memory.path : disk.path;
    platform::appkit::set_start_directory(path);
    return path;
}

template <class Table>
void write_full(const std::filesystem::path& dir, const char* name) {
    Table t(kDetached);
    t.ReadText(std::nullopt);
    while (t.GetCount() < CObjDefTable::kMaxDefinitions) {
        t.AddDefinition(0);
        t.RenameCurrent("Definition Nummer " + std::to_string(t.GetCount()));
        t.SetBaseHeight(t.GetCount() * 0.25);
    }
    std::ofstream(dir / name, std::ios::binary) << [&] {
        std::string out;
        for (char c : t.WriteText())
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }();
}

void make_full_files(const std::filesystem::path& dir) {
    write_full<CObjPntTable>(dir, "OBJ_PNT.DEF");
    write_full<CObjLineTable>(dir, "OBJ_LINE.DEF");
    write_full<CObjAreaTable>(dir, "OBJ_AREA.DEF");
    write_full<CObjMultTable>(dir, "OBJ_MULT.DEF");
    write_full<CObjTextTable>(dir, "OBJ_TEXT.DEF");
    write_full<CObjBemTable>(dir, "OBJ_BEM.DEF");
    CLayerTable layers(kDetached);
    for (int i = 0; i <= CLayerTable::kMaxLayer; ++i)
        layers.SetName(i, "Folie " + std::to_string(i) + " mit Namen");
    std::ofstream(dir / "LAYER.REM", std::ios::binary) << layers.WriteText();
}

struct Tables {
    CLayerTable layers;
    CObjLineTable lines;
    CObjAreaTable areas;
    CObjMultTable mults;
    CObjTextTable texts;
    CObjBemTable dims;
    CObjPntTable points;
};

// Argument 0: in the temporary folder; 1: on the memory file system.
void BM_SevenTableFiles(benchmark::State& state) {
    make_full_files(start_directory(state.range(0) == 1));
    for (auto _ : state) {
        auto tables = std::make_unique<Tables>();
        benchmark::DoNotOptimize(tables->points.GetCount());
        tables.reset();
    }
}
BENCHMARK(BM_SevenTableFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same texts read and written in memory: the readers and writers without the file system.
template <class Table>
void text_cycle(const std::string& bytes) {
    Table t(kDetached);
    t.ReadText(bytes);
    benchmark::DoNotOptimize(t.WriteText());
}

void BM_SevenTableTexts(benchmark::State& state) {
    const std::filesystem::path& dir = start_directory();
    make_full_files(dir);
    auto bytes = [&](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string pnt = bytes("OBJ_PNT.DEF"), line = bytes("OBJ_LINE.DEF"),
                      area = bytes("OBJ_AREA.DEF"), mult = bytes("OBJ_MULT.DEF"),
                      text = bytes("OBJ_TEXT.DEF"), bem = bytes("OBJ_BEM.DEF"),
                      layers = bytes("LAYER.REM");
    for (auto _ : state) {
        text_cycle<CObjPntTable>(pnt);
        text_cycle<CObjLineTable>(line);
        text_cycle<CObjAreaTable>(area);
        text_cycle<CObjMultTable>(mult);
        text_cycle<CObjTextTable>(text);
        text_cycle<CObjBemTable>(bem);
        CLayerTable l(kDetached);
        l.ReadText(layers);
        benchmark::DoNotOptimize(l.WriteText());
    }
}
BENCHMARK(BM_SevenTableTexts)->Unit(benchmark::kMillisecond);

constexpr std::size_t kStreamBytes = 64u << 20;

// 64 MB of doubles; with marks, each double follows six bytes of text and a 0x1A.
const char* stream_file(bool marks) {
    static bool made[2] = {false, false};
    const char* name = marks ? "marks.bin" : "plain.bin";
    if (!made[marks]) {
        std::string chunk;
        for (int i = 0; chunk.size() < (1u << 20); ++i) {
            if (marks)
                chunk += "Wert  \x1A";
            const double v = i * 0.5;
            chunk.append(reinterpret_cast<const char*>(&v), sizeof v);
        }
        std::ofstream out(start_directory() / name, std::ios::binary);
        for (std::size_t n = 0; n < kStreamBytes; n += chunk.size())
            out << chunk;
        made[marks] = true;
    }
    return name;
}

template <class Read>
void stream_run(benchmark::State& state, bool marks, int swap, Read read) {
    const char* name = stream_file(marks);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CBinFileStream s(CFilePath(name), CFileStream::modeRead, swap);
        if (s.Open() != 0)
            state.SkipWithError("open failed");
        while (read(s) == 0)
            ;
        bytes += s.Tell();
    }
    state.SetBytesProcessed(bytes);
}

void BM_ReadDouble(benchmark::State& state) {
    double v = 0;
    stream_run(state, false, 0, [&](CBinFileStream& s) { return s.ReadDouble(&v); });
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_ReadDouble)->Unit(benchmark::kMillisecond);

void BM_SkipToMarkReadDouble(benchmark::State& state) {
    double v = 0;
    stream_run(state, true, 0, [&](CBinFileStream& s) { return s.SkipToMarkReadDouble(&v); });
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_SkipToMarkReadDouble)->Unit(benchmark::kMillisecond);

void BM_ReadUShortSwapped(benchmark::State& state) {
    std::uint16_t v = 0;
    stream_run(state, false, 1, [&](CBinFileStream& s) { return s.ReadUShort(&v); });
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_ReadUShortSwapped)->Unit(benchmark::kMillisecond);

} // namespace
