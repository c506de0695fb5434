// Throughput of the file streams over files of about 50 MB: text lines, text bytes, counted
// text blocks, and little-endian doubles from a binary file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

namespace {

namespace fs = std::filesystem;

// Generates one text file and one binary file in a temporary folder on the first call of files()
// and keeps them for the whole run. The reading benchmarks open a fresh stream in each iteration
// and consume it in their own way. Each benchmark adds the stream's position from tell() to a byte
// total, from which the library derives the throughput.
constexpr std::int64_t kTextBytes = 50 << 20;
// 52,428,800 bytes at 8 per double make 6,553,600 values, as many bytes as kTextBytes.
constexpr int kDoubles = (50 << 20) / 8;

// The generated files live in a temporary folder removed at exit.
class Files {
public:
    Files() {
        std::string pattern = (fs::temp_directory_path() / "velmar-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer, and
        // dir_ takes the name only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        dir_ = pattern;
        auto t = platform::TextFile::open(text(), platform::TextMode::write);
        // The size is tested before each line, so the file ends with a whole line and passes
        // kTextBytes by less than one.
        for (int i = 0; t->tell() < kTextBytes; ++i)
            t->printf("%d %1.16e %1.16e %s\n", i, i * 0.25, i * -1.5, "Linie 1 Ebene 0");
        t->close();
        auto b = platform::BinaryFile::open(binary(), platform::BinaryMode::write);
        for (int i = 0; i < kDoubles; ++i)
            b->write_f64(i * 0.5);
        b->close();
    }
    ~Files() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        fs::remove_all(dir_, ec);
    }
    fs::path text() const { return dir_ / "lines.txt"; }
    fs::path binary() const { return dir_ / "values.bin"; }

private:
    fs::path dir_;
};

const Files& files() {
    static const Files f;
    return f;
}

void BM_TextReadLines(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto f = platform::TextFile::open(files().text(), platform::TextMode::read);
        std::string line;
        std::size_t n = 0;
        while (f->read_line(line))
            n += line.size();
        benchmark::DoNotOptimize(n);
        bytes += f->tell();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextReadLines)->Unit(benchmark::kMillisecond);

void BM_TextGetBytes(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto f = platform::TextFile::open(files().text(), platform::TextMode::read);
        unsigned sum = 0;
        // A negative value ends the loop, so c must stay an int. The sum exists only to keep the
        // reads from being optimized away.
        for (int c = f->get(); c >= 0; c = f->get())
            sum += static_cast<unsigned>(c);
        benchmark::DoNotOptimize(sum);
        bytes += f->tell();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextGetBytes)->Unit(benchmark::kMillisecond);

void BM_TextReadBlocks(benchmark::State& state) {
    std::int64_t bytes = 0;
    std::string block(64 * 1024, '\0');
    for (auto _ : state) {
        auto f = platform::TextFile::open(files().text(), platform::TextMode::read);
        // A short block ends the loop: 800 blocks of 65,536 bytes make up kTextBytes, and tell()
        // also counts the remainder.
        while (f->read(block.data(), block.size()) == block.size()) {
        }
        bytes += f->tell();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextReadBlocks)->Unit(benchmark::kMillisecond);

// Reading numbers back with the scanner: the cost of an ASCII drawing body.
void BM_TextScanNumbers(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto f = platform::TextFile::open(files().text(), platform::TextMode::read);
        int i = 0;
        double a = 0, b = 0;
        char name[32];
        // The text contains spaces, so it is read up to the line end, at most 31 characters plus
        // the terminator. The limit is tested after a line is read: the line numbered 100000 is
        // the last one consumed.
        while (f->scanf("%d %lf %lf %31[^\n]", &i, &a, &b, name) == 4 && i < 100000) {
        }
        bytes += f->tell();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextScanNumbers)->Unit(benchmark::kMillisecond);

void BM_TextWriteFormatted(benchmark::State& state) {
    // Calling files() here builds the input files before the timed loop, and its folder's removal
    // takes written.txt along.
    const fs::path path = files().text().parent_path() / "written.txt";
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto f = platform::TextFile::open(path, platform::TextMode::write);
        for (int i = 0; i < 100000; ++i)
            f->printf("%d %1.16e %1.16e %s\n", i, i * 0.25, i * -1.5, "Linie 1 Ebene 0");
        // The position has to be taken while the stream is still open.
        bytes += f->tell();
        f->close();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextWriteFormatted)->Unit(benchmark::kMillisecond);

void BM_BinaryReadF64(benchmark::State& state) {
    std::int64_t bytes = 0;
    for (auto _ : state) {
        auto f = platform::BinaryFile::open(files().binary(), platform::BinaryMode::read);
        double sum = 0, v = 0;
        while (f->read_f64(v))
            sum += v;
        benchmark::DoNotOptimize(sum);
        bytes += f->tell();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_BinaryReadF64)->Unit(benchmark::kMillisecond);

} // namespace
