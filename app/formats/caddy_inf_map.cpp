/*
 * Fills a table of colours by layer from an INF file and answers lookups in it. SelectAndLoad asks
 * for the file and turns the chosen name into CP1252 bytes, Load reads and parses it, and ColorOf
 * serves the import; a Load that cannot open its file leaves no entry set.
 */
#include "app/formats/caddy_inf_map.h"

#include <QString>

#include <fstream>
#include <iterator>
#include <string>

#include "app/res/shell_resources.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "platform/base/cp1252.h"

namespace velmar {

int CCaddyInfMap::SelectAndLoad() {
    namespace appkit = platform::appkit;
    const std::optional<QString> chosen = appkit::file_dialog(appkit::make_file_request(
        true, QString::fromUtf8(res::kCaddyInfExtension), QString::fromUtf8(res::kCaddyInfPattern),
        QString::fromUtf8(res::kCaddyInfFilter)));
    if (!chosen)
        return 0;
    // A name without a CP1252 form becomes an empty path, which Load refuses with its usual
    // message.
    return Load(CaddyPathFromDialog(*chosen).value_or(std::string()).c_str());
}

std::optional<std::string> CaddyPathFromDialog(const QString& path) {
    // As UTF-32 each code point is one element, so ü (U+00FC) becomes the single byte 0xFC.
    const std::u32string characters = path.toStdU32String();
    std::string bytes;
    bytes.reserve(characters.size());
    for (const char32_t ch : characters) {
        const int byte = platform::cp1252_encode(ch);
        if (byte < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}

int CCaddyInfMap::Load(const char* path) {
    // Cleared first, so a failed load cannot leave the colours of an earlier file.
    entries.fill(-1);
    const std::filesystem::path found = platform::appkit::resolve_existing(path);
    std::ifstream in;
    std::error_code ec;
    if (*path != 0 && !found.empty() && std::filesystem::is_regular_file(found, ec))
        in.open(found, std::ios::binary);
    if (!in.is_open()) {
        platform::appkit::message_box(QStringLiteral("INF-Datei kann nicht geöffnet werden !"));
        return 0;
    }
    const std::string content((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    entries = caddy::ParseInf(content);
    return 1;
}

int CCaddyInfMap::ColorOf(int layer) const {
    if (layer < 1 || layer > caddy::kInfLayers)
        return -1;
    return entries[static_cast<std::size_t>(layer - 1)];
}

} // namespace velmar
