/*
 * Finds the symbol files of a folder and fills a list widget with their names. A name goes from
 * UTF-8 on disk to upper-case CP1252 bytes, which are tested and returned, and to a QString, which
 * gives the order. ShowSymbolList takes such a vector as it is and does not sort again.
 */
#include "app/workspace_dialogs/symbol_list.h"

#include "app/model/table_file.h"
#include "platform/base/cp1252.h"
#include "platform/base/path_resolver.h"

#include <QListWidget>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace velmar {

namespace {

// The name on disk (UTF-8) as upper-case CP1252 bytes, or nothing when the code page cannot hold
// it.
std::optional<std::string> upper_cp1252(std::string_view name) {
    std::string bytes;
    bytes.reserve(name.size());
    // The decoder moves i past each character it reads, so the loop has no step of its own.
    for (std::size_t i = 0; i < name.size();) {
        const char32_t c = platform::utf8_decode_one(name, i);
        // Malformed UTF-8 is treated like a character outside the code page: the whole name is
        // given up rather than changed.
        const int byte = c == platform::kMalformedUtf8 ? -1 : platform::cp1252_encode(c);
        if (byte < 0)
            return std::nullopt;
        bytes += static_cast<char>(platform::cp1252_upper_byte(static_cast<unsigned char>(byte)));
    }
    return bytes;
}

// Expects a name already in upper case, so one plain comparison covers ".vlm" and ".Vlm" too.
bool ends_with_vlm(const std::string& upper) {
    return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".VLM") == 0;
}

} // namespace

std::vector<std::string> ListSymbolFiles(const std::string& folder) {
    std::vector<std::string> names;
    const std::optional<std::filesystem::path> dir = platform::resolve_existing(folder);
    if (!dir)
        return names;
    // Each name with the text the list shows, which gives the order.
    std::vector<std::pair<QString, std::string>> found;
    // With an error code the iterator does not throw: a folder that cannot be opened or read
    // further ends the loop, and the names found so far are kept.
    std::error_code ec;
    for (std::filesystem::directory_iterator it(*dir, ec), end; !ec && it != end;
         it.increment(ec)) {
        // Kept apart from ec, so that one entry whose type cannot be read is skipped without
        // ending the loop.
        std::error_code type_ec;
        if (!it->is_regular_file(type_ec))
            continue;
        std::optional<std::string> upper = upper_cp1252(it->path().filename().native());
        if (upper && ends_with_vlm(*upper)) {
            QString shown = from_cp1252(*upper);
            found.emplace_back(std::move(shown), std::move(*upper));
        }
    }
    // Compares UTF-16 values, not by the rules of a language: "Ä" (U+00C4) sorts after "Z"
    // (U+005A).
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    names.reserve(found.size());
    for (auto& entry : found)
        names.push_back(std::move(entry.second));
    return names;
}

void ShowSymbolList(QListWidget& list, const std::vector<std::string>& names) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        texts.push_back(from_cp1252(name));
    // Clearing can change the selection and emit signals, so a caller that reacts to them blocks
    // them around this call.
    list.clear();
    list.addItems(texts);
}

} // namespace velmar
