// Image files made in tests: a small BMP writer and a GIF87a writer with its own LZW encoder,
// both from an image given as colour indices, top row first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmar_test {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// An image of colour indices, top row first.
struct IndexImage {
    int width = 0;
    int height = 0;
    Bytes indices;

    std::uint8_t at(int x, int y) const {
        return indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
    }
};

// A pattern of the given number of colours: index (x * 3 + y * 7 + (x * y) % 5) % colors.
inline IndexImage index_pattern(int width, int height, int colors) {
    IndexImage im{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            im.indices.push_back(static_cast<std::uint8_t>((x * 3 + y * 7 + (x * y) % 5) % colors));
    return im;
}

// Pseudo-random indices (a 32-bit LCG from the seed), so LZW strings stay short and the code
// table fills.
inline IndexImage index_noise(int width, int height, int colors, std::uint32_t seed) {
    IndexImage im{width, height, {}};
    for (int k = 0; k < width * height; ++k) {
        seed = seed * 1664525u + 1013904223u;
        im.indices.push_back(
            static_cast<std::uint8_t>((seed >> 24) % static_cast<unsigned>(colors)));
    }
    return im;
}

inline void put_u16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void set_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void set_u16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Offsets of the BMP header fields in the file.
enum BmpField : std::size_t {
    BMP_FILE_SIZE = 2,
    BMP_PIXEL_OFFSET = 10,
    BMP_INFO_SIZE = 14,
    BMP_WIDTH = 18,
    BMP_HEIGHT = 22,
    BMP_BIT_COUNT = 28,
    BMP_COMPRESSION = 30,
    BMP_COLORS_USED = 46,
};

// A BMP file of 1, 4 or 8 bits (indices into the palette) or 24 bits (palette colours written
// out); top_down writes a negative height with the top row first.
inline Bytes bmp_file(const IndexImage& im, int bits, const std::vector<Rgb>& palette,
                      bool top_down = false) {
    const int table = bits <= 8 ? static_cast<int>(palette.size()) : 0;
    const std::size_t row = static_cast<std::size_t>((im.width * bits + 31) / 32 * 4);
    const std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(table);
    const std::uint32_t size =
        offset + static_cast<std::uint32_t>(row * static_cast<std::size_t>(im.height));
    Bytes b = {'B', 'M'};
    put_u32(b, size);
    put_u32(b, 0);
    put_u32(b, offset);
    put_u32(b, 40);
    put_u32(b, static_cast<std::uint32_t>(im.width));
    put_u32(b, static_cast<std::uint32_t>(top_down ? -im.height : im.height));
    put_u16(b, 1);
    put_u16(b, static_cast<unsigned>(bits));
    put_u32(b, 0);
    put_u32(b, 0);
    put_u32(b, 2835);
    put_u32(b, 2835);
    put_u32(b, bits <= 8 && table != (1 << bits) ? static_cast<std::uint32_t>(table) : 0);
    put_u32(b, 0);
    for (int k = 0; k < table; ++k) {
        b.push_back(palette[static_cast<std::size_t>(k)].b);
        b.push_back(palette[static_cast<std::size_t>(k)].g);
        b.push_back(palette[static_cast<std::size_t>(k)].r);
        b.push_back(0);
    }
    for (int r = 0; r < im.height; ++r) {
        const int y = top_down ? r : im.height - 1 - r;
        Bytes line(row, 0);
        for (int x = 0; x < im.width; ++x) {
            const std::uint8_t v = im.at(x, y);
            switch (bits) {
            case 1:
                line[static_cast<std::size_t>(x / 8)] |=
                    static_cast<std::uint8_t>((v & 1) << (7 - x % 8));
                break;
            case 4:
                line[static_cast<std::size_t>(x / 2)] |=
                    static_cast<std::uint8_t>((v & 15) << (x % 2 == 0 ? 4 : 0));
                break;
            case 8:
                line[static_cast<std::size_t>(x)] = v;
                break;
            default: {
                const Rgb c = palette[v % palette.size()];
                line[static_cast<std::size_t>(x) * 3 + 0] = c.b;
                line[static_cast<std::size_t>(x) * 3 + 1] = c.g;
                line[static_cast<std::size_t>(x) * 3 + 2] = c.r;
            }
            }
        }
        b.insert(b.end(), line.begin(), line.end());
    }
    return b;
}

// What a GIF file holds and how it is written.
struct GifLayout {
    std::string signature = "GIF87a";
    int aspect = 0;
    // Global table of 2^(global_bits) entries when global is set; the table size field is
    // global_bits - 1 either way.
    bool global = true;
    int global_bits = 1;
    std::vector<Rgb> global_colors;
    bool local = false;
    int local_bits = 1;
    std::vector<Rgb> local_colors;
    bool interlaced = false;
    int min_code_size = 2;
    bool extension = false; // a comment extension before the image descriptor
    int clear_after = 0;    // a clear code after this many data codes (0: only when full)
    bool end_code = true;   // the end code after the data
    std::uint8_t separator = 0x2C;
};

// The table of n entries: the given colours, then grey steps.
inline void gif_table(Bytes& b, int n, const std::vector<Rgb>& colors) {
    for (int k = 0; k < n; ++k) {
        Rgb c{static_cast<std::uint8_t>(k * 37), static_cast<std::uint8_t>(k * 91),
              static_cast<std::uint8_t>(k * 13)};
        if (static_cast<std::size_t>(k) < colors.size())
            c = colors[static_cast<std::size_t>(k)];
        b.push_back(c.r);
        b.push_back(c.g);
        b.push_back(c.b);
    }
}

// GIF LZW codes of the indices, least-significant bit first, as one byte string. The code width
// grows as the table does and a clear code is written when the table is full (or after
// clear_after codes).
inline Bytes gif_lzw(const Bytes& indices, int min_code_size, int clear_after, bool end_code) {
    Bytes out;
    std::uint32_t acc = 0;
    int nbits = 0;
    int width = min_code_size + 1;
    const int clear = 1 << min_code_size;
    auto emit = [&](int code) {
        acc |= static_cast<std::uint32_t>(code) << nbits;
        nbits += width;
        while (nbits >= 8) {
            out.push_back(static_cast<std::uint8_t>(acc));
            acc >>= 8;
            nbits -= 8;
        }
    };
    std::map<std::pair<int, int>, int> dict;
    int next = clear + 2;
    int since_clear = 0;
    auto reset = [&] {
        emit(clear);
        dict.clear();
        next = clear + 2;
        width = min_code_size + 1;
        since_clear = 0;
    };
    reset();
    if (!indices.empty()) {
        int prefix = indices[0];
        for (std::size_t k = 1; k < indices.size(); ++k) {
            const int c = indices[k];
            auto it = dict.find({prefix, c});
            if (it != dict.end()) {
                prefix = it->second;
                continue;
            }
            emit(prefix);
            ++since_clear;
            dict[{prefix, c}] = next++;
            if (next > (1 << width) && width < 12)
                ++width;
            if (next == 4096 || (clear_after > 0 && since_clear >= clear_after))
                reset();
            prefix = c;
        }
        emit(prefix);
    }
    if (end_code)
        emit(clear + 1);
    if (nbits > 0)
        out.push_back(static_cast<std::uint8_t>(acc));
    return out;
}

// Rows of the image in the order an interlaced file stores them.
inline Bytes gif_interlace(const IndexImage& im) {
    Bytes out;
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < im.height; y += step[pass])
            for (int x = 0; x < im.width; ++x)
                out.push_back(im.at(x, y));
    return out;
}

