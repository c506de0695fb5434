// Tokenizer throughput over a large generated token file, from memory and through a text stream.
#include "engine/core/tokens.h"

#include "platform/base/text_file.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// About 8 MB of what the engine's token files hold: keys, numbers, words, quoted texts with
// escapes, comments and CR LF line ends.
const std::string& sample_text() {
    // The lambda runs once, on the first call; later calls return the same string.
    static const std::string text = [] {
        std::string t;
        // The size is tested before each row, so the text ends with a complete row just past
        // 8,388,608 bytes.
        for (int i = 0; t.size() < 8u << 20; ++i) {
            t += "/* row " + std::to_string(i) + " */\r\n";
            // The doubled backslashes put the characters \344 and \042 into the text as escapes,
            // leaving their decoding to the tokenizer. \042 is the octal code of a quotation mark,
            // so a quote stands inside the quoted text without closing it.
            t += "curve: \"Kurve \\344\\042" + std::to_string(i % 97) + "\\042\"\t";
            t += "min_val: " + std::to_string(i * 0.25) + " max_val: 1.0000000000000000e+03\r\n";
            t += "x_units: \"m/s\" 12/5/96 label_" + std::to_string(i) + "\r\n";
        }
        return t;
    }();
    return text;
}

void BM_TokensMemory(benchmark::State& state) {
    const std::string& text = sample_text();
    char buf[81];
    std::size_t tokens = 0;
    for (auto _ : state) {
        // Each iteration starts with a new view of the whole text, because the calls work their
        // way through it.
        std::string_view view = text;
        bool end = false;
        while (!end) {
            kelvo::tok_read_mem(view, buf, 80, end);
            // The call that sets end is counted as well.
            ++tokens;
        }
        benchmark::DoNotOptimize(buf);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["tokens"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokensMemory)->Unit(benchmark::kMillisecond);

void BM_TokensFile(benchmark::State& state) {
    const std::string& text = sample_text();
    const auto path = std::filesystem::temp_directory_path() /
                      ("velmar-tokens-bench-" + std::to_string(::getpid()) + ".txt");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loop opens it. Binary mode keeps the CR LF pairs as they are.
    std::ofstream(path, std::ios::binary).write(text.data(), std::streamsize(text.size()));
    char buf[81];
    std::size_t tokens = 0;
    for (auto _ : state) {
        auto in = platform::TextFile::open(path, platform::TextFile::TextMode::read);
        if (!in) {
            state.SkipWithError("cannot open the token file");
            // Leaving by break rather than return still reaches the removal of the file below.
            break;
        }
        bool end = false;
        while (!end) {
            kelvo::tok_read(*in, buf, 80, end);
            ++tokens;
        }
        benchmark::DoNotOptimize(buf);
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["tokens"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokensFile)->Unit(benchmark::kMillisecond);

} // namespace
