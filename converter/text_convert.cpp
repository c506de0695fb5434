/*
 * Rewrites a DXF text in place in two passes. The first drops some bytes and resolves "%%" codes
 * into a new string; the second sends that result through g_mtl.char_map byte by byte. The map and
 * g_mtl.specials have to be filled beforehand, which cfgReadAsciiTable does.
 */
#include "converter/text_convert.h"

#include "converter/messages.h"
#include "converter/state.h"
#include "platform/base/c_format.h"

namespace mtl {

void textConvertControlCodes(std::string& text) {
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 210 && c <= 213) {
            msgReport(635);
            ++i;
            continue;
        }
        if (c != '%' || i + 1 >= n || text[i + 1] != '%') {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        i += 2;
        if (i >= n)
            break; // "%%" at the end
        if (text[i] >= '0' && text[i] <= '9') {
            // At most three digits belong to a code: "%%0654" gives 65, 'A', and leaves '4' as
            // text, while "%%300" gives 300 & 0xFF = 44, a comma.
            int value = 0;
            for (int k = 0; k < 3 && i < n && text[i] >= '0' && text[i] <= '9'; ++k, ++i)
                value = value * 10 + (text[i] - '0');
            // A code whose low byte is 0 would end the text: it is dropped.
            if ((value & 0xFF) != 0)
                out += static_cast<char>(value & 0xFF);
            continue;
        }
        const unsigned char code = static_cast<unsigned char>(text[i]);
        ++i;
        bool found = false;
        // Searched before the switches below, so a table entry for 'u' or 'o' wins over dropping
        // it.
        for (const SpecialCharacter& s : g_mtl.specials)
            if (s.code == code) {
                out += static_cast<char>(s.character);
                found = true;
                break;
            }
        if (found)
            continue;
        // Underline and overline switches have no output: they are dropped.
        if (code == 'u' || code == 'U' || code == 'o' || code == 'O')
            continue;
        msgReport(636);
        out += static_cast<char>(code);
    }
    text.swap(out);
    textMapCharacters(text);
}

void textMapCharacters(std::string& text) {
    for (char& ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        const int mapped = g_mtl.char_map[c];
        // A negative entry marks a byte without a mapping: it is reported and stays unchanged.
        if (mapped < 0) {
            msgReport(627, platform::format("%d", c));
            continue;
        }
        ch = static_cast<char>(mapped);
    }
}

} // namespace mtl
