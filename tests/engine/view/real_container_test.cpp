// Levels, frames and pictures on the built-in symbol and picture types: making, dissolving,
// moving and saving levels, moving the buffer into an empty frame, restacking around picture
// contents, inquiring a frame and a file picture, and the container walks of the element lists
// (association search, writers leaving out empty levels).
#include "view_test_support.h"

#include "../types/sub_drawing.h"

#include "engine/core/klv_asso.h"
#include "engine/core/klv_file.h"
#include "engine/core/symbol_cache.h"
#include "engine/view/drawing_part.h"
#include "engine/view/pick_props.h"
#include "engine/view/pick_select.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace view_test;
using Elements = std::vector<kv_element*>;

void collect(kv_list list, Elements& seen) {
    for (; list != nullptr; list = list_next(list)) {
        kv_element* e = reinterpret_cast<kv_element*>(list_value(list));
        seen.push_back(e);
        kv_list sub = nullptr;
        if (elem_get_sublist(e, &sub, 0, 0) == 1)
            collect(sub, seen);
    }
}

// A clean engine with an empty symbol cache and a temporary folder (the cache tests' fixture),
// and the fixture drawing made of the built-in types: no test columns are installed.
class RealContainers : public sub_drawing::CacheTest {
protected:
    Elements picked() const { return elements_of(f.drawing->pick_set); }
    Elements buffered() const { return elements_of(f.drawing->buffer); }
    Elements top() const { return elements_of(f.drawing->elements); }
    // The pick set becomes exactly these elements in this order, without a path.
    void pick(std::initializer_list<kv_element*> elements) {
        pick_clear(f.drawing);
        pick_path_clear(f.drawing);
        pick_add_list(f.drawing, list_of(elements), 0);
    }
    // The elements go to the buffer (nothing else in it), the anchor becomes the only picked one.
    void buffer_then_pick(std::initializer_list<kv_element*> elements, kv_element* anchor) {
        pick(elements);
        ASSERT_EQ(buffer_op(f.drawing, 1), 0);
        pick({anchor});
    }
    void append_top(kv_element* e) {
        f.drawing->elements = list_append(f.drawing->elements, list_of({e}));
    }
    // Every element reachable from the drawing's list, containers entered.
    Elements reachable() const {
        Elements seen;
        collect(f.drawing->elements, seen);
        return seen;
    }

    fixture f;
};

// A frame: destination corners (0, 0)-(100, 50), source box (0, 0)-(10, 5).
kv_element* frame() {
    const kv_point points[4] = {{0, 0}, {100, 50}, {0, 0}, {10, 5}};
    const kv_attribs a = attribs();
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_PICTURE, 1, 0, 0, 4, 0, points, nullptr, &a), 1);
    return e;
}

// A picture of the drawing file placed by its reference point on p.
kv_element* picture_of(const std::string& path, kv_point p) {
    const kv_attribs a = attribs();
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_PICTURE, 1, 0, 0, 1, static_cast<std::uint16_t>(path.size()), &p,
                       path.c_str(), &a),
              1)
        << path;
    return e;
}

// Writes a drawing file of two lines and one snap point at (5, 5).
void write_part(const std::filesystem::path& directory, const std::string& name) {
    sub_drawing::write(directory, name, {{{0, 0}, {10, 0}}, {{0, 0}, {0, 10}}}, {{5, 5}});
}

kv_point point_of(const kv_element* e, int index) {
    std::uint16_t count = 0;
    elem_get(e, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr);
    std::vector<kv_point> points(std::max(count + 3, 4));
    elem_get(e, nullptr, nullptr, nullptr, &count, nullptr, points.data(), nullptr);
    return points.at(static_cast<std::size_t>(index));
}

// ---- Levels ------------------------------------------------------------------------------------

