// Converter output read by the engine: block mode 2 writes picture files whose references load
// with their contents through the symbol cache; block mode 3 writes containers that load as
// levels holding the converted elements.
#include "conversion_fixture.h"

#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/element_types.h"
#include "engine/core/engine_globals.h"
#include "engine/core/geometry.h"
#include "engine/core/klv_file.h"
#include "engine/core/symbol_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using converter_test::Conversion;
using converter_test::lines;
using namespace kelvo;

struct drawing_deleter {
    void operator()(kv_drawing* d) const { drawing_free(d); }
};

// The converted drawing read by the engine with an empty symbol cache.
std::unique_ptr<kv_drawing, drawing_deleter> load(const std::string& name) {
    engine_globals_reset();
    EXPECT_EQ(engine_globals_init(), 0);
    EXPECT_EQ(symbol_cache_init(nullptr), 0);
    std::unique_ptr<kv_drawing, drawing_deleter> d(drawing_new());
    EXPECT_EQ(drawing_read(d.get(), "", name.c_str()), 1);
    return d;
}

std::vector<const kv_element*> elements_of(kv_list list) {
    std::vector<const kv_element*> out;
    for (; list != nullptr; list = list->next)
        out.push_back(reinterpret_cast<const kv_element*>(list->value));
    return out;
}

std::vector<const kv_element*> contents_of(const kv_element* e) {
    kv_list list = nullptr;
    elem_get_sublist(e, &list, 0, 0);
    return elements_of(list);
}

// BLOCKS and ENTITIES sections around the two texts.
std::string dxf(const std::string& blocks, const std::string& entities) {
    return lines({"0", "SECTION", "2", "BLOCKS"}) + blocks + lines({"0", "ENDSEC"}) +
           lines({"0", "SECTION", "2", "ENTITIES"}) + entities + lines({"0", "ENDSEC", "0", "EOF"});
}

const std::string frame_block = lines(
    {"0", "BLOCK", "8",  "0", "2",  "DOORFRAME", "70", "0", "10", "1", "20", "1",      "0", "LINE",
     "8", "0",     "10", "1", "20", "1",         "11", "3", "21", "1", "0",  "ENDBLK", "8", "0"});
const std::string doors_block =
    lines({"0",  "BLOCK", "8",  "0",      "2", "DOORS",  "70", "0",         "10", "0",
           "20", "0",     "0",  "INSERT", "8", "0",      "2",  "DOORFRAME", "10", "5",
           "20", "5",     "0",  "LINE",   "8", "0",      "10", "0",         "20", "0",
           "11", "0",     "21", "4",      "0", "ENDBLK", "8",  "0"});

// A second frame whose picture file name, cut to eight characters, would be the first one's.
const std::string frame2_block = lines(
    {"0", "BLOCK", "8",  "0", "2",  "DOORFRAME2", "70", "0", "10", "0", "20", "0",      "0", "LINE",
     "8", "0",     "10", "0", "20", "0",          "11", "0", "21", "7", "0",  "ENDBLK", "8", "0"});

std::string insert(const std::string& name, const std::string& extra = {}) {
    return lines({"0", "INSERT", "8", "0", "2", name, "10", "10", "20", "20"}) + extra;
}

} // namespace

