#include "engine/core/klv_points.h"

#include "engine/core/klv_numbers.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kelvo {

namespace {

// Points moved per block: the stream is asked once per block, not once per number.
constexpr int BLOCK = 64;

void put_le(unsigned char* p, std::uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::uint64_t get_le(const unsigned char* p, int bytes) {
    std::uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i)
        bits |= std::uint64_t{p[i]} << (8 * i);
    return bits;
}

double from_bits64(const unsigned char* p) {
    return std::bit_cast<double>(get_le(p, 8));
}

double from_bits32(const unsigned char* p) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(get_le(p, 4)));
}

} // namespace

int geo_points_read_bin(kv_point* points, int n, platform::BinaryFile& file) {
    unsigned char block[BLOCK * 16];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        if (!file.read_bytes(block, static_cast<std::size_t>(k) * 16))
            return 0;
        for (int i = 0; i < k; ++i)
            points[done + i] = {from_bits64(block + 16 * i), from_bits64(block + 16 * i + 8)};
        done += k;
    }
    return 1;
}

int geo_points_read_cmp(kv_point* points, int n, platform::BinaryFile& file) {
    unsigned char block[BLOCK * 8];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        if (!file.read_bytes(block, static_cast<std::size_t>(k) * 8))
            return 0;
        for (int i = 0; i < k; ++i)
            points[done + i] = {from_bits32(block + 8 * i), from_bits32(block + 8 * i + 4)};
        done += k;
    }
    return 1;
}

int geo_points_read_asc(kv_point* points, int n, platform::TextFile& file) {
    for (int i = 0; i < n; ++i) {
        kv_point p{};
        if (!klv_read_double(file, p.x) || !klv_read_double(file, p.y))
            return 0;
        points[i] = p;
    }
    return 1;
}

int geo_points_write_bin(const kv_point* points, int n, platform::BinaryFile& file) {
    unsigned char block[BLOCK * 16];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        for (int i = 0; i < k; ++i) {
            put_le(block + 16 * i, std::bit_cast<std::uint64_t>(points[done + i].x), 8);
            put_le(block + 16 * i + 8, std::bit_cast<std::uint64_t>(points[done + i].y), 8);
        }
        if (!file.write_bytes(block, static_cast<std::size_t>(k) * 16))
            return 0;
        done += k;
    }
    return 1;
}

int geo_points_write_cmp(const kv_point* points, int n, platform::BinaryFile& file) {
    unsigned char block[BLOCK * 8];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        for (int i = 0; i < k; ++i) {
            const auto x = klv_compact_float(points[done + i].x);
            const auto y = klv_compact_float(points[done + i].y);
            put_le(block + 8 * i, std::bit_cast<std::uint32_t>(x), 4);
            put_le(block + 8 * i + 4, std::bit_cast<std::uint32_t>(y), 4);
        }
        if (!file.write_bytes(block, static_cast<std::size_t>(k) * 8))
            return 0;
        done += k;
    }
    return 1;
}

int geo_points_write_asc(const kv_point* points, int n, platform::TextFile& file, int open_record) {
    // One line is at most three blanks, two numbers, a blank and the line end.
    constexpr int LINE = 3 + 2 * KV_NUMBER_ROOM + 2;
    char block[BLOCK * LINE];
    char* p = block;
    for (int i = 0; i < n; ++i) {
        std::memcpy(p, i == 0 && open_record != 0 ? "gp " : "   ", 3);
        p = klv_put_double(p + 3, points[i].x);
        *p++ = ' ';
        p = klv_put_double(p, points[i].y);
        *p++ = '\n';
        if ((i + 1) % BLOCK == 0 || i + 1 == n) {
            if (!file.write(std::string_view(block, static_cast<std::size_t>(p - block))))
                return 0;
            p = block;
        }
    }
    return 1;
}

} // namespace kelvo
