/*
 * Reads and writes point lists, runs of numbers and padding for element parts in ASCII, binary and
 * compact form. A list read takes the count first and hands it to one of the two counted readers,
 * which fill a private array and move it into the caller's only after the last point has arrived.
 * The number readers store straight into the caller's buffer instead, so a failure there leaves
 * the earlier values overwritten. Writers stop at the first failed write and do not take back what
 * is already in the file.
 */
#include "engine/types/type_io.h"

#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/core/record_word.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstring>
#include <string>

namespace kelvo {

bool type_count_fits(platform::BinaryFile& file, std::int64_t count, std::size_t item_size) {
    // Returns before the file is asked for its size or position, so an empty list passes even at
    // the end of the file.
    if (count <= 0)
        return true;
    const std::int64_t size = file.size();
    const std::int64_t at = file.tell();
    // A position past the end would make the difference negative, and the unsigned conversion
    // below would turn that into a huge remainder that lets nearly any count through.
    if (size < 0 || at < 0 || at > size)
        return false;
    // Compared as a division, so no product can overflow.
    const auto left = static_cast<std::uint64_t>(size - at);
    // The division rounds down, so a partial item does not count: with 40 bytes left and 16-byte
    // items, 2 fit and 3 do not. item_size must not be 0.
    return static_cast<std::uint64_t>(count) <= left / item_size;
}

int type_points_read_counted(platform::BinaryFile& file, std::int32_t count, std::size_t item_size,
                             kv_array<kv_point>& out) {
    // The sign needs its own test because type_count_fits accepts negative counts.
    if (count < 0 || !type_count_fits(file, count, item_size))
        return 0;
    kv_array<kv_point> fresh;
    if (!fresh.resize(count))
        return 0;
    const int ok = item_size == 8 ? geo_points_read_cmp(fresh.data(), count, file)
                                  : geo_points_read_bin(fresh.data(), count, file);
    if (ok == 0)
        return 0;
    out = std::move(fresh);
    return 1;
}

int type_points_read_asc_counted(platform::TextFile& file, std::int32_t count,
                                 kv_array<kv_point>& out) {
    if (count < 0)
        return 0;
    // The array grows by doubling as points arrive, so its size follows the input, never the
    // count alone.
    constexpr std::int32_t FIRST = 64;
    kv_array<kv_point> fresh;
    std::int32_t room = 0;
    std::int32_t done = 0;
    while (done < count) {
        if (done == room) {
            // The first block holds at most 64 points, then the room doubles until the rest is
            // smaller than the current room: a count of 150 gives 64, 128, 150. Comparing count -
            // room with room also keeps room * 2 from overflowing, since doubling happens only
            // when the result is at most count.
            const std::int32_t want = room == 0 ? (count < FIRST ? count : FIRST)
                                                : (count - room < room ? count : room * 2);
            kv_array<kv_point> bigger;
            if (!bigger.resize(want))
                return 0;
            // resize does not carry old contents over, so the points read so far are copied by
            // hand before the move releases their block.
            for (std::int32_t i = 0; i < done; ++i)
                bigger.items[i] = fresh.items[i];
            fresh = std::move(bigger);
            room = want;
        }
        // Each pass fills all the free room, so done equals room afterwards and the next pass, if
        // there is one, must grow first.
        const std::int32_t k = room - done;
        if (geo_points_read_asc(fresh.data() + done, k, file) == 0)
            return 0;
        done += k;
    }
    out = std::move(fresh);
    return 1;
}

int type_point_list_read(platform::BinaryFile& file, bool compact, kv_array<kv_point>& out) {
    std::int32_t count = 0;
    if (!file.read_i32(count))
        return 0;
    // The item size both drives the fit check and selects the reader: 8 bytes are two 32-bit
    // floats, 16 are two doubles.
    return type_points_read_counted(file, count < 0 ? 0 : count, compact ? 8 : 16, out);
}

int type_point_list_write(platform::BinaryFile& file, bool compact,
                          const kv_array<kv_point>& list) {
    if (!file.write_i32(list.count))
        return 0;
    return compact ? geo_points_write_cmp(list.data(), list.count, file)
                   : geo_points_write_bin(list.data(), list.count, file);
}

int type_point_list_read_asc(platform::TextFile& file, kv_array<kv_point>& out) {
    std::int32_t count = 0;
    // The order matters: the tag stands before the count, and a wrong tag ends the read before a
    // number is taken.
    if (!type_record_open(file, "gp") || !type_read_i32(file, count))
        return 0;
    return type_points_read_asc_counted(file, count < 0 ? 0 : count, out);
}

int type_point_list_write_asc(platform::TextFile& file, const kv_array<kv_point>& list) {
    return file.printf("gp %d\n", list.count) >= 0 &&
                   geo_points_write_asc(list.data(), list.count, file, 0) != 0
               ? 1
               : 0;
}

bool type_record_open(platform::TextFile& file, std::string_view tag) {
    return record_word_is(file, tag);
}

bool type_read_i32(platform::TextFile& file, std::int32_t& value) {
    return klv_read_i32(file, value);
}

bool type_read_doubles(platform::TextFile& file, double* values, int n) {
    for (int i = 0; i < n; ++i) {
        // Both the failed read and the values after it are left to the caller, who must not use
        // the buffer on false.
        if (!klv_read_double(file, values[i]))
            return false;
    }
    return true;
}

bool type_write_double_line(platform::TextFile& file, const double* values, int n,
                            std::string_view tail) {
    std::string line = "  ";
    for (int i = 0; i < n; ++i) {
        line += ' ';
        klv_append_double(line, values[i]);
    }
    // The tail is added as it is, so it must bring its own leading blank or it runs into the last
    // number.
    line += tail;
    line += '\n';
    return file.write(line);
}

int type_doubles_read(platform::BinaryFile& file, double* values, int n, bool compact) {
    for (int i = 0; i < n; ++i) {
        // Widening a float to double is exact, so the compact form loses precision only when
        // writing: 0.1 comes back as about 0.1000000015.
        if (compact) {
            float f = 0.0F;
            if (!file.read_f32(f))
                return 0;
            values[i] = f;
        } else if (!file.read_f64(values[i])) {
            return 0;
        }
    }
    return 1;
}

int type_doubles_write(platform::BinaryFile& file, const double* values, int n, bool compact) {
    for (int i = 0; i < n; ++i) {
        const bool ok =
            compact ? file.write_f32(klv_compact_float(values[i])) : file.write_f64(values[i]);
        if (!ok)
            return 0;
    }
    return 1;
}

int type_padding_write(platform::BinaryFile& file, std::size_t n) {
    constexpr std::size_t MAX = 16;
    const unsigned char zero[MAX] = {};
    // The length is tested first, so 17 bytes answer 0 with nothing written, and the call never
    // reads beyond the 16-byte buffer.
    return n <= MAX && file.write_bytes(zero, n) ? 1 : 0;
}

int type_padding_skip(platform::BinaryFile& file, std::size_t n) {
    constexpr std::size_t MAX = 16;
    unsigned char skipped[MAX];
    // The bytes are read into a scratch buffer and not looked at, so padding that is not zero is
    // accepted too. The same limit of 16 guards the buffer against being overrun.
    return n <= MAX && file.read_bytes(skipped, n) ? 1 : 0;
}

} // namespace kelvo
