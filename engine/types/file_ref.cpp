/*
 * Splits a path into a directory and a file name of bounded length, joins them again, and stores
 * them in binary or text form. The binary form holds bare bytes, so its reader depends on lengths
 * the caller has read beforehand. The text form carries each part's length in front of it, and its
 * reader is called once for each part.
 */
#include "engine/types/file_ref.h"

#include "engine/core/text_helpers.h"
#include "engine/types/type_io.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cstring>
#include <new>

namespace kelvo {

bool file_ref_split(std::string_view path, kv_file_ref& out) {
    out = kv_file_ref{};
    std::size_t dir_length = 0;
    std::size_t name_length = 0;
    path_split(path, dir_length, name_length);
    // 255 is the largest length a uint8 field holds; the arrays have one byte more, so the cleared
    // reference keeps a zero after each part.
    if (dir_length > KV_FILE_PART_MAX || name_length > KV_FILE_PART_MAX)
        return false;
    std::memcpy(out.dir, path.data(), dir_length);
    std::memcpy(out.name, path.data() + dir_length, name_length);
    out.dir_length = static_cast<std::uint8_t>(dir_length);
    out.name_length = static_cast<std::uint8_t>(name_length);
    return true;
}

std::string file_ref_join(const kv_file_ref& ref) {
    try {
        return path_join(ref.directory(), ref.file());
    } catch (const std::bad_alloc&) {
        return {};
    }
}

bool file_ref_write_bin(platform::BinaryFile& file, const kv_file_ref& ref) {
    return file.write_bytes(ref.dir, ref.dir_length) && file.write_bytes(ref.name, ref.name_length);
}

bool file_ref_read_bin(platform::BinaryFile& file, int dir_length, int name_length,
                       kv_file_ref& ref) {
    ref = kv_file_ref{};
    if (!type_count_fits(file, dir_length + name_length, 1) ||
        !file.read_bytes(ref.dir, static_cast<std::size_t>(dir_length)) ||
        !file.read_bytes(ref.name, static_cast<std::size_t>(name_length)))
        return false;
    // The lengths are set only after both reads succeed; after a failure the reference still
    // counts as empty.
    ref.dir_length = static_cast<std::uint8_t>(dir_length);
    ref.name_length = static_cast<std::uint8_t>(name_length);
    return true;
}

bool file_ref_write_asc(platform::TextFile& file, std::string_view lead, std::string_view part) {
    std::string line;
    try {
        line.append(lead);
        line += ' ';
        line += std::to_string(part.size());
        if (!part.empty()) {
            // An empty part is its length alone: lead "gp" gives "gp 0".
            line += ' ';
            line.append(part);
        }
        line += '\n';
    } catch (const std::bad_alloc&) {
        return false;
    }
    return file.write(line);
}

bool file_ref_read_asc(platform::TextFile& file, char* out, std::uint8_t& length) {
    std::int32_t n = 0;
    if (!type_read_i32(file, n) || n < 0 || n > static_cast<std::int32_t>(KV_FILE_PART_MAX))
        return false;
    if (n > 0) {
        int c = file.get();
        while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            c = file.get();
        for (std::int32_t k = 0; k < n; ++k) {
            if (c < 0)
                return false;
            out[k] = static_cast<char>(c);
            // Fetches a byte only while one is still needed: with n = 3 it runs for k = 0 and 1,
            // so whatever follows the part stays unread.
            if (k + 1 < n)
                c = file.get();
        }
    }
    out[n] = '\0';
    length = static_cast<std::uint8_t>(n);
    return true;
}

} // namespace kelvo
