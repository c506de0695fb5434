// Decoding large images: a 2048 x 1536 GIF of 256 colours (plain and noisy pixels, the noisy one
// filling the code table again and again) and the same image as an 8-bit and a 24-bit BMP.
#include "engine/types/image_readers.h"
#include "tests/support/image_files.h"

#include <benchmark/benchmark.h>

namespace {

using velmar_test::Bytes;

constexpr int W = 2048;
constexpr int H = 1536;

// Red rises while green falls, and blue wraps at 256: entry 37 gets 259 - 256 = 3.
std::vector<velmar_test::Rgb> palette() {
    std::vector<velmar_test::Rgb> p;
    for (int k = 0; k < 256; ++k)
        p.push_back({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                     static_cast<std::uint8_t>(k * 7)});
    return p;
}

// Encoded on the first call and kept until the program ends, so the returned reference stays valid
// and repeated runs share one file.
const Bytes& gif_pattern() {
    static const Bytes b = [] {
        velmar_test::GifLayout layout;
        layout.global_bits = 8;
        layout.min_code_size = 8;
        return velmar_test::gif_file(velmar_test::index_pattern(W, H, 256), layout);
    }();
    return b;
}

const Bytes& gif_noise() {
    static const Bytes b = [] {
        // The same layout as the pattern's, so the two GIF runs differ in their pixels and not in
        // the code size they start from.
        velmar_test::GifLayout layout;
        layout.global_bits = 8;
        layout.min_code_size = 8;
        return velmar_test::gif_file(velmar_test::index_noise(W, H, 16, 5), layout);
    }();
    return b;
}

const Bytes& bmp(int bits) {
    // The first call builds both files, whichever depth it asks for. They share indices and
    // palette, so both depths hold the same picture; a value other than 8 selects the 24-bit one.
    static const Bytes b8 =
        velmar_test::bmp_file(velmar_test::index_pattern(W, H, 256), 8, palette());
    static const Bytes b24 =
        velmar_test::bmp_file(velmar_test::index_pattern(W, H, 256), 24, palette());
    return bits == 8 ? b8 : b24;
}

// The file comes in already encoded, so the loop times the decoder together with the release of
// its block at the end of each pass.
void run(benchmark::State& state, const Bytes& file,
         kelvo::kv_image (*decode)(std::span<const std::uint8_t>, std::int32_t*)) {
    for (auto _ : state) {
        std::int32_t header_size = 0;
        kelvo::kv_image block = decode(file, &header_size);
        if (!block)
            state.SkipWithError("refused");
        benchmark::DoNotOptimize(block.bytes.get());
    }
    // Counts one byte per pixel at either depth, so the rates compare as pixels per second. The
    // cast comes first because 683 passes of 3,145,728 pixels already exceed a 32-bit int.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * W * H);
    state.counters["file_bytes"] = static_cast<double>(file.size());
}

void BM_GifDecodePattern(benchmark::State& state) {
    run(state, gif_pattern(), kelvo::gif_decode);
}
void BM_GifDecodeNoise(benchmark::State& state) {
    run(state, gif_noise(), kelvo::gif_decode);
}
void BM_BmpDecode8(benchmark::State& state) {
    run(state, bmp(8), kelvo::bmp_decode);
}
void BM_BmpDecode24(benchmark::State& state) {
    run(state, bmp(24), kelvo::bmp_decode);
}

} // namespace

BENCHMARK(BM_GifDecodePattern)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GifDecodeNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpDecode8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpDecode24)->Unit(benchmark::kMillisecond);
