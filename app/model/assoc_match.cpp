/*
 * Compares association bytes with a search text and converts doubles to and from their stored
 * bytes. The match functions cast the client word back to a std::string pointer, so that string
 * must stay alive for as long as a search uses them.
 */
#include "app/model/assoc_match.h"

#include <cstring>
#include <string>
#include <string_view>

namespace velmar {

int AssocBeginsWith(const void* bytes, std::uintptr_t client) {
    const auto* text = reinterpret_cast<const std::string*>(client);
    // An empty text compares no characters and therefore matches every association.
    return std::strncmp(static_cast<const char*>(bytes), text->c_str(), text->size()) == 0 ? 1 : 0;
}

double ReadLeDouble(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    // Starting at the highest byte and shifting gives the same value on hosts of either byte
    // order.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteLeDouble(double value, unsigned char* bytes) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        bytes[i] = static_cast<unsigned char>(bits & 0xffu);
}

int AssocEquals(const void* bytes, std::uintptr_t client) {
    return std::string_view(static_cast<const char*>(bytes)) ==
                   *reinterpret_cast<const std::string*>(client)
               ? 1
               : 0;
}

int AssocNumberEquals(const void* bytes, std::uintptr_t client) {
    std::string_view number(static_cast<const char*>(bytes));
    // "12" followed by a line feed becomes "12". The cast matters where char is signed: a last
    // byte from 0x80 up would otherwise be negative and be cut off too.
    if (!number.empty() && static_cast<unsigned char>(number.back()) < 32)
        number.remove_suffix(1);
    return number == *reinterpret_cast<const std::string*>(client) ? 1 : 0;
}

} // namespace velmar
