/*
 * Rewrites the buffer in a single left-to-right pass. A table lookup replaces single letters, and
 * a switch replaces each known two-character escape with two characters, so nothing has to move.
 */
#include "app/formats/dos_text.h"

#include <array>
#include <cstdint>

namespace velmar {

namespace {

// Code page 850 byte → CP1252 byte for the letters that differ; 0 keeps the byte.
constexpr std::array<std::uint8_t, 256> kLetters = [] {
    std::array<std::uint8_t, 256> table{};
    table[0x81] = 0xFC; // ü
    table[0x84] = 0xE4; // ä
    table[0x8E] = 0xC4; // Ä
    table[0x94] = 0xF6; // ö
    table[0x99] = 0xD6; // Ö
    table[0x9A] = 0xDC; // Ü
    table[0xE1] = 0xDF; // ß
    return table;
}();

} // namespace

void DosTextToAnsi(std::span<char> text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The index has to be unsigned: where char is signed, a letter such as 0x81 would be
        // negative.
        const auto byte = static_cast<std::uint8_t>(text[i]);
        if (kLetters[byte] != 0) {
            text[i] = static_cast<char>(kLetters[byte]);
            continue;
        }
        // The length test comes first in effect for the switch, keeping text[i + 1] inside the
        // span when the underscore is last.
        if (text[i] != '_' || i + 1 >= text.size())
            continue;
        switch (text[i + 1]) {
        case '+':
            text[i] = ' ';
            text[i + 1] = static_cast<char>(0xB1);
            break;
        case '2':
            text[i] = ' ';
            text[i + 1] = static_cast<char>(0xB2);
            break;
        case 'G':
            text[i] = ' ';
            text[i + 1] = static_cast<char>(0xB0);
            break;
        case '5':
            text[i] = '5';
            text[i + 1] = ' ';
            break;
        default:
            continue;
        }
        // The escape's second character is already final, so the loop moves past it: "m_2" has
        // become "m ²".
        ++i;
    }
}

} // namespace velmar