TEST_F(RealContainers, CreateLevelMakesASymbolAtTheFirstElementsPlace) {
    const kv_attribs a = attribs();
    const kv_point refs[2] = {{40, 10}, {1, 2}};
    pick({f.rectangle, f.line});
    f.drawing->unchanged = 1;
    ASSERT_EQ(pick_create_level(f.drawing, 2, 3, 5, 2, refs, &a), 0);
    ASSERT_EQ(picked().size(), 1u);
    kv_element* made = picked()[0];
    EXPECT_EQ(elem_get_type(made), KV_SYMBOL);
    EXPECT_EQ(elem_get_id(made), 5u);
    EXPECT_EQ(elements_of(contents(made)), (Elements{f.rectangle, f.line}));
    EXPECT_EQ(top(), (Elements{f.polyline, made, f.empty, f.outer}));
    EXPECT_EQ(f.drawing->unchanged, 0);
    // The reference points are the symbol's own.
    EXPECT_EQ(point_of(made, 0).x, 40);
    EXPECT_EQ(point_of(made, 1).y, 2);
    // It moves and measures as one.
    kv_rect box{};
    ASSERT_EQ(elem_bounds(made, nullptr, &box), 1);
    EXPECT_EQ(box.xmin, 10);
    EXPECT_EQ(box.xmax, 70);
    pick({made});
    ASSERT_EQ(pick_translate(f.drawing, 1, 0), 0);
    EXPECT_EQ(point_of(f.line, 0).x, 11);
    EXPECT_EQ(point_of(made, 0).x, 41);

    // Nested: at the place of the first element inside the outer level.
    pick({f.inner, f.a});
    ASSERT_EQ(pick_create_level(f.drawing, 1, 0, 6, 0, nullptr, &a), 0);
    kv_element* nested = picked()[0];
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{nested}));
    EXPECT_EQ(elements_of(contents(nested)), (Elements{f.inner, f.a}));

    // Elements of two lists: 8, nothing changed.
    pick({f.polyline, f.a});
    f.drawing->unchanged = 1;
    EXPECT_EQ(pick_create_level(f.drawing, 1, 0, 7, 0, nullptr, &a), 8);
    EXPECT_EQ(picked(), (Elements{f.polyline, f.a}));
    EXPECT_EQ(top(), (Elements{f.polyline, made, f.empty, f.outer}));
    EXPECT_EQ(elements_of(contents(nested)), (Elements{f.inner, f.a}));
    EXPECT_EQ(f.drawing->unchanged, 1);
}

TEST_F(RealContainers, DissolvedNestedLevelLeavesItsContentsAtItsPlace) {
    kv_element* c = line({0, 90}, {5, 90});
    elem_set_sublist(f.inner, list_append(contents(f.inner), list_of({c})));
    pick({f.line, f.inner, f.empty});
    f.drawing->unchanged = 1;
    EXPECT_EQ(pick_dissolve_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{f.a, f.b, c}));
    EXPECT_EQ(top(), (Elements{f.line, f.polyline, f.rectangle, f.outer}));
    EXPECT_EQ(picked(), (Elements{f.line, f.b, c}));
    EXPECT_EQ(f.drawing->unchanged, 0);
    f.inner = nullptr;
    f.empty = nullptr;
    // A frame is not a level: it stays with its contents.
    kv_element* inside = line({1, 1}, {2, 2});
    kv_element* fr = frame();
    elem_set_sublist(fr, list_of({inside}));
    append_top(fr);
    pick({fr});
    EXPECT_EQ(pick_dissolve_level(f.drawing), 0);
    EXPECT_EQ(top().back(), fr);
    EXPECT_EQ(elements_of(contents(fr)), (Elements{inside}));
}