TEST(EngineLoad, PictureFilesOfBlockMode2LoadWithTheirContents) {
    Conversion c;
    ASSERT_EQ(mtlDxfSetBlockConversion(2), MTL_DXF_OK);
    std::filesystem::create_directory(c.path("pics"));
    ASSERT_EQ(mtlDxfSetPictureDir("pics"), MTL_DXF_OK);
    c.run(dxf(frame_block + doors_block + frame2_block,
              insert("DOORFRAME") + insert("DOORS") + insert("DOORFRAME2")));
    const auto d = load("plan.klv");
    const std::vector<const kv_element*> top = elements_of(d->elements);
    ASSERT_EQ(top.size(), 3u);
    for (const kv_element* e : top)
        EXPECT_EQ(e->type, KV_PICTURE);
    // DOORFRAME: its line of length 2, placed with the block's base point on (10, 20).
    ASSERT_EQ(contents_of(top[0]).size(), 1u);
    EXPECT_DOUBLE_EQ(elem_measure(top[0], 1, nullptr, nullptr), 2.0);
    kv_rect box{};
    ASSERT_EQ(elem_bounds(top[0], nullptr, &box), 1);
    EXPECT_NEAR(box.xmin, 10, 1e-9);
    EXPECT_NEAR(box.xmax, 12, 1e-9);
    // DOORS: a picture of DOORFRAME (taken through the cache) and its own line.
    const std::vector<const kv_element*> doors = contents_of(top[1]);
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->type, KV_PICTURE);
    EXPECT_EQ(contents_of(doors[0]).size(), 1u);
    EXPECT_DOUBLE_EQ(elem_measure(top[1], 1, nullptr, nullptr), 2.0 + 4.0);
    // DOORFRAME2: its own file and its own line of length 7, not DOORFRAME's.
    ASSERT_EQ(contents_of(top[2]).size(), 1u);
    EXPECT_DOUBLE_EQ(elem_measure(top[2], 1, nullptr, nullptr), 7.0);
    EXPECT_GE(list_length(engine_globals().symbol_cache->elements), 3u);
    engine_globals_reset();
}

TEST(EngineLoad, ContainersOfBlockMode3LoadAsLevels) {
    Conversion c;
    ASSERT_EQ(mtlDxfSetBlockConversion(3), MTL_DXF_OK);
    const std::string array = lines({"70", "2", "71", "2", "44", "100", "45", "100"});
    c.run(dxf(frame_block + doors_block, insert("DOORS") + insert("DOORFRAME", array)));
    const auto d = load("plan.klv");
    const std::vector<const kv_element*> top = elements_of(d->elements);
    ASSERT_EQ(top.size(), 2u);
    for (const kv_element* e : top)
        EXPECT_EQ(e->type, KV_SYMBOL);
    // The nested insert: a level holding a level with the frame's line, and the doors' line.
    const std::vector<const kv_element*> doors = contents_of(top[0]);
    ASSERT_EQ(doors.size(), 2u);
    EXPECT_EQ(doors[0]->type, KV_SYMBOL);
    EXPECT_DOUBLE_EQ(elem_measure(top[0], 1, nullptr, nullptr), 2.0 + 4.0);
    // The array: four copies of the line.
    EXPECT_EQ(contents_of(top[1]).size(), 4u);
    EXPECT_DOUBLE_EQ(elem_measure(top[1], 1, nullptr, nullptr), 4 * 2.0);
    engine_globals_reset();
}

TEST(EngineLoad, TextsLoadAsTextElements) {
    Conversion c;
    // A one-line TEXT turned by 30 degrees and a second one with a German umlaut (CP1252 0xE4).
    c.run(dxf("", lines({"0",   "TEXT", "8",     "0",  "10", "1", "20",   "2",     "40",
                         "2.5", "1",    "Tor 1", "50", "30", "0", "TEXT", "8",     "0",
                         "10",  "4",    "20",    "5",  "40", "1", "1",    "T\xe4r"})));
    const auto d = load("plan.klv");
    const std::vector<const kv_element*> top = elements_of(d->elements);
    ASSERT_EQ(top.size(), 2u);
    struct Expected {
        const char* text;
        kv_point anchor;
        double angle;
    };
    const Expected expected[] = {{"Tor 1", {1, 2}, 30.0 * KV_PI / 180.0}, {"T\xe4r", {4, 5}, 0.0}};
    for (std::size_t i = 0; i < top.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[i]->type, KV_TEXT);
        std::int16_t type = 0;
        std::uint16_t count = 0, length = 0;
        ASSERT_EQ(elem_get(top[i], &type, nullptr, nullptr, &count, &length, nullptr, nullptr), 1);
        std::vector<double> values(6);
        std::string text(length + 1u, '\0');
        ASSERT_EQ(
            elem_get(top[i], &type, nullptr, nullptr, &count, &length, values.data(), text.data()),
            1);
        text.resize(length);
        EXPECT_EQ(text, expected[i].text);
        EXPECT_NEAR(values[0], expected[i].anchor.x, 1e-9);
        EXPECT_NEAR(values[1], expected[i].anchor.y, 1e-9);
        // Angles travel with six decimals.
        EXPECT_NEAR(values[2], expected[i].angle, 1e-6);
    }
    engine_globals_reset();
}
