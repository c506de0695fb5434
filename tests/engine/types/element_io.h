// Element records through files for the type tests: an ASCII, binary or compact record written
// to a temporary file is read back with the element readers, and an element written out gives
// its bytes. Binary records are built from little-endian pieces.
#pragma once

#include "engine/core/element.h"
#include "engine/core/klv_element.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace element_io {

using namespace kelvo;

enum class Encoding { asc, bin, cmp };

// Owns an element read back.
struct element_deleter {
    void operator()(kv_element* e) const { elem_free(e); }
};
using element_ptr = std::unique_ptr<kv_element, element_deleter>;

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void file_put(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads one element record from the bytes (ASCII: as on disk, CR LF or LF).
inline element_ptr read_element(const std::string& bytes, Encoding enc, int version = 40) {
    velmar_test::TempDir dir;
    const auto path = dir / "record";
    file_put(path, bytes);
    if (enc == Encoding::asc) {
        auto file = platform::TextFile::open(path, platform::TextMode::read);
        return element_ptr(file ? elem_read_asc(*file, version) : nullptr);
    }
    auto file = platform::BinaryFile::open(path, platform::BinaryMode::read);
    if (!file)
        return nullptr;
    return element_ptr(enc == Encoding::bin ? elem_read_bin(*file, version)
                                            : elem_read_cmp(*file, version));
}

// The bytes of the element's record as the writer puts them on disk.
inline std::string write_element(const kv_element* element, Encoding enc) {
    velmar_test::TempDir dir;
    const auto path = dir / "record";
    if (enc == Encoding::asc) {
        auto file = platform::TextFile::open(path, platform::TextMode::write);
        EXPECT_EQ(elem_write_asc(element, *file), 1);
        EXPECT_TRUE(file->close());
    } else {
        auto file = platform::BinaryFile::open(path, platform::BinaryMode::write);
        EXPECT_EQ(enc == Encoding::bin ? elem_write_bin(element, *file)
                                       : elem_write_cmp(element, *file),
                  1);
        EXPECT_TRUE(file->close());
    }
    return file_bytes(path);
}

// The ASCII head of a record of the type: "ep", no name, no associations (CR LF line ends).
inline std::string asc_head(int type) {
    return "ep " + std::to_string(type) + " 1 0 0 0 0\r\n   0\r\n   0\r\n";
}

// Little-endian pieces of binary records.
struct bytes {
    std::string out;
    bytes& u8(unsigned v) {
        out += static_cast<char>(v & 0xff);
        return *this;
    }
    bytes& i16(int v) { return u8(v).u8(static_cast<unsigned>(v) >> 8); }
    bytes& i32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return u8(u).u8(u >> 8).u8(u >> 16).u8(u >> 24);
    }
    bytes& f32(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return i32(static_cast<std::int32_t>(u));
    }
    bytes& f64(double v) {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        return i32(static_cast<std::int32_t>(u & 0xffffffffu))
            .i32(static_cast<std::int32_t>(u >> 32));
    }
    bytes& raw(const std::string& s) {
        out += s;
        return *this;
    }
    bytes& zeros(int n) {
        out.append(static_cast<std::size_t>(n), '\0');
        return *this;
    }
    // The token and 20-byte head of a valid record of the type without name or associations.
    bytes& head(int type) {
        return u8(KV_ELEM_TOKEN).i16(type).i16(1).i16(0).i16(0).i32(0).i32(0).i16(0).i16(0);
    }
};

} // namespace element_io