TEST_F(RealContainers, MoveLevelIntoAnEmptyLevelOrFrameAndBesideFullOnes) {
    buffer_then_pick({f.line, f.polyline}, f.empty);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(f.empty)), (Elements{f.line, f.polyline}));
    EXPECT_EQ(top(), (Elements{f.rectangle, f.empty, f.outer}));
    EXPECT_EQ(picked(), (Elements{f.line, f.polyline}));
    EXPECT_EQ(buffered(), Elements{});

    // An empty frame nested in a level takes the buffered elements; a full frame and a full level
    // have them after themselves.
    kv_element* empty_frame = frame();
    elem_set_sublist(f.inner, list_append(contents(f.inner), list_of({empty_frame})));
    buffer_then_pick({f.rectangle}, empty_frame);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(empty_frame)), (Elements{f.rectangle}));
    EXPECT_EQ(elements_of(contents(f.inner)), (Elements{f.b, empty_frame}));

    buffer_then_pick({f.line}, empty_frame);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(f.inner)), (Elements{f.b, empty_frame, f.line}));
    EXPECT_EQ(elements_of(contents(empty_frame)), (Elements{f.rectangle}));

    buffer_then_pick({f.polyline}, f.inner);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(elements_of(contents(f.outer)), (Elements{f.a, f.inner, f.polyline}));
    EXPECT_EQ(contents(f.empty), nullptr);
    EXPECT_EQ(reachable().size(), 9u);
}

TEST_F(RealContainers, MoveLevelWithTheTargetOrItsAncestorBufferedStaysATree) {
    // The anchor's ancestor is buffered: it goes to the end of the element list, the rest after
    // it.
    buffer_then_pick({f.outer, f.line}, f.a);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(top(), (Elements{f.polyline, f.rectangle, f.empty, f.outer, f.line}));
    EXPECT_EQ(picked(), (Elements{f.outer, f.line}));
    Elements seen = reachable();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 8u);

    // The anchor itself is buffered: it goes to the end, and as an empty level it takes the
    // element after it.
    buffer_then_pick({f.empty, f.rectangle}, f.empty);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(top(), (Elements{f.polyline, f.outer, f.line, f.empty}));
    EXPECT_EQ(elements_of(contents(f.empty)), (Elements{f.rectangle}));
    seen = reachable();
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(RealContainers, SavedLevelLoadsBackAsAPartAndAsAPicture) {
    const kv_attribs a = attribs();
    const kv_point refs[2] = {{40, 10}, {1, 2}};
    pick({f.line, f.rectangle});
    ASSERT_EQ(pick_create_level(f.drawing, 1, 0, 3, 2, refs, &a), 0);
    kv_element* level = picked()[0];
    elem_set_mask(level, 0x1234);
    ASSERT_EQ(pick_save_level(f.drawing, dir_text().c_str(), "level.klv", 1), 0);
    EXPECT_EQ(elements_of(contents(level)), (Elements{f.line, f.rectangle}));

    kv_drawing* back = drawing_new();
    ASSERT_EQ(drawing_read(back, dir_text().c_str(), "level.klv"), 1);
    ASSERT_EQ(list_length(back->elements), 2u);
    EXPECT_EQ(elem_get_type(at(back->elements, 0)), KV_LINE);
    EXPECT_EQ(elem_get_type(at(back->elements, 1)), KV_RECTANGLE);
    ASSERT_EQ(back->snap.count, 2);
    EXPECT_EQ(back->snap.points[0].x, 40);
    EXPECT_EQ(back->snap.points[1].y, 2);
    EXPECT_EQ(back->head.symbol_code, 0x1234);
    drawing_free(back);

    // As a part: the first reference point lands on the target, the elements are picked.
    ASSERT_EQ(drawing_part_load(f.drawing, dir_text().c_str(), "level.klv", 140, 10), 0);
    const Elements loaded = picked();
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(point_of(loaded[0], 0).x, 110);
    EXPECT_EQ(point_of(loaded[0], 0).y, 10);
    EXPECT_EQ(point_of(loaded[1], 0).x, 150);

    // As a picture through the cache: the code is its mask, the contents are the two elements.
    kv_element* picture = picture_of(dir_text() + "level.klv", {0, 0});
    EXPECT_EQ(elem_get_mask(picture), 0x1234u);
    EXPECT_EQ(list_length(contents(picture)), 2u);
    EXPECT_EQ(point_of(picture, 0).x, 0);
    elem_free(picture);

    // More reference points than a drawing's snap points hold: 10, no file.
    std::vector<kv_point> many(256, kv_point{1, 1});
    pick({f.polyline});
    ASSERT_EQ(pick_create_level(f.drawing, 1, 0, 4, 256, many.data(), &a), 0);
    EXPECT_EQ(pick_save_level(f.drawing, dir_text().c_str(), "big.klv", 0), 10);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "big.klv"));
}

