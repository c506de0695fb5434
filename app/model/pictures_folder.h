// Where the file dialogs of drawings, imports and exports open: "Bilder" in the start directory.
#pragma once

#include <QString>

namespace velmar {

// The start directory's "Bilder" as it is spelt on the disk (or as written when it is missing).
QString PicturesFolder();

} // namespace velmar
