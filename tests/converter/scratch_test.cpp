#include "converter/scratch.h"

#include "converter_session.h"

#include <gtest/gtest.h>

namespace {

using namespace mtl;
using converter_test::Session;

dxfVertexRecord vertex(int i) {
    dxfVertexRecord v;
    v.point = {i + 0.5, -i * 2.0, 0.25};
    v.flags = static_cast<std::int16_t>(i % 256);
    v.bulge = i % 3 == 0 ? 0.0 : 1.0 / i;
    v.has_bulge = v.bulge != 0.0;
    v.tangent = 45.0;
    v.index = {1, static_cast<std::int16_t>(-i), 3, 4};
    return v;
}

void writeVertices(int n) {
    scrRewind();
    for (int i = 0; i < n; ++i) {
        const dxfVertexRecord v = vertex(i);
        scrPutVertex(&v);
    }
    scrPutVertex(nullptr);
}

// Holds the scratch file's memory at a size for one test.
class MemoryBytes {
public:
    explicit MemoryBytes(std::size_t bytes) : before_(scrSetMemoryBytes(bytes)) {}
    ~MemoryBytes() { scrSetMemoryBytes(before_); }
    MemoryBytes(const MemoryBytes&) = delete;
    MemoryBytes& operator=(const MemoryBytes&) = delete;

private:
    std::size_t before_;
};

// Records come back the same whether they stay in memory, straddle its end or all go to the
// file; only what lies beyond the memory reaches the file.
TEST(ScratchFile, VerticesComeBackInOrder) {
    const struct {
        std::size_t memory;
        std::uintmax_t file_size;
    } cases[] = {{kScratchMemoryBytes, 0}, {700 * 64, 1200 * 64}, {0, 1200 * 64}};
    for (const auto& c : cases) {
        MemoryBytes memory(c.memory);
        Session s;
        ASSERT_TRUE(scrOpen(s.path("dxfscr.dat").string()));
        // A long polyline, then shorter ones over it: each reads back alone.
        for (int n : {1200, 0, 1, 499, 500, 501, 3}) {
            writeVertices(n);
            scrRewind();
            for (int i = 0; i < n; ++i) {
                dxfVertexRecord v;
                ASSERT_TRUE(scrGetVertex(&v)) << c.memory << " " << n << " " << i;
                const dxfVertexRecord e = vertex(i);
                ASSERT_EQ(v.point.x, e.point.x) << n << " " << i;
                ASSERT_EQ(v.flags, e.flags);
                ASSERT_EQ(v.bulge, e.bulge);
                ASSERT_EQ(v.has_bulge, e.has_bulge);
                ASSERT_EQ(v.index, e.index);
            }
        }
        EXPECT_EQ(std::filesystem::file_size(s.path("dxfscr.dat")), c.file_size) << c.memory;
        EXPECT_TRUE(s.messages().empty());
        scrClose();
    }
}

TEST(ScratchFile, OneRecordByteForByte) {
    dxfVertexRecord v;
    v.point = {1.0, -2.0, 0.0};
    v.flags = -2;
    v.bulge = 0.5;
    v.has_bulge = true;
    v.tangent = 1.0;
    v.index = {1, 2, -1, 0x1234};
    std::uint8_t r[64];
    scrEncodeVertex(v, r);
    const std::uint8_t expected[64] = {
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0,    0,    0, 0, 0,    0,    0,    0xC0, // x, y
        0, 0, 0, 0, 0, 0, 0,    0,    0xFE, 0xFF, 0, 0, 0,    0,    0,    0,    // z, flags
        0, 0, 0, 0, 0, 0, 0xE0, 0x3F, 1,    0,    0, 0, 0,    0,    0,    0,    // bulge, bulge flag
        0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 1,    0,    2, 0, 0xFF, 0xFF, 0x34, 0x12};
    EXPECT_EQ(std::vector<std::uint8_t>(r, r + 64),
              std::vector<std::uint8_t>(expected, expected + 64));
    dxfVertexRecord back;
    scrDecodeVertex(r, back);
    EXPECT_EQ(back.index, v.index);
    EXPECT_EQ(back.flags, -2);
}

TEST(ScratchFile, OpeningAndWritingFailures) {
    Session s;
    EXPECT_FALSE(scrOpen(s.path("no/folder/dxfscr.dat").string()));
    EXPECT_EQ(s.messages(), std::vector<int>{1009});
    // A write that reaches the file fails there.
    MemoryBytes memory(0);
    Session full;
    ASSERT_TRUE(scrOpen("/dev/full"));
    writeVertices(600);
    EXPECT_EQ(full.messages(), std::vector<int>{1002});
    scrClose();
}

} // namespace
