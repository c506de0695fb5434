// Texts of older surveying and drafting files: their letters are DOS code page 850 bytes and a few
// two-character escapes; the drawing keeps CP1252.
#pragma once

#include <span>

namespace velmar {

// Converts the text in place, position by position, its length unchanged: the umlauts and sharp s
// of code page 850 become their CP1252 letters; "_+", "_2" and "_G" become a blank and ±, ² or °,
// "_5" becomes "5" and a blank. An underscore at the end or before another character stays.
void DosTextToAnsi(std::span<char> text);

// The two imports that read such texts share the one conversion.
inline void SicadTextToAnsi(std::span<char> text) {
    DosTextToAnsi(text);
}
inline void CaddyTextToAnsi(std::span<char> text) {
    DosTextToAnsi(text);
}

} // namespace velmar
