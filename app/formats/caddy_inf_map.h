// The colours a CADdy INF file assigns to the layers of a drawing, used by the PIC import.
#pragma once

#include <optional>
#include <string>

#include "app/formats/caddy_codec.h"

class QString;

namespace velmar {

class CCaddyInfMap {
public:
    CCaddyInfMap() { entries.fill(-1); }

    // The file dialog for an INF file: 0 when cancelled (the import then runs without mapping),
    // else Load's answer.
    int SelectAndLoad();
    // 1 read; 0 with a message when the file cannot be opened (the table stays empty).
    int Load(const char* path);
    // The table is used only when layer 1 has a colour.
    bool IsLoaded() const { return entries[0] != -1; }
    // The colour of layer 1..999, -1 when none.
    int ColorOf(int layer) const;

    caddy::InfTable entries;
};

// A path from a file dialog as the program's CP1252 text; nullopt when a character has no byte
// in the code page (such a file cannot be named).
std::optional<std::string> CaddyPathFromDialog(const QString& path);

} // namespace velmar
