#include "app/dialogs/palette_file.h"

#include <optional>
#include <string>

#include "app/dialogs/tip_file.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"

namespace velmar {

const PaletteTable& BuiltinPaletteTable() {
    static const PaletteTable table = [] {
        PaletteTable t{};
        const std::array<std::uint32_t, kPaletteBuiltinCount> builtin = {
            PaletteRgb(255, 255, 255), PaletteRgb(0, 0, 0),     PaletteRgb(255, 0, 0),
            PaletteRgb(0, 255, 0),     PaletteRgb(0, 0, 255),   PaletteRgb(192, 192, 192),
            PaletteRgb(255, 255, 0),   PaletteRgb(255, 0, 255), PaletteRgb(0, 255, 255),
            PaletteRgb(210, 105, 30),  PaletteRgb(165, 42, 42), PaletteRgb(204, 50, 50),
            PaletteRgb(79, 47, 79),    PaletteRgb(176, 0, 255), PaletteRgb(188, 143, 143),
            PaletteRgb(168, 168, 168)};
        for (std::size_t i = 0; i < builtin.size(); ++i)
            t[i] = builtin[i];
        return t;
    }();
    return table;
}

PaletteTable& ProgramPaletteTable() {
    static PaletteTable table = BuiltinPaletteTable();
    return table;
}

int ReadPaletteFile(std::string_view bytes, PaletteTable& table) {
    std::size_t taken = 0;
    while (!bytes.empty() && taken < table.size()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = line.substr(0, line.find('\0'));
        int number = 0;
        int red = 0;
        int green = 0;
        int blue = 0;
        // The name is one word of any length; it is skipped, not stored.
        if (platform::scan(line, "%d %*s %d %d %d", &number, &red, &green, &blue) != 4)
            break;
        table[taken++] = PaletteRgb(red, green, blue);
    }
    return static_cast<int>(taken);
}

int ReadPaletteFileIn(const std::filesystem::path& start_directory, PaletteTable& table) {
    const std::optional<std::filesystem::path> path =
        platform::resolve_existing("INIT\\colors.txt", start_directory);
    if (!path)
        return 0;
    const std::optional<std::string> bytes = read_tip_bytes(*path);
    return bytes ? ReadPaletteFile(*bytes, table) : 0;
}

} // namespace velmar
