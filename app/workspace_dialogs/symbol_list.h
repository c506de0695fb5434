// The symbol files of a category folder as the symbol chooser lists them.
#pragma once

#include <string>
#include <vector>

class QListWidget;

namespace velmar {

// The files of the folder (a CP1252 path as the workspace keeps it, found in any letter case)
// whose names end in ".VLM" in any letter case: their names in upper case, sorted. A name the
// code page cannot hold is left out: no path of the program could name that file. Empty when the
// folder does not exist.
std::vector<std::string> ListSymbolFiles(const std::string& folder);

// Fills the list with the names (CP1252, sorted), replacing what it held.
void ShowSymbolList(QListWidget& list, const std::vector<std::string>& names);

} // namespace velmar
