// Names of symbol files. A symbol name comes from a drawing, a SICAD or CADdy file or the save
// dialog and names one file inside the current category's folder; it must not lead anywhere else.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/plain_name.h"

namespace velmar {

// The longest symbol name a symbol element or a survey-point definition holds.
constexpr std::size_t kMaxSymbolNameLength = 119;

// Whether the CP1252 bytes name a file inside the symbol folder: a plain file name (no separator,
// drive, parent or control byte) without any colon and at most 119 bytes long. Inline, so that
// the readers of imported files apply it without the model.
inline bool IsPlainSymbolName(std::string_view name) {
    return name.size() <= kMaxSymbolNameLength && name.find(':') == std::string_view::npos &&
           platform::plain_file_name(name);
}

// The file name a symbol is saved under: the entered name with ".VLM" appended unless its upper
// case already contains ".VLM".
std::string SymbolFileNameFor(std::string_view entered);

} // namespace velmar
