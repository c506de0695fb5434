/*
 * Reads and writes colour tables as text and takes colours from CADdy palettes, both with the
 * packing of PaletteRgb. The text reader stores straight into the caller's table and stops at the
 * first line that does not fit, so a short or damaged file replaces only the front entries. The
 * CADdy reader collects all colours first and hands out nothing if a check fails. The program's
 * own table starts as a copy of the built-in one and is shared by everyone who asks for it.
 */
#include "app/dialogs/palette_file.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/dialogs/tip_file.h"
#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/file_replacement.h"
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
    // The copy is made on the first call; changes through the returned reference do not reach the
    // built-in table.
    static PaletteTable table = BuiltinPaletteTable();
    return table;
}

int ReadPaletteFile(std::string_view bytes, PaletteTable& table) {
    std::size_t taken = 0;
    while (!bytes.empty() && taken < table.size()) {
        const std::size_t newline = bytes.find('\n');
        std::string_view line = bytes.substr(0, newline);
        // The test for npos is needed because npos + 1 wraps to 0: nothing would be removed and
        // the last line would be taken again until the table is full.
        bytes.remove_prefix(newline == std::string_view::npos ? bytes.size() : newline + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = line.substr(0, line.find('\0'));
        // The word skipped by %*s does not count as a conversion, so a complete line gives 4 and
        // not 5.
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

std::string WritePaletteText(const PaletteTable& table) {
    std::string text;
    // One line has 21 bytes: four numbers of three, the name of three, four blanks and CR LF.
    text.reserve(table.size() * 21);
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Red is in the low byte, so 0x001E69D2 in entry 9 is written as "  9 xxx 210 105  30".
        const std::uint32_t c = table[i];
        platform::format_append(text, "%3d xxx %3d %3d %3d\r\n", static_cast<int>(i),
                                static_cast<int>(c & 0xff), static_cast<int>(c >> 8 & 0xff),
                                static_cast<int>(c >> 16 & 0xff));
    }
    return text;
}

bool WritePaletteFile(const std::filesystem::path& path, const PaletteTable& table) {
    const std::string text = WritePaletteText(table);
    platform::FileReplacement replacement;
    if (!replacement.begin(path))
        return false;
    auto file = platform::BinaryFile::write_to(replacement.writer());
    if (!file)
        return false;
    const bool written = file->write_bytes(text.data(), text.size());
    const bool closed = file->close();
    // The rename happens only when both writing and closing succeeded, since && stops at the first
    // false.
    return written && closed && replacement.commit();
}

namespace {

// Takes bytes from the front of a CADdy file; every read fails once the bytes run out.
class RgbBytes {
public:
    explicit RgbBytes(std::string_view bytes) : bytes_(bytes) {}

    bool int16(int& value) {
        // A read that fails leaves both value and the remaining bytes unchanged.
        if (bytes_.size() < 2)
            return false;
        const auto lo = static_cast<unsigned char>(bytes_[0]);
        const auto hi = static_cast<unsigned char>(bytes_[1]);
        // The bytes BC 02 give 0x02BC = 700. Going through int16_t makes FF FF come out as -1,
        // which the callers' tests for negative counts then catch.
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | hi << 8));
        bytes_.remove_prefix(2);
        return true;
    }
    bool skip(std::size_t n) {
        if (bytes_.size() < n)
            return false;
        bytes_.remove_prefix(n);
        return true;
    }
    bool byte(int& value) {
        if (bytes_.empty())
            return false;
        value = static_cast<unsigned char>(bytes_[0]);
        bytes_.remove_prefix(1);
        return true;
    }

private:
    std::string_view bytes_;
};

constexpr int kRgbMinVersion = 700;
constexpr int kRgbMaxRecords = 16;
constexpr std::size_t kRgbRecordBytes = 12;
constexpr int kRgbSkippedValues = 5;

} // namespace

std::optional<std::vector<std::uint32_t>> ReadCaddyRgb(std::string_view bytes) {
    RgbBytes in(bytes);
    int version = 0;
    int records = 0;
    // The tests must stay in this order, as each read goes on where the one before stopped. The
    // range of records is tested before the cast to size_t, which would turn a negative count into
    // a huge one. With 2 records 24 bytes are skipped, then 10 more, and the colour count is at
    // offset 38.
    if (!in.int16(version) || version < kRgbMinVersion || !in.int16(records) || records < 0 ||
        records > kRgbMaxRecords || !in.skip(static_cast<std::size_t>(records) * kRgbRecordBytes) ||
        !in.skip(kRgbSkippedValues * 2))
        return std::nullopt;
    int count = 0;
    // The upper limit also keeps the copy in ReadCaddyRgbInto inside the table.
    if (!in.int16(count) || count < 0 || count > static_cast<int>(kPaletteEntries))
        return std::nullopt;
    std::vector<std::uint32_t> colours;
    colours.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int red = 0;
        int green = 0;
        int blue = 0;
        if (!in.byte(red) || !in.byte(green) || !in.byte(blue))
            return std::nullopt;
        colours.push_back(PaletteRgb(red, green, blue));
    }
    int trailer = 0;
    if (!in.int16(trailer))
        return std::nullopt;
    return colours;
}

int ReadCaddyRgbInto(std::string_view bytes, PaletteTable& table) {
    const std::optional<std::vector<std::uint32_t>> colours = ReadCaddyRgb(bytes);
    if (!colours)
        return -1;
    // Entries behind the last file colour keep their values. A file with no colours is accepted
    // and answers 0, which callers must tell apart from -1.
    std::copy(colours->begin(), colours->end(), table.begin());
    return static_cast<int>(colours->size());
}

} // namespace velmar
