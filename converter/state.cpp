/*
 * Owns the single run record g_mtl, with its start values, clean-up and reset, and the ASCII-only
 * case handling for DXF names.
 */
#include "converter/state.h"

#include "platform/base/binary_file.h"
#include "platform/base/file_replacement.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <new>

namespace mtl {

ConverterState g_mtl;

// Defined here because the header only declares the platform types, and unique_ptr needs them
// complete to delete them.
KlvOutput::KlvOutput() = default;
KlvOutput::KlvOutput(KlvOutput&&) noexcept = default;
KlvOutput& KlvOutput::operator=(KlvOutput&&) noexcept = default;
// An output dropped while open (the state reset in the middle of a conversion) leaves no new
// file behind: the replacement removes it.
KlvOutput::~KlvOutput() = default;

// Until a table changes them, all character mappings give each byte back unchanged.
ConverterState::ConverterState() {
    for (int i = 0; i < 256; ++i) {
        ascii_from[i] = i;
        ascii_to[i] = i;
        char_map[i] = i;
    }
}

ConverterState::~ConverterState() {
    if (input.file != nullptr)
        std::fclose(input.file);
    if (scratch.file != nullptr)
        std::fclose(scratch.file);
}

void mtlStateReset() {
    // The record cannot be copied, so it is destroyed and built again in place. References to
    // g_mtl stay usable, but settings and hooks return to defaults and must be set again.
    g_mtl.~ConverterState();
    new (&g_mtl) ConverterState();
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace mtl