TEST_F(RealContainers, AnEmptyFilePictureTakesNothingIn) {
    // A sub-drawing of snap points only: the picture has no contents. Its file alone says what it
    // holds, so an element put inside would not be saved.
    sub_drawing::write(dir.path(), "points.klv", {}, {{0, 0}});
    kv_element* picture = picture_of(dir_text() + "points.klv", {5, 5});
    append_top(picture);
    ASSERT_EQ(contents(picture), nullptr);

    pick({picture});
    kv_element* inserted = line({1, 1}, {2, 2});
    ASSERT_EQ(drawing_insert_element(f.drawing, inserted), 1);
    buffer_then_pick({f.line}, picture);
    EXPECT_EQ(pick_move_level(f.drawing), 0);
    EXPECT_EQ(contents(picture), nullptr);
    EXPECT_EQ(top(),
              (Elements{f.polyline, f.rectangle, f.empty, f.outer, picture, f.line, inserted}));

    // Saved and read back, every element is still there.
    ASSERT_EQ(drawing_write(f.drawing, dir_text().c_str(), "holder.klv", KV_FORMAT_BINARY), 0);
    kv_drawing* back = drawing_new();
    ASSERT_EQ(drawing_read(back, dir_text().c_str(), "holder.klv"), 1);
    EXPECT_EQ(list_length(back->elements), 6u); // the empty level is left out
    drawing_free(back);
}

// ---- Frames and pictures in the selection ------------------------------------------------------

TEST_F(RealContainers, RestackLeavesPictureContentsInPlace) {
    write_part(dir.path(), "part.klv");
    kv_element* p1 = line({0, 0}, {1, 0});
    kv_element* p2 = line({0, 0}, {2, 0});
    kv_element* fr = frame();
    elem_set_sublist(fr, list_of({p1, p2}));
    kv_element* picture = picture_of(dir_text() + "part.klv", {0, 0});
    const Elements inside = elements_of(contents(picture));
    ASSERT_EQ(inside.size(), 2u);
    append_top(fr);
    append_top(picture);
    for (int selector : {0, 1}) {
        SCOPED_TRACE(selector);
        pick({p2, inside[1], f.a});
        EXPECT_EQ(pick_restack(f.drawing, selector), 0);
        EXPECT_EQ(elements_of(contents(fr)), (Elements{p1, p2}));
        EXPECT_EQ(elements_of(contents(picture)), inside);
        // The level's contents are restacked.
        EXPECT_EQ(elements_of(contents(f.outer)),
                  selector == 1 ? (Elements{f.inner, f.a}) : (Elements{f.a, f.inner}));
    }
    // The frame itself goes to the front with its contents.
    pick({fr});
    EXPECT_EQ(pick_restack(f.drawing, 0), 0);
    EXPECT_EQ(top().front(), fr);
    EXPECT_EQ(elements_of(contents(fr)), (Elements{p1, p2}));
}

