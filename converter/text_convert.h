// Rewriting DXF texts for the output: control codes, special characters and the character table.
#pragma once

#include <string>

namespace mtl {

// "%%nnn", "%%c" and the subscript bytes, then every byte through the character table.
void textConvertControlCodes(std::string& text);
void textMapCharacters(std::string& text);

} // namespace mtl
