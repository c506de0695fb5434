// Symbols and auxiliary lines: the current symbol category and its folder.
#include "app/model/drawing_workspace.h"

namespace velmar {

std::string CDrawingWorkspace::GetSymbolDirectory() {
    return symbol_folders[static_cast<std::size_t>(symbol_category)];
}

int CDrawingWorkspace::GetSymbolCategory() {
    return symbol_category;
}

int CDrawingWorkspace::SetSymbolCategory(int category) {
    if (category < 0 || category >= static_cast<int>(symbol_folders.size()))
        return 0;
    symbol_category = category;
    return 1;
}

} // namespace velmar