TEST_F(RealContainers, InquireAFrameAndAFilePictureWithBuffersSizedFromTheCounts) {
    kv_element* fr = frame();
    append_top(fr);
    int type = 0, count = -1, second = -1;
    std::uint32_t id = 1, mask = 1;
    std::vector<char> text(512, 'x');

    // A frame: four points (its corners and the source box), though its count without a buffer
    // is 0; room for three copies nothing.
    pick({fr});
    std::vector<kv_point> three(3, kv_point{-7, -7});
    kv_data_room room{};
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, &id, &mask, &count, &second, three.data(), 3,
                                   text.data(), &room),
              0);
    EXPECT_EQ(type, KV_PICTURE);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(three[0].x, -7);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(room.points, 4);
    EXPECT_EQ(room.bytes, 512);
    std::vector<kv_point> four(4);
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, &id, &mask, &count, &second, four.data(), 4,
                                   text.data()),
              1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(second, 0);
    EXPECT_STREQ(text.data(), "");
    const kv_point corner_and_source[4] = {{0, 0}, {100, 50}, {0, 0}, {10, 5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(four[i].x, corner_and_source[i].x, 1e-9) << i;
        EXPECT_NEAR(four[i].y, corner_and_source[i].y, 1e-9) << i;
    }

    // A file picture with one reference point and a path of 510 bytes: count + 3 points, the path
    // fills the 512-byte buffer but one byte.
    std::string directory = dir_text();
    ASSERT_LT(directory.size(), 200u);
    directory += std::string(200 - directory.size(), 'd') + "/";
    directory += std::string(254 - directory.size(), 'e');
    std::filesystem::create_directories(directory);
    write_part(directory, "part.klv");
    const std::string name(255, 'p');
    std::filesystem::copy_file(directory + "/part.klv", directory + "/" + name);
    const std::string path = directory + "/" + name;
    ASSERT_EQ(path.size(), 510u);
    kv_element* picture = picture_of(path, {20, 30});
    append_top(picture);
    pick({picture});
    std::vector<kv_point> points(3, kv_point{-7, -7});
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, &id, &mask, &count, &second, points.data(), 3,
                                   text.data()),
              0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(second, 510);
    EXPECT_EQ(points[0].x, -7);
    EXPECT_EQ(text[0], '\0');
    points.assign(4, kv_point{});
    EXPECT_EQ(pick_inquire_element(f.drawing, &type, &id, &mask, &count, &second, points.data(), 4,
                                   text.data()),
              1);
    EXPECT_EQ(type, KV_PICTURE);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(second, 510);
    EXPECT_EQ(std::string(text.data()), path);
    // The reference point placed, then translation, scales and angles of the placement.
    EXPECT_NEAR(points[0].x, 20, 1e-9);
    EXPECT_NEAR(points[0].y, 30, 1e-9);
    EXPECT_NEAR(points[1].x, 15, 1e-9);
    EXPECT_NEAR(points[1].y, 25, 1e-9);
    EXPECT_NEAR(points[2].x, 1, 1e-9);
    EXPECT_NEAR(points[2].y, 1, 1e-9);
    EXPECT_NEAR(points[3].x, 0, 1e-9);
    EXPECT_NEAR(points[3].y, 0, 1e-9);
}

// ---- Container walks of the element lists ------------------------------------------------------

int begins_with(const void* data, std::uintptr_t text) {
    const char* t = reinterpret_cast<const char*>(text);
    return std::strncmp(static_cast<const char*>(data), t, std::strlen(t)) == 0 ? 1 : 0;
}

TEST_F(RealContainers, ARefusedChangeReachesTheCallerWithIdAndMaskSet) {
    kv_element* fr = frame();
    append_top(fr);
    pick({fr});
    // A frame changes only with four points; two are refused and the frame keeps its corners.
    const kv_point two[2] = {{1, 1}, {2, 2}};
    f.drawing->unchanged = 1;
    EXPECT_EQ(elem_change(fr, 5, 6, 2, 0, two, nullptr), 0);
    EXPECT_EQ(pick_change_element(f.drawing, 7, 8, 2, 0, two, nullptr), 52);
    EXPECT_EQ(elem_get_id(fr), 7u);
    EXPECT_EQ(elem_get_mask(fr), 8u);
    EXPECT_EQ(f.drawing->unchanged, 0);
    std::vector<kv_point> four(4);
    std::vector<char> text(512);
    int type = 0, count = 0, second = 0;
    ASSERT_EQ(pick_inquire_element(f.drawing, &type, nullptr, nullptr, &count, &second, four.data(),
                                   4, text.data()),
              1);
    EXPECT_NEAR(four[1].x, 100, 1e-9);
    EXPECT_NEAR(four[1].y, 50, 1e-9);
}

