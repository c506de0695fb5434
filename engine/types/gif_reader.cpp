// GIF87a reader: the first image of the file, LZW-decoded into an image block of 1 or 8 bits per
// pixel. Every read is bounded by the bytes of the file.
#include "engine/types/image_readers.h"
#include "engine/types/pixel_routines.h"

#include <cstring>
#include <new>
#include <vector>

namespace kelvo {

namespace {

constexpr int LZW_MAX_CODES = 4096;
constexpr int LZW_MAX_WIDTH = 12;
constexpr int LZW_MAX_STRING = 1024;

// A bounded cursor over the file.
struct Cursor {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    bool has(std::size_t n) const { return bytes.size() - at >= n; }
    int u8() { return bytes[at++]; }
    int u16() {
        const int v = bytes[at] | bytes[at + 1] << 8;
        at += 2;
        return v;
    }
};

// Reads a colour table of n entries (red, green, blue) into the RGBQUAD table; false when the
// file ends first.
bool table_read(Cursor& in, int n, std::uint8_t* table) {
    if (!in.has(static_cast<std::size_t>(n) * 3))
        return false;
    for (int k = 0; k < n; ++k) {
        const std::uint8_t* rgb = in.bytes.data() + in.at + static_cast<std::size_t>(k) * 3;
        table[k * 4 + 0] = rgb[2];
        table[k * 4 + 1] = rgb[1];
        table[k * 4 + 2] = rgb[0];
        table[k * 4 + 3] = 0;
    }
    in.at += static_cast<std::size_t>(n) * 3;
    return true;
}

// Skips data sub-blocks up to and including the zero-length one; false when one runs past the
// end.
bool sub_blocks_skip(Cursor& in) {
    for (;;) {
        if (!in.has(1))
            return false;
        const int n = in.u8();
        if (n == 0)
            return true;
        if (!in.has(static_cast<std::size_t>(n)))
            return false;
        in.at += static_cast<std::size_t>(n);
    }
}

// Concatenates the data sub-blocks until a zero-length one or the end of the file (a cut block
// gives what is present).
bool sub_blocks_collect(Cursor& in, std::vector<std::uint8_t>& out) {
    try {
        out.reserve(in.bytes.size() - in.at);
        while (in.has(1)) {
            const std::size_t n = static_cast<std::size_t>(in.u8());
            if (n == 0)
                break;
            const std::size_t take = in.has(n) ? n : in.bytes.size() - in.at;
            out.insert(out.end(), in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at),
                       in.bytes.begin() + static_cast<std::ptrdiff_t>(in.at + take));
            in.at += take;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The code table of the LZW decode: each code is its prefix code and its last byte.
struct CodeTable {
    std::uint16_t prefix[LZW_MAX_CODES];
    std::uint8_t suffix[LZW_MAX_CODES];
    std::uint8_t stack[LZW_MAX_STRING];
};

// Decodes the LZW data into the index area (width x height bytes, top row first), sequentially
// or interlaced; stops at the end code, when the area is full, at a bad code, a string longer
// than the stack, a full table without a clear code, or the end of the data.
void lzw_decode(kv_gif_decoder& dec, int min_code_size, bool interlaced,
                std::span<std::uint8_t> pixels, CodeTable& t) {
    const int clear = 1 << min_code_size;
    const int end = clear + 1;
    const std::size_t total = pixels.size();
    std::size_t produced = 0;
    for (int k = 0; k < clear; ++k) {
        t.prefix[k] = 0;
        t.suffix[k] = static_cast<std::uint8_t>(k);
    }
    dec.code_width = min_code_size + 1;
    int next = clear + 2;
    int previous = -1;
    std::uint8_t first = 0;
    while (produced < total) {
        const int code = gif_code_next(dec);
        if (code < 0 || code == end)
            return;
        if (code == clear) {
            dec.code_width = min_code_size + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (next >= LZW_MAX_CODES || code > next || (code == next && previous < 0))
            return;
        // The string of the code, last byte first, onto the stack.
        int depth = 0;
        int walk = code;
        if (code == next) {
            t.stack[depth++] = first;
            walk = previous;
        }
        while (walk >= clear) {
            if (depth >= LZW_MAX_STRING)
                return;
            t.stack[depth++] = t.suffix[walk];
            walk = t.prefix[walk];
        }
        if (depth >= LZW_MAX_STRING)
            return;
        t.stack[depth++] = static_cast<std::uint8_t>(walk);
        first = static_cast<std::uint8_t>(walk);
        while (depth > 0 && produced < total) {
            const std::uint8_t index = t.stack[--depth];
            if (interlaced)
                gif_pixel_put_interlaced(dec, index, pixels);
            else
                pixels[produced] = index;
            ++produced;
        }
        if (previous >= 0) {
            t.prefix[next] = static_cast<std::uint16_t>(previous);
            t.suffix[next] = first;
            ++next;
        }
        // The next code is wide enough for every code up to the next free one (with a minimum
        // code size of 1 this widens after the first code already).
        if (next >= (1 << dec.code_width) && dec.code_width < LZW_MAX_WIDTH)
            ++dec.code_width;
        previous = code;
    }
}

void u32_put(std::uint8_t* b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

} // namespace

int gif_code_next(kv_gif_decoder& dec) {
    const std::size_t bits = dec.data.size() * 8;
    if (dec.code_width < 1 || dec.code_width > LZW_MAX_WIDTH || dec.bit_position > bits ||
        bits - dec.bit_position < static_cast<std::size_t>(dec.code_width))
        return -1;
    // A code of at most 12 bits spans at most three bytes; those past the data are not read.
    const std::size_t at = dec.bit_position >> 3;
    std::uint32_t window = dec.data[at];
    if (at + 1 < dec.data.size())
        window |= static_cast<std::uint32_t>(dec.data[at + 1]) << 8;
    if (at + 2 < dec.data.size())
        window |= static_cast<std::uint32_t>(dec.data[at + 2]) << 16;
    const int code =
        static_cast<int>((window >> (dec.bit_position & 7)) & ((1u << dec.code_width) - 1));
    dec.bit_position += static_cast<std::size_t>(dec.code_width);
    return code;
}

bool gif_pixel_put_interlaced(kv_gif_decoder& dec, std::uint8_t index,
                              std::span<std::uint8_t> pixels) {
    static constexpr int start[4] = {0, 4, 2, 1};
    static constexpr int step[4] = {8, 8, 4, 2};
    if (dec.pass > 3 || dec.width < 1)
        return false;
    const std::size_t at = static_cast<std::size_t>(dec.row) * static_cast<std::size_t>(dec.width) +
                           static_cast<std::size_t>(dec.column);
    if (dec.row < dec.height && at < pixels.size())
        pixels[at] = index;
    if (++dec.column < dec.width)
        return true;
    dec.column = 0;
    dec.row += step[dec.pass];
    while (dec.row >= dec.height && dec.pass <= 3) {
        if (++dec.pass > 3)
            break;
        dec.row = start[dec.pass];
    }
    return true;
}

kv_image gif_decode(std::span<const std::uint8_t> file, std::int32_t* header_size) {
    kv_image out;
    Cursor in{file};
    if (!in.has(13) || std::memcmp(file.data(), "GIF87a", 6) != 0)
        return out;
    in.at = 6;
    in.u16(); // screen width and height: not used
    in.u16();
    const int screen_flags = in.u8();
    in.u8(); // background colour index: not used
    if (in.u8() != 0)
        return out;
    std::uint8_t table[256 * 4] = {};
    int global_entries = 0;
    if ((screen_flags & 0x80) != 0) {
        global_entries = 2 << (screen_flags & 7);
        if (!table_read(in, global_entries, table))
            return out;
    } else if ((screen_flags & 7) != 0) {
        return out;
    }
    // Extensions before the image descriptor.
    for (;;) {
        if (!in.has(1))
            return out;
        const int b = in.u8();
        if (b == 0x2C)
            break;
        if (b != 0x21 || !in.has(1))
            return out;
        in.u8(); // label
        if (!sub_blocks_skip(in))
            return out;
    }
    if (!in.has(9))
        return out;
    in.u16(); // left and top: not used
    in.u16();
    const std::int32_t width = in.u16();
    const std::int32_t height = in.u16();
    const int image_flags = in.u8();
    if (width < 1 || height < 1 || std::int64_t{width} * height > KV_IMAGE_MAX_PIXELS)
        return out;
    int local_entries = 0;
    if ((image_flags & 0x80) != 0) {
        local_entries = 2 << (image_flags & 7);
        if (!table_read(in, local_entries, table))
            return out;
    }
    if (!in.has(1))
        return out;
    const int min_code_size = in.u8();
    if (min_code_size < 1 || min_code_size > 8)
        return out;
    std::vector<std::uint8_t> data;
    if (!sub_blocks_collect(in, data))
        return out;

    const bool eight_bits = global_entries > 2 || local_entries > 2;
    const int bit_count = eight_bits ? 8 : 1;
    const int colors = eight_bits ? 256 : 2;
    const std::int64_t row_size = image_row_size(width, bit_count);
    const std::int64_t pixels_at = std::int64_t{KV_BMP_INFO_SIZE} + 4 * colors;
    const std::int64_t size = pixels_at + row_size * height;
    const auto area_size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<std::uint8_t[]> area(new (std::nothrow) std::uint8_t[area_size]());
    std::unique_ptr<CodeTable> codes(new (std::nothrow) CodeTable);
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow)
                                              std::uint8_t[static_cast<std::size_t>(size)]());
    if (area == nullptr || codes == nullptr || block == nullptr)
        return out;

    kv_gif_decoder dec;
    dec.data = data;
    dec.width = width;
    dec.height = height;
    const std::span<std::uint8_t> pixels(area.get(), area_size);
    lzw_decode(dec, min_code_size, (image_flags & 0x40) != 0, pixels, *codes);

    std::uint8_t* b = block.get();
    u32_put(b, KV_BMP_INFO_SIZE);
    u32_put(b + 4, static_cast<std::uint32_t>(width));
    u32_put(b + 8, static_cast<std::uint32_t>(height));
    b[12] = 1; // planes
    b[14] = static_cast<std::uint8_t>(bit_count);
    u32_put(b + 20, static_cast<std::uint32_t>(size));
    std::memcpy(b + KV_BMP_INFO_SIZE, table, static_cast<std::size_t>(colors) * 4);
    // Rows bottom-up, each padded to 4 bytes.
    const auto rs = static_cast<std::size_t>(row_size);
    for (std::int32_t r = 0; r < height; ++r) {
        const std::span<const std::uint8_t> row = pixels.subspan(
            static_cast<std::size_t>(height - 1 - r) * static_cast<std::size_t>(width),
            static_cast<std::size_t>(width));
        std::uint8_t* dst = b + pixels_at + static_cast<std::size_t>(r) * rs;
        if (eight_bits)
            std::memcpy(dst, row.data(), row.size());
        else
            pix_pack_1bit(row, {dst, rs}, width, 1);
    }
    out.bytes = std::move(block);
    out.size = static_cast<std::size_t>(size);
    if (header_size != nullptr)
        *header_size = static_cast<std::int32_t>(pixels_at);
    return out;
}

kv_image gif_read(std::string_view path, std::int32_t* header_size) {
    const kv_image file = image_file_read(path, KV_IMAGE_FILE_MAX);
    if (!file)
        return {};
    return gif_decode(file.span(), header_size);
}

} // namespace kelvo
