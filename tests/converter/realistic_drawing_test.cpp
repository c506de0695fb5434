// The realistic drawing of the benchmarks (bench/realistic_dxf.h) in both releases converts
// without a fatal message, and the converted drawing loads back with the same elements after
// being saved in each encoding; its polylines take the scratch file beyond its memory.
#include "conversion_fixture.h"
#include "converter/scratch.h"
#include "realistic_dxf.h"

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kelvo;

// The elements of a list and of every container in it.
std::int64_t count_all(kv_list list) {
    std::int64_t n = 0;
    for (; list != nullptr; list = list->next) {
        kv_list inside = nullptr;
        if (elem_get_sublist(reinterpret_cast<const kv_element*>(list->value), &inside, 0, 0) == 1)
            n += count_all(inside);
        ++n;
    }
    return n;
}

// Elements of the drawing file in the folder; -1 when it does not load.
std::int64_t elements_in(const std::string& folder, const char* name) {
    kv_drawing* d = drawing_new();
    const std::int64_t n = drawing_read(d, folder.c_str(), name) == 1 ? count_all(d->elements) : -1;
    drawing_free(d);
    return n;
}

TEST(RealisticDrawing, ConvertsAndLoadsBackInEveryEncoding) {
    for (const auto release : {velmar_bench::DxfRelease::r12, velmar_bench::DxfRelease::later}) {
        converter_test::Conversion c;
        velmar_bench::RealisticDxf written;
        ASSERT_TRUE(
            velmar_bench::write_realistic_dxf(c.dir() / "plan.dxf", 2000, release, &written));
        EXPECT_EQ(written.entities, 2000);
        char name[] = "plan";
        EXPECT_LE(mtlDxfToKlv(name, "plan.klv"), MTL_DXF_ERRORS);

        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        const std::string folder = c.dir().path().string();
        kv_drawing* d = drawing_new();
        ASSERT_EQ(drawing_read(d, folder.c_str(), "plan.klv"), 1);
        const std::int64_t elements = count_all(d->elements);
        // Every entity but the passed-over light-weight polylines, and the blocks' contents.
        EXPECT_GT(elements, release == velmar_bench::DxfRelease::r12 ? 2000 : 1600);
        for (const int format : {KV_FORMAT_BINARY, KV_FORMAT_COMPACT, KV_FORMAT_ASCII}) {
            ASSERT_EQ(drawing_write(d, folder.c_str(), "copy.klv", format), KV_DRAWING_OK);
            EXPECT_EQ(elements_in(folder, "copy.klv"), elements) << format;
        }
        drawing_free(d);
        engine_globals_reset();
    }
}

// The scratch file's records stay in memory up to a size; a conversion whose polylines go
// beyond it writes the same drawing as one whose records all fit, and a scratch file that cannot
// be created still stops the conversion with 1009.
TEST(RealisticDrawing, ScratchBeyondItsMemoryGivesTheSameDrawing) {
    std::string drawings[2];
    for (int i = 0; i < 2; ++i) {
        const std::size_t before = mtl::scrSetMemoryBytes(i == 0 ? mtl::kScratchMemoryBytes : 640);
        converter_test::Conversion c;
        ASSERT_TRUE(velmar_bench::write_realistic_dxf(c.dir() / "plan.dxf", 1000,
                                                      velmar_bench::DxfRelease::r12));
        char name[] = "plan";
        EXPECT_LE(mtlDxfToKlv(name, "plan.klv"), MTL_DXF_ERRORS);
        mtl::scrSetMemoryBytes(before);
        drawings[i] = c.file("plan.klv");
        EXPECT_FALSE(std::filesystem::exists(c.dir() / "dxfscr.dat"));
    }
    EXPECT_GT(drawings[0].size(), 100'000u);
    EXPECT_TRUE(drawings[0] == drawings[1]);

    converter_test::Conversion c;
    ASSERT_TRUE(
        velmar_bench::write_realistic_dxf(c.dir() / "plan.dxf", 10, velmar_bench::DxfRelease::r12));
    ASSERT_EQ(mtlDxfSetScratchFileName("no/folder/dxfscr.dat"), MTL_DXF_OK);
    char name[] = "plan";
    EXPECT_EQ(mtlDxfToKlv(name, "plan.klv"), MTL_DXF_FATAL);
    const std::vector<int> messages = c.messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), 1009), messages.end());
}

} // namespace
