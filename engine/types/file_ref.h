// The reference to an outside file that KV_PICTURE and KV_PIXIMAGE keep and store: a directory
// (with its trailing separator, possibly empty) and a file name, each at most 255 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

inline constexpr std::size_t KV_FILE_PART_MAX = 255;

struct kv_file_ref {
    std::uint8_t dir_length = 0;
    std::uint8_t name_length = 0;
    char dir[KV_FILE_PART_MAX + 1] = {};
    char name[KV_FILE_PART_MAX + 1] = {};

    std::string_view directory() const { return {dir, dir_length}; }
    std::string_view file() const { return {name, name_length}; }
    bool empty() const { return dir_length == 0 && name_length == 0; }
};

// Splits the path at its last ':', '/' or '\\' into the reference; false when a part holds more
// than 255 bytes (the reference is then left empty).
bool file_ref_split(std::string_view path, kv_file_ref& out);

// Directory and file name joined; empty when memory is short.
std::string file_ref_join(const kv_file_ref& ref);

// Binary: the directory bytes and the name bytes, no terminators (the lengths are stored before
// them by the type). The reader takes the lengths and checks the bytes are present.
bool file_ref_write_bin(platform::BinaryFile& file, const kv_file_ref& ref);
bool file_ref_read_bin(platform::BinaryFile& file, int dir_length, int name_length,
                       kv_file_ref& ref);

// ASCII: one part as its length (after `lead`, "gp" or three blanks) and, when not empty, a blank
// and the bytes, then the line end. The reader reads the length and exactly that many bytes
// after the white space that follows it, so a part may hold blanks; a length outside 0..255
// refuses the record.
bool file_ref_write_asc(platform::TextFile& file, std::string_view lead, std::string_view part);
bool file_ref_read_asc(platform::TextFile& file, char* out, std::uint8_t& length);

} // namespace kelvo
