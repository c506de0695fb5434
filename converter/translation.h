// The translation files: colour table, line translation, font translation, the font keys of the
// engine configuration file and the character table.
#pragma once

#include <string>

namespace mtl {

void cfgReadColorTable(const std::string& name);
void cfgReadLineTranslation(const std::string& name);
void cfgReadFontTranslation(const std::string& name);
void cfgReadFontList(const std::string& name);
void cfgReadAsciiTable(const std::string& name);

// Reads a whole text file (CR LF read as LF); false when it cannot be opened.
bool cfgReadTextFile(const std::string& name, std::string& content);

} // namespace mtl
