// The layer colour file: whole files of colours the lists offer are taken and written back byte
// for byte; anything else is refused with the table kept, and a failed write keeps the old file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/dialogs/layer_colour_file.h"
#include "temp_dir.h"

using velmar::LayerColourFileStatus;
using velmar::LayerColourTable;

namespace {

// Lowest byte first, so 128 becomes 80 00 00 00 in hex. The value is made unsigned before
// shifting, which gives -1 as four ff bytes.
std::string entry_bytes(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
            static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
}

// A whole file: layer L gets L % 128, with one entry replaced when asked.
std::string file_bytes(int layer = -1, std::int32_t value = 0) {
    // 1000 entries of 4 bytes make the 4000 bytes of a valid file. The default layer -1 matches no
    // entry, so nothing is replaced; layer 999 gets 999 % 128 = 103.
    std::string bytes;
    for (int l = 0; l < 1000; ++l)
        bytes += entry_bytes(l == layer ? value : l % 128);
    return bytes;
}

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty string, not
// a failure.
std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every entry is 9, so a read that changed the table before refusing the file shows up in the
// comparison.
LayerColourTable marked_table() {
    LayerColourTable table;
    table.fill(9);
    return table;
}

} // namespace

TEST(LayerColourFile, RoundTripIsByteIdentical) {
    velmar_test::TempDir dir;
    const std::string bytes = file_bytes();
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir / "a.COL", std::ios::binary) << bytes;

    LayerColourTable table = marked_table();
    ASSERT_EQ(velmar::ReadLayerColourFileAt(dir / "a.COL", table), LayerColourFileStatus::ok);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[7], 7);
    EXPECT_EQ(table[999], 999 % 128);
    ASSERT_EQ(velmar::WriteLayerColourFileAt(dir / "b.COL", table), LayerColourFileStatus::ok);
    EXPECT_EQ(read_all(dir / "b.COL"), bytes);
    // The two entries are a.COL and b.COL; a third would be a leftover of the write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "no new file left beside the written one";
}

TEST(LayerColourFile, RefusedFilesLeaveTheTable) {
    // 256 lines of 20 characters plus the digits of their numbers make 5778 bytes, so this file
    // already fails on its length.
    std::string palette;
    for (int i = 0; i < 256; ++i)
        palette += std::to_string(i) + " Farbe 255 255 255\r\n";
    // The last three cases have the right length and a single bad entry in the middle, at the end
    // or at the start. With entry 999 bad, 999 good ones come before it, so all must be checked
    // before the table is touched. 0x7f000000 has a zero low byte and would pass if only that byte
    // were looked at.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"3999 bytes", file_bytes().substr(0, 3999)},
        {"4001 bytes", file_bytes() + '\0'},
        {"empty", ""},
        {"a palette file", palette},
        {"entry 128", file_bytes(500, 128)},
        {"entry -1", file_bytes(999, -1)},
        {"entry 0x7f000000", file_bytes(0, 0x7f000000)},
    };
    velmar_test::TempDir dir;
    for (const auto& c : cases) {
        // The same name is used for each case, so the file is cut to nothing first; otherwise
        // bytes of a longer case could remain.
        std::ofstream(dir / "x.COL", std::ios::binary | std::ios::trunc) << c.bytes;
        LayerColourTable table = marked_table();
        EXPECT_EQ(velmar::ReadLayerColourFileAt(dir / "x.COL", table),
                  LayerColourFileStatus::read_refused)
            << c.what;
        EXPECT_EQ(table, marked_table()) << c.what;
    }
    // The highest colour the lists offer is taken.
    LayerColourTable table = marked_table();
    EXPECT_TRUE(velmar::ReadLayerColourFile(file_bytes(3, 127), table));
    EXPECT_EQ(table[3], 127);
}

TEST(LayerColourFile, OpenAndWriteFailures) {
    velmar_test::TempDir dir;
    LayerColourTable table = marked_table();
    EXPECT_EQ(velmar::ReadLayerColourFileAt(dir / "missing.COL", table),
              LayerColourFileStatus::open_failed);
    // On Linux a folder can be opened for reading and fails only at the read, so getting
    // open_failed needs more than a successful open.
    EXPECT_EQ(velmar::ReadLayerColourFileAt(dir.path(), table), LayerColourFileStatus::open_failed)
        << "a folder is no file";
    EXPECT_EQ(table, marked_table());

    // A file nobody may write keeps its bytes; so does a missing folder make nothing.
    std::ofstream(dir / "old.COL", std::ios::binary) << "old";
    std::filesystem::permissions(dir / "old.COL", std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    // The failure is reported as create_failed, the same status as for the missing folder below:
    // in both cases no new file takes the target's place.
    EXPECT_EQ(velmar::WriteLayerColourFileAt(dir / "old.COL", table),
              LayerColourFileStatus::create_failed);
    EXPECT_EQ(read_all(dir / "old.COL"), "old");
    EXPECT_EQ(velmar::WriteLayerColourFileAt(dir / "no" / "new.COL", table),
              LayerColourFileStatus::create_failed);
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}