inline Bytes gif_file(const IndexImage& im, const GifLayout& layout) {
    Bytes b(layout.signature.begin(), layout.signature.end());
    put_u16(b, static_cast<unsigned>(im.width));
    put_u16(b, static_cast<unsigned>(im.height));
    b.push_back(static_cast<std::uint8_t>((layout.global ? 0x80 : 0) | 0x70 |
                                          ((layout.global_bits - 1) & 7)));
    b.push_back(0);
    b.push_back(static_cast<std::uint8_t>(layout.aspect));
    if (layout.global)
        gif_table(b, 1 << layout.global_bits, layout.global_colors);
    if (layout.extension) {
        const std::string text = "made in a test";
        b.push_back(0x21);
        b.push_back(0xFE);
        b.push_back(static_cast<std::uint8_t>(text.size()));
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
    }
    b.push_back(layout.separator);
    put_u16(b, 0);
    put_u16(b, 0);
    put_u16(b, static_cast<unsigned>(im.width));
    put_u16(b, static_cast<unsigned>(im.height));
    b.push_back(static_cast<std::uint8_t>((layout.local ? 0x80 : 0) |
                                          (layout.interlaced ? 0x40 : 0) |
                                          (layout.local ? ((layout.local_bits - 1) & 7) : 0)));
    if (layout.local)
        gif_table(b, 1 << layout.local_bits, layout.local_colors);
    b.push_back(static_cast<std::uint8_t>(layout.min_code_size));
    const Bytes data = gif_lzw(layout.interlaced ? gif_interlace(im) : im.indices,
                               layout.min_code_size, layout.clear_after, layout.end_code);
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        b.push_back(static_cast<std::uint8_t>(n));
        b.insert(b.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

inline void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

} // namespace velmar_test
