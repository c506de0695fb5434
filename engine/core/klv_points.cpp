/*
 * Copies point arrays to and from drawing files, gathering up to 64 points per block for the
 * binary and compact forms and for ASCII output. ASCII input goes number by number through
 * klv_read_double, since its numbers have no fixed length. No point count is stored or read here:
 * the caller supplies n and an array with that many places.
 */
#include "engine/core/klv_points.h"

#include "engine/core/klv_numbers.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace kelvo {

namespace {

// Points moved per block: the stream is asked once per block, not once per number.
constexpr int BLOCK = 64;

double from_bits64(const unsigned char* p) {
    return platform::le_load<double>(p);
}

// Widening a float to double is exact, so reading adds no rounding to that of the compact writer.
double from_bits32(const unsigned char* p) {
    return platform::le_load<float>(p);
}

} // namespace

int geo_points_read_bin(kv_point* points, int n, platform::BinaryFile& file) {
    unsigned char block[BLOCK * 16];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        // A block is decoded only after all its bytes arrived. With n = 150 the blocks hold 64, 64
        // and 22 points; if the last one falls short, the first 128 points are already replaced.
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
        // The pair is read into a local point first, so a missing y leaves points[i] untouched.
        // The letters "gp" are not a number and fail here; the caller must consume them
        // beforehand.
        kv_point p{};
        if (!klv_read_double(file, p.x) || !klv_read_double(file, p.y))
            return 0;
        points[i] = p;
    }
    return 1;
}

int geo_points_write_bin(const kv_point* points, int n, platform::BinaryFile& file) {
    // Where byte order and layout match the file, the whole array goes out in one call; elsewhere
    // the loop below builds the same bytes block by block.
    if constexpr (std::endian::native == std::endian::little && sizeof(kv_point) == 16 &&
                  std::is_standard_layout_v<kv_point>) {
        // The points in memory are the bytes of the file.
        return n < 1 || file.write_bytes(points, static_cast<std::size_t>(n) * 16) ? 1 : 0;
    }
    unsigned char block[BLOCK * 16];
    for (int done = 0; done < n;) {
        const int k = n - done < BLOCK ? n - done : BLOCK;
        for (int i = 0; i < k; ++i) {
            platform::le_store(block + 16 * i, points[done + i].x);
            platform::le_store(block + 16 * i + 8, points[done + i].y);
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
        const auto bytes = static_cast<std::size_t>(k) * 8;
        // The floats go straight into the file's buffer when it has room.
        unsigned char* room = file.write_room(bytes);
        // Without room in the file's buffer the local block is filled instead and written
        // afterwards. Borrowed room has to be committed with the same byte count that was
        // requested.
        unsigned char* out = room != nullptr ? room : block;
        for (int i = 0; i < k; ++i) {
            // A coordinate of 1e39 is stored as the largest float, about 3.4e38.
            platform::le_store(out + 8 * i, klv_compact_float(points[done + i].x));
            platform::le_store(out + 8 * i + 4, klv_compact_float(points[done + i].y));
        }
        if (room != nullptr)
            file.commit_room(bytes);
        else if (!file.write_bytes(block, bytes))
            return 0;
        done += k;
    }
    return 1;
}

int geo_points_write_asc(const kv_point* points, int n, platform::TextFile& file, int open_record) {
    // One line is at most three blanks, two numbers, a blank and the line end.
    constexpr int LINE = 3 + 2 * KV_NUMBER_ROOM + 2;
    // Each line has 3 + 2 x 32 + 2 = 69 bytes of room, so 64 lines fit and p needs no bounds
    // check.
    char block[BLOCK * LINE];
    char* p = block;
    for (int i = 0; i < n; ++i) {
        std::memcpy(p, i == 0 && open_record != 0 ? "gp " : "   ", 3);
        p = klv_put_double(p + 3, points[i].x);
        *p++ = ' ';
        p = klv_put_double(p, points[i].y);
        *p++ = '\n';
        // Flushes after each full block and after the last point: for n = 100 after points 64 and
        // 100. Resetting p afterwards keeps it inside the block.
        if ((i + 1) % BLOCK == 0 || i + 1 == n) {
            if (!file.write(std::string_view(block, static_cast<std::size_t>(p - block))))
                return 0;
            p = block;
        }
    }
    return 1;
}

} // namespace kelvo