TEST_F(RealContainers, SelectingByAssociationEntersLevelsAndFrames) {
    kv_element* top_line = line({0, 0}, {1, 1});
    kv_element* in_level = line({0, 0}, {1, 1});
    kv_element* other = line({0, 0}, {1, 1});
    kv_element* deleted = line({0, 0}, {1, 1});
    kv_element* deep = line({0, 0}, {1, 1});
    kv_element* in_frame = line({0, 0}, {1, 1});
    for (kv_element* e : {top_line, in_level, deleted, deep, in_frame})
        elem_asso_set(e, 3, 0, "Linie 1", 7, 1);
    elem_asso_set(other, 3, 0, "Punkt", 5, 1);
    elem_delete(deleted);
    kv_element* fr = frame();
    elem_set_sublist(fr, list_of({in_frame}));
    kv_list list = list_of({top_line, level({in_level, other, level({deep})}), deleted, fr});
    int marker = 0;
    kv_list result = list_push(nullptr, reinterpret_cast<std::uintptr_t>(&marker));
    result = elem_list_select_asso(list, result, 3, begins_with,
                                   reinterpret_cast<std::uintptr_t>("Linie"));
    ASSERT_EQ(list_length(result), 5u);
    EXPECT_EQ(at(result, 0), in_frame);
    EXPECT_EQ(at(result, 1), deep);
    EXPECT_EQ(at(result, 2), in_level);
    EXPECT_EQ(at(result, 3), top_line);
    EXPECT_EQ(list_value(list_last(result)), reinterpret_cast<std::uintptr_t>(&marker));
    list_free(result);
    elem_list_free(list);
}

TEST_F(RealContainers, WritersLeaveOutEmptyLevelsButKeepEmptyFrames) {
    kv_element* deleted = line({0, 0}, {1, 1});
    elem_delete(deleted);
    kv_element* first = make(KV_LINE, {{0, 0}, {1, 1}}, 1, 1, 0, 1);
    kv_element* second = make(KV_LINE, {{0, 0}, {1, 1}}, 1, 1, 0, 2);
    kv_element* held = make(KV_LINE, {{0, 0}, {2, 2}}, 1, 1, 0, 3);
    kv_element* empty_frame = frame();
    elem_set_id(empty_frame, 4);
    kv_drawing* d = drawing_new();
    d->elements = list_of({first, level({}), level({deleted}), second, level({held}),
                           level({level({})}), empty_frame});
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(drawing_write(d, dir_text().c_str(), "levels.klv", format), 0);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(drawing_read(back, dir_text().c_str(), "levels.klv"), 1);
        const Elements read = elements_of(back->elements);
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(elem_get_id(read[0]), 1u);
        EXPECT_EQ(elem_get_id(read[1]), 2u);
        EXPECT_EQ(elem_get_type(read[2]), KV_SYMBOL);
        ASSERT_EQ(list_length(contents(read[2])), 1u);
        EXPECT_EQ(elem_get_id(at(contents(read[2]), 0)), 3u);
        // The level that held only an empty level comes back empty.
        EXPECT_EQ(elem_get_type(read[3]), KV_SYMBOL);
        EXPECT_EQ(contents(read[3]), nullptr);
        EXPECT_EQ(elem_get_type(read[4]), KV_PICTURE);
        EXPECT_EQ(elem_get_id(read[4]), 4u);
        drawing_free(back);
    }
    drawing_free(d);
}

} // namespace
