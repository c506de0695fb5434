// Drawing files for the symbol cache, picture and symbol tests: lines, snap points, the symbol
// code and info text of the head, and further elements, written in ASCII.
#pragma once

#include "engine/core/drawing.h"
#include "engine/core/engine_globals.h"
#include "engine/core/klv_file.h"
#include "engine/core/symbol_cache.h"
#include "temp_dir.h"
#include "type_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace sub_drawing {

using namespace kelvo;

struct line_spec {
    kv_point a;
    kv_point b;
};

inline kv_element* line(kv_point a, kv_point b) {
    return types_test::make(KV_LINE, {a, b}, -1, 0,
                            types_test::attribs_with({{KV_LINE_TYPE, 1}, {KV_LINE_COLOR, 1}}))
        .release();
}

// Appends the element to the drawing's list.
inline void add(kv_drawing* d, kv_element* e) {
    kv_list_node* n =
        list_insert_after(list_last(d->elements), reinterpret_cast<std::uintptr_t>(e));
    if (d->elements == nullptr)
        d->elements = n;
}

// Writes dir/name with the lines, the snap points, the code and the info; extra elements (owned
// by the drawing afterwards) follow the lines.
inline void write(const std::filesystem::path& dir, const std::string& name,
                  const std::vector<line_spec>& lines, const std::vector<kv_point>& snap = {},
                  std::int32_t code = 0, const std::string& info = {},
                  const std::vector<kv_element*>& extra = {}, int format = 0) {
    std::filesystem::create_directories(dir);
    kv_drawing* d = drawing_new();
    for (const line_spec& l : lines)
        add(d, line(l.a, l.b));
    for (kv_element* e : extra)
        add(d, e);
    if (!snap.empty()) {
        d->snap.count = static_cast<std::uint8_t>(snap.size());
        d->snap.points = new kv_point[snap.size()];
        std::copy(snap.begin(), snap.end(), d->snap.points);
    }
    d->head.symbol_code = code;
    if (!info.empty()) {
        d->info = new char[info.size() + 1];
        std::memcpy(d->info, info.c_str(), info.size() + 1);
        d->head.info_length = static_cast<std::int16_t>(info.size());
    }
    const std::string where = dir.string() + "/";
    ASSERT_EQ(drawing_write(d, where.c_str(), name.c_str(), format), 0);
    drawing_free(d);
}

// A clean engine with an empty symbol cache (on no view).
class CacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        ASSERT_EQ(symbol_cache_init(nullptr), 0);
    }
    void TearDown() override { engine_globals_reset(); }

    kv_drawing* cache() { return engine_globals().symbol_cache; }
    std::string dir_text(const std::string& sub = {}) {
        return (sub.empty() ? dir.path() : dir.path() / sub).string() + "/";
    }

    velmar_test::TempDir dir;
};

} // namespace sub_drawing
