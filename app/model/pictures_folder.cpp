/*
 * Looks for the folder on disk first and composes its path from the start directory when that
 * lookup comes back empty.
 */
#include "app/model/pictures_folder.h"

#include "platform/appkit/application.h"

#include <filesystem>

namespace velmar {

QString PicturesFolder() {
    std::filesystem::path folder = platform::appkit::resolve_existing("Bilder");
    if (folder.empty())
        folder = platform::appkit::start_directory() / "Bilder";
    return QString::fromStdString(folder.string());
}

} // namespace velmar
