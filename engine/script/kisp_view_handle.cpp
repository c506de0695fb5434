// The view handle text: "VIEW", the 32-bit ids of the view's window and device context and a
// check value, each as the hex digits of its four bytes lowest first, separated by blanks.
#include "engine/script/kisp.h"

namespace kelvo {

namespace {

constexpr char hex_digits[] = "0123456789ABCDEF";

void append_hex(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        const unsigned byte = (value >> (8 * i)) & 0xFFu;
        out += hex_digits[byte >> 4];
        out += hex_digits[byte & 0xFu];
    }
}

// The check value of the text, blanks skipped.
std::uint32_t check_value(std::string_view text) {
    std::uint32_t h = 0;
    for (const char c : text)
        if (c != ' ')
            h = (h * 256 + static_cast<unsigned char>(c)) % 4711;
    return h;
}

int hex_value(char c) {
    for (int i = 0; i < 16; ++i)
        if (hex_digits[i] == c)
            return i;
    return -1;
}

// Eight upper-case hex digits at text[pos] as four bytes lowest first; false for anything else.
bool read_hex(std::string_view text, std::size_t pos, std::uint32_t& value) {
    if (pos + 8 > text.size())
        return false;
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int high = hex_value(text[pos + 2 * static_cast<std::size_t>(i)]);
        const int low = hex_value(text[pos + 2 * static_cast<std::size_t>(i) + 1]);
        if (high < 0 || low < 0)
            return false;
        value |= static_cast<std::uint32_t>(high * 16 + low) << (8 * i);
    }
    return true;
}

} // namespace

std::string kisp_view_handle_encode(std::uint32_t window, std::uint32_t dc) {
    std::string text = "VIEW ";
    append_hex(text, window);
    text += ' ';
    append_hex(text, dc);
    const std::uint32_t check = check_value(text);
    text += ' ';
    append_hex(text, check);
    return text;
}

int kisp_view_handle_decode(std::string_view text, std::uint32_t* window, std::uint32_t* dc) {
    if (!text.starts_with("VIEW") || text.size() < 12)
        return KV_KISP_BAD_VIEW_TEXT;
    const std::size_t check_at = text.size() - 8;
    std::size_t pos = 4;
    std::uint32_t values[2] = {};
    for (std::uint32_t& v : values) {
        while (pos < check_at && text[pos] == ' ')
            ++pos;
        if (pos + 8 > check_at || !read_hex(text, pos, v))
            return KV_KISP_BAD_VIEW_TEXT;
        pos += 8;
    }
    // Only blanks between the values and the check value.
    for (; pos < check_at; ++pos)
        if (text[pos] != ' ')
            return KV_KISP_BAD_VIEW_TEXT;
    std::uint32_t check = 0;
    if (!read_hex(text, check_at, check) || check != check_value(text.substr(0, check_at)))
        return KV_KISP_BAD_VIEW_TEXT;
    if (window != nullptr)
        *window = values[0];
    if (dc != nullptr)
        *dc = values[1];
    return KV_KISP_OK;
}

} // namespace kelvo
