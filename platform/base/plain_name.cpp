#include "platform/base/plain_name.h"

#include "platform/base/cp1252.h"

namespace platform {

namespace {

bool ascii_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool control_byte(char c) {
    const char32_t ch = cp1252_decode(static_cast<unsigned char>(c));
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
}

} // namespace

bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // The path resolver takes a letter and a colon in front as a drive.
    if (name.size() >= 2 && name[1] == ':' && ascii_letter(name[0]))
        return false;
    for (const char c : name) {
        if (c == '/' || c == '\\' || control_byte(c))
            return false;
    }
    return true;
}

} // namespace platform
