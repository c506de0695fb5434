// The buffer, level, pick-point and snap-point exports in process: each buffer export reaching its
// operation, a level made from the session's settings, saved and loaded back, the vertex editors,
// the snapping search, the fixed snap points, a spline edited through its pick point, and the
// argument and trace rows.
#include "engine/api/session.h"
#include "engine/core/drawing.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "engine/core/list.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick_internal.h"
#include "headless_session.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "temp_dir.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

using api_test::kConfig;
using api_test::kNaN;

using api_trace::g_lines;

// A started session with drawing 1 (empty, bounds 0..100) on a view of a 100 x 100 headless
// window.
class BufferApiTest : public api_test::HeadlessSessionTest {
protected:
    // A new element of the type with the points and the id; nothing stays picked.
    static void element(int32_t type, std::vector<kelvo_point> points, uint32_t id = 0) {
        // A failed ASSERT returns from this helper only, so the test itself would run on; the
        // failure is still reported. The points come by value, so data() stays valid during the
        // call, and their number must fit an int16_t.
        ASSERT_EQ(Kelvo_element_new(type, static_cast<int16_t>(points.size()), points.data(), 0,
                                    nullptr, &id, nullptr),
                  0);
        // Element_new leaves the new element picked. Without this clear the next pick would add to
        // it, and the checks for an empty selection (52 or 50) would not see one.
        Kelvo_pick_clear(nullptr);
    }
    static void pick_only(uint32_t id, int depth = 1) {
        Kelvo_pick_clear(nullptr);
        ASSERT_EQ(Kelvo_pick_id(id, depth, nullptr), 0) << id;
    }
    // The status is not checked. The -1 stands if the call writes nothing, and no expected count
    // equals it.
    static int count() {
        int32_t n = -1;
        Kelvo_pick_get_count(&n, nullptr);
        return n;
    }
    // Reads only the first picked element. A test that wants to know what an operation has just
    // picked must therefore empty the selection before it, or an older pick could answer instead.
    static uint32_t first_id() {
        uint32_t id = 0;
        Kelvo_pick_get_id(&id, nullptr);
        return id;
    }
    // Walks the drawing's own list only, so a level counts as one however many members it has: of
    // three lines, two put into a level leave 2. It follows the current drawing, which changes
    // when a file is loaded into drawing 2.
    static int elements() {
        int n = 0;
        for (kv_list_node* node = session().drawing->elements; node != nullptr;
             node = list_next(node))
            ++n;
        return n;
    }
    // The points of the first picked element.
    static std::vector<kelvo_point> vertices() {
        std::vector<kelvo_point> points(64);
        int32_t type = 0;
        // In and out value: the room in the array on entry, the number of points on return. The
        // vector is then cut to that number, so size() and back() speak of real vertices.
        int32_t n = static_cast<int32_t>(points.size());
        int32_t second = 0;
        char bytes[512];
        EXPECT_EQ(Kelvo_pick_inquire_element(&type, &n, points.data(), &second, bytes, nullptr,
                                             nullptr, nullptr),
                  0);
        // The lower bound of 0 keeps a negative count from turning into a huge unsigned size in
        // resize.
        points.resize(static_cast<std::size_t>(std::max(n, 0)));
        return points;
    }
    static void trace_on() {
        Kelvo_warn_level_set(1 | 4, nullptr);
        debug_window_hook_set(&api_trace::g_recorder);
        int s = 0;
        debug_window_init(nullptr, nullptr, "t", s);
        // Must come last: lines recorded while the trace is being set up are dropped, so the
        // recording starts with the test's next export.
        g_lines.clear();
    }
};

// ---- Buffer -----------------------------------------------------------------------------------

TEST_F(BufferApiTest, EachBufferExportReachesItsOperation) {
    for (uint32_t id = 1; id <= 3; ++id)
        element(KELVO_LINE, {{10.0, 10.0 * id}, {50.0, 10.0 * id}}, id);
    // Empty buffer, nothing picked.
    EXPECT_EQ(Kelvo_buffer_clear(nullptr), 54);
    // Two refusals are told apart here: operations that need a filled buffer answer 54, those that
    // need a selection answer 52. Swap with neither answers 52.
    EXPECT_EQ(Kelvo_buffer_paste(nullptr), 54);
    EXPECT_EQ(Kelvo_buffer_pop(nullptr), 54);
    EXPECT_EQ(Kelvo_buffer_copy(nullptr), 52);
    EXPECT_EQ(Kelvo_buffer_push(nullptr), 52);
    EXPECT_EQ(Kelvo_buffer_top(nullptr), 52);
    EXPECT_EQ(Kelvo_buffer_swap(nullptr), 52);

    // Copy twice: the second selection goes in front, so pop gives its first element.
    pick_only(1);
    ASSERT_EQ(Kelvo_buffer_copy(nullptr), 0);
    // Replacing the selection leaves the buffer alone. It holds 1 after the first copy and 2, 1
    // after the second; pop takes the 2 off the front and picks it.
    pick_only(2);
    ASSERT_EQ(Kelvo_buffer_copy(nullptr), 0);
    Kelvo_pick_clear(nullptr);
    ASSERT_EQ(Kelvo_buffer_pop(nullptr), 0);
    EXPECT_EQ(first_id(), 2u);
    // Paste adds the rest (1) and keeps it buffered.
    ASSERT_EQ(Kelvo_buffer_paste(nullptr), 0);
    // The selection is now 2 (popped) and 1 (pasted). The buffer still holds 1, which is why the
    // first clear below answers 0 and only the second 54.
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(Kelvo_buffer_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_buffer_clear(nullptr), 54);

    // Swap with an empty buffer: the selection is buffered, nothing stays picked, 52.
    pick_only(3);
    // Here 52 does not mean that nothing happened: element 3 has moved into the buffer, and the
    // next swap relies on finding it there.
    EXPECT_EQ(Kelvo_buffer_swap(nullptr), 52);
    EXPECT_EQ(count(), 0);
    // Swap with both: the buffer (3) becomes the selection, the selection (1) the buffer.
    pick_only(1);
    ASSERT_EQ(Kelvo_buffer_swap(nullptr), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(first_id(), 3u);
    // Push puts 3 in front of 1; top appends 2 behind them.
    ASSERT_EQ(Kelvo_buffer_push(nullptr), 0);
    // Push and top both hand the selection over: nothing stays picked after either. The buffer
    // goes from 1 to 3, 1 and, with top, to 3, 1, 2.
    EXPECT_EQ(count(), 0);
    pick_only(2);
    ASSERT_EQ(Kelvo_buffer_top(nullptr), 0);
    EXPECT_EQ(count(), 0);
    for (const uint32_t id : {3u, 1u, 2u}) {
        // Emptied before each pop, so that first_id reads the element just popped and not one left
        // from the round before.
        Kelvo_pick_clear(nullptr);
        ASSERT_EQ(Kelvo_buffer_pop(nullptr), 0);
        EXPECT_EQ(first_id(), id);
    }
    EXPECT_EQ(Kelvo_buffer_pop(nullptr), 54);
    // The drawing still has its three lines: the buffer operations neither took elements out of
    // its list nor added copies to it.
    EXPECT_EQ(elements(), 3);
}

// ---- Levels -----------------------------------------------------------------------------------

TEST_F(BufferApiTest, LevelFromTheSessionSavedAndLoadedBackWithItsSnapPoints) {
    element(KELVO_LINE, {{10, 10}, {50, 10}}, 1);
    element(KELVO_LINE, {{10, 30}, {50, 30}}, 2);
    element(KELVO_LINE, {{10, 60}, {50, 60}}, 3);
    // Set after the lines are made, so the level created below has to take layer 5 and group 9
    // from the session at that moment.
    session().layer = 5;
    session().group = 9;
    EXPECT_EQ(Kelvo_pick_create_level(nullptr, 0, nullptr, nullptr), 52);
    Kelvo_pick_clear(nullptr);
    // Two plain picks instead of pick_only, whose clear would drop the first line from the
    // selection again.
    Kelvo_pick_id(1, 1, nullptr);
    Kelvo_pick_id(2, 1, nullptr);
    const uint32_t id = 77;
    const kelvo_point reference[2] = {{10.0, 10.0}, {50.0, 30.0}};
    ASSERT_EQ(Kelvo_pick_create_level(&id, 2, reference, nullptr), 0);
    EXPECT_EQ(elements(), 2);
    EXPECT_EQ(count(), 1);
    int32_t type = -1;
    int32_t value = -1;
    ASSERT_EQ(Kelvo_pick_inquire(nullptr, &type, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(type, KELVO_SYMBOL);
    EXPECT_EQ(first_id(), 77u);
    EXPECT_EQ(Kelvo_pick_get_layer(&value, nullptr), 0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(Kelvo_pick_get_group(&value, nullptr), 0);
    EXPECT_EQ(value, 9);
    // The level sits where its first member was: at the head, before line 3.
    EXPECT_EQ(elem_get_type(pick_element_of(session().drawing->elements)), KELVO_SYMBOL);

    // Saved with its mask as symbol code, loaded into drawing 2.
    ASSERT_EQ(Kelvo_pick_set_mask(0x5A, nullptr), 0);
    velmar_test::TempDir folder;
    // Folder and file name are separate arguments, so the folder is given with its closing slash.
    const std::string dir = folder.path().string() + "/";
    ASSERT_EQ(Kelvo_pick_save_level(dir.c_str(), "level.klv", 0, nullptr), 0);
    // Loading makes drawing 2 the current one, so session().drawing and the helpers below look at
    // the loaded file. Its list holds the level's two members, not a level around them.
    ASSERT_EQ(Kelvo_drawing_load(dir.c_str(), "level.klv", 2, nullptr), 0);
    EXPECT_EQ(session().drawing->head.symbol_code, 0x5A);
    EXPECT_EQ(elements(), 2);
    // Room for four, more than the two reference points the level was made with. These come back
    // as the drawing's fixed snap points in the order given, and n drops from 4 to 2.
    kelvo_point snap[4] = {};
    int32_t n = 4;
    ASSERT_EQ(Kelvo_snappoints_get(&n, snap, nullptr), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(snap[0].x, 10.0);
    EXPECT_EQ(snap[0].y, 10.0);
    EXPECT_EQ(snap[1].x, 50.0);
    EXPECT_EQ(snap[1].y, 30.0);

    // Back in drawing 1: a line is no level (48); the level dissolves into its two lines.
    ASSERT_EQ(Kelvo_drawing_select(1, nullptr), 0);
    pick_only(3);
    EXPECT_EQ(Kelvo_pick_save_level(dir.c_str(), "line.klv", 0, nullptr), 48);
    pick_only(77);
    ASSERT_EQ(Kelvo_pick_dissolve_level(nullptr), 0);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(elements(), 3);
}

TEST_F(BufferApiTest, LevelStatusesAndMoveIntoAnEmptyLevel) {
    element(KELVO_LINE, {{10, 10}, {50, 10}}, 1);
    element(KELVO_LINE, {{10, 30}, {50, 30}}, 2);
    element(KELVO_LINE, {{10, 60}, {50, 60}}, 3);
    // A level of line 1; line 1 inside it and line 3 at the top are in two lists: 8.
    pick_only(1);
    const uint32_t level_id = 40;
    ASSERT_EQ(Kelvo_pick_create_level(&level_id, 0, nullptr, nullptr), 0);
    Kelvo_pick_clear(nullptr);
    ASSERT_EQ(Kelvo_pick_id(1, 2, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_id(3, 1, nullptr), 0);
    EXPECT_EQ(Kelvo_pick_create_level(&level_id, 0, nullptr, nullptr), 8);
    EXPECT_EQ(elements(), 3);

    // 256 reference points cannot be saved as snap points: 10, no file.
    std::vector<kelvo_point> many(256, kelvo_point{1.0, 2.0});
    pick_only(2);
    const uint32_t big_id = 41;
    // Creating the level accepts 256 points; only saving refuses them. A drawing keeps at most 255
    // snap points, so 256 is the first number that does not fit.
    ASSERT_EQ(Kelvo_pick_create_level(&big_id, 256, many.data(), nullptr), 0);
    velmar_test::TempDir folder;
    EXPECT_EQ(Kelvo_pick_save_level(folder.path().c_str(), "big.klv", 0, nullptr), 10);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "big.klv"));

    // Move: 17 with an empty buffer; line 3 goes into an empty level, one level deeper.
    element(KELVO_SYMBOL, {}, 50);
    pick_only(50);
    // The selection is the target of the move and the buffer its source. With target 50 picked and
    // nothing buffered, the answer is 17.
    EXPECT_EQ(Kelvo_pick_move_level(nullptr), 17);
    pick_only(3);
    ASSERT_EQ(Kelvo_buffer_copy(nullptr), 0);
    pick_only(50);
    ASSERT_EQ(Kelvo_pick_move_level(nullptr), 0);
    // After the move the moved line is the selection, no longer the target level, and the buffer
    // is used up, so the pop below answers 54.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(first_id(), 3u);
    EXPECT_EQ(Kelvo_buffer_pop(nullptr), 54);
    Kelvo_pick_clear(nullptr);
    EXPECT_EQ(Kelvo_pick_id(3, 1, nullptr), 52);
    EXPECT_EQ(Kelvo_pick_id(3, 2, nullptr), 0);
}

// Moved after a target that is no empty level: into the target's list right behind it.
TEST_F(BufferApiTest, MoveAfterATargetThatIsNoEmptyLevel) {
    for (uint32_t id = 1; id <= 3; ++id)
        element(KELVO_LINE, {{10.0, 10.0 * id}, {50.0, 10.0 * id}}, id);
    pick_only(3);
    ASSERT_EQ(Kelvo_buffer_copy(nullptr), 0);
    pick_only(1);
    ASSERT_EQ(Kelvo_pick_move_level(nullptr), 0);
    std::vector<uint32_t> order;
    for (kv_list_node* node = session().drawing->elements; node != nullptr; node = list_next(node))
        order.push_back(elem_get_id(pick_element_of(node)));
    EXPECT_EQ(order, (std::vector<uint32_t>{1, 3, 2}));
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(first_id(), 3u);
}

// ---- Pick points and vertex editors ------------------------------------------------------------

TEST_F(BufferApiTest, PickPointsAndTheVertexEditors) {
    element(KELVO_POLYLINE, {{10, 10}, {50, 10}, {50, 50}}, 1);
    element(KELVO_LINE, {{10, 80}, {50, 80}}, 2);
    // The editors need exactly one polyline or polygon.
    Kelvo_pick_clear(nullptr);
    // The vertex editors have their own statuses for the selection: 50 for none, 51 for more than
    // one, and 108 for a single element of the wrong type, here a line.
    EXPECT_EQ(Kelvo_pick_point_insert(30, 11, nullptr, nullptr), 50);
    Kelvo_pick_all(0, nullptr);
    EXPECT_EQ(Kelvo_pick_point_insert(30, 11, nullptr, nullptr), 51);
    pick_only(2);
    EXPECT_EQ(Kelvo_pick_point_insert(30, 81, nullptr, nullptr), 108);

    // Insert without an index: onto the nearest segment, at its place.
    pick_only(1);
    // The point (30, 11) lies 1 unit off the segment from (10, 10) to (50, 10). It is put onto it
    // as (30, 10) and becomes vertex 1, between the two ends.
    ASSERT_EQ(Kelvo_pick_point_insert(30, 11, nullptr, nullptr), 0);
    std::vector<kelvo_point> v = vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 30.0);
    EXPECT_EQ(v[1].y, 10.0);
    // The polyline has four vertices at this point, so 5 is past its end and refused. Index 0 is
    // accepted and makes it five.
    const int32_t beyond = 5;
    EXPECT_EQ(Kelvo_pick_point_insert(0, 0, &beyond, nullptr), 203);
    const int32_t first = 0;
    ASSERT_EQ(Kelvo_pick_point_insert(0, 0, &first, nullptr), 0);
    EXPECT_EQ(vertices().size(), 5u);

    // The point index: the point moves onto the element and comes back.
    kelvo_point at{49.0, 30.0};
    int32_t index = -1;
    int32_t flag = -1;
    ASSERT_EQ(Kelvo_pick_get_point_index(&at, &index, &flag, nullptr), 0);
    EXPECT_EQ(at.x, 50.0);
    EXPECT_EQ(at.y, 30.0);
    // The point (50, 30) is 20 units from both (50, 10) and (50, 50), the vertices 3 and 4 after
    // the two inserts, so either index is a right answer.
    EXPECT_TRUE(index == 3 || index == 4) << index;
    EXPECT_EQ(Kelvo_pick_get_point_index(&at, nullptr, nullptr, nullptr), 203);

    // Remove by point writes the index back; by index; neither: 203.
    const kelvo_point near_first{1.0, 1.0};
    // Reset to -1 so that the expected 0 must have been written by the call. With a point given,
    // the index is output; below, with a null point, it is input.
    index = -1;
    ASSERT_EQ(Kelvo_pick_point_remove(&near_first, &index, nullptr), 0);
    EXPECT_EQ(index, 0);
    index = 1;
    ASSERT_EQ(Kelvo_pick_point_remove(nullptr, &index, nullptr), 0);
    EXPECT_EQ(vertices().size(), 3u);
    EXPECT_EQ(Kelvo_pick_point_remove(nullptr, nullptr, nullptr), 203);

    // A pick point moved, set and read back.
    EXPECT_EQ(Kelvo_pick_points_move(1, 1, nullptr), 52);
    ASSERT_EQ(Kelvo_pick_point(50, 50, nullptr), 0);
    kelvo_point got[2] = {};
    int32_t n = -1;
    ASSERT_EQ(Kelvo_pick_points_get(got, 2, &n, nullptr), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(got[0].x, 50.0);
    // Move adds an offset, set takes a position: (50, 50) moved by (5, -5) gives (55, 45), and set
    // then puts the same vertex at (60, 40).
    ASSERT_EQ(Kelvo_pick_points_move(5, -5, nullptr), 0);
    EXPECT_EQ(vertices().back().x, 55.0);
    EXPECT_EQ(vertices().back().y, 45.0);
    ASSERT_EQ(Kelvo_pick_points_set(60, 40, nullptr), 0);
    EXPECT_EQ(vertices().back().x, 60.0);
    // The number returned is what was copied, not what exists: with no room it is 0 and the status
    // is still 0, although a point is picked. After the clear the same question answers 52.
    ASSERT_EQ(Kelvo_pick_points_get(got, 0, &n, nullptr), 0);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(Kelvo_pick_points_clear(nullptr), 0);
    EXPECT_EQ(Kelvo_pick_points_get(got, 2, &n, nullptr), 52);
    // Set_ex on a polyline changes nothing and answers 0.
    ASSERT_EQ(Kelvo_pick_point(60, 40, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_points_set_ex(1, 1, 1, 0, nullptr), 0);
    EXPECT_EQ(vertices().back().x, 60.0);

    // The rectangle adds the elements with vertices inside to the selection.
    Kelvo_pick_clear(nullptr);
    const kelvo_point box[2] = {{0, 70}, {100, 90}};
    ASSERT_EQ(Kelvo_pick_points(box, nullptr), 0);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(first_id(), 2u);

    // A polygon of three points keeps them.
    element(KELVO_POLYGON, {{70, 10}, {90, 10}, {80, 30}}, 3);
    pick_only(3);
    index = 0;
    // The index is valid; the polygon is refused because two points would be left. The status is
    // the same 108 that a wrong element type gives.
    EXPECT_EQ(Kelvo_pick_point_remove(nullptr, &index, nullptr), 108);
}

// A spline's weight and control point set through its pick point.
TEST_F(BufferApiTest, SplineControlPointSetThroughThePickPoint) {
    // A closed spline of four segments: control points, joint parameters, weights.
    const double q = 1.0 / (1.0 + std::cos(std::atan(1.0)));
    // Three blocks of four: places 0 to 3 are the control points, 4 to 7 the joint parameters, 8
    // to 11 the weights. The last two use x only. Place 8 is thus the first segment's weight.
    const kelvo_point ring[12] = {{45, 45}, {45, 75}, {15, 75}, {15, 45}, {0.5, 0}, {0.5, 0},
                                  {0.5, 0}, {0.5, 0}, {q, 0},   {q, 0},   {q, 0},   {q, 0}};
    // Made directly, not through element(): that helper passes 0 as the second count and clears
    // the selection, while the spline needs a second count of 4.
    ASSERT_EQ(Kelvo_element_new(KELVO_CSPLINE, 4, ring, 4, nullptr, nullptr, nullptr), 0);
    const auto representation = [] {
        // The vector is not cut to the returned count as in vertices(), so the weights behind the
        // control points can be read at place 8 and up.
        std::vector<kelvo_point> points(16);
        int32_t n = static_cast<int32_t>(points.size());
        int32_t second = 4;
        char bytes[512];
        EXPECT_EQ(Kelvo_pick_inquire_element(nullptr, &n, points.data(), &second, bytes, nullptr,
                                             nullptr, nullptr),
                  0);
        return points;
    };
    ASSERT_EQ(Kelvo_pick_point(45, 75, nullptr), 0);
    // Index 4 with mode 2: x is the weight of the segment ending at that control point.
    ASSERT_EQ(Kelvo_pick_points_set_ex(0.8, 0, 4, 2, nullptr), 0);
    EXPECT_EQ(representation()[8].x, 0.8);
    // Index 1 moves the control point itself; with mode 2 it is refused.
    EXPECT_EQ(Kelvo_pick_points_set_ex(50, 80, 1, 2, nullptr), 203);
    ASSERT_EQ(Kelvo_pick_points_set_ex(50, 80, 1, 0, nullptr), 0);
    EXPECT_EQ(representation()[1].x, 50.0);
    EXPECT_EQ(representation()[1].y, 80.0);
    // Moving the control point leaves the weight set before it unchanged.
    EXPECT_EQ(representation()[8].x, 0.8);
}

// ---- Snapping search ---------------------------------------------------------------------------

TEST_F(BufferApiTest, NextPointWritesTheDevicePointBack) {
    element(KELVO_LINE, {{30, 30}, {70, 30}}, 1);
    ASSERT_EQ(Kelvo_drawing_set_grid(0, 0, 50, 50, nullptr), 0);
    kelvo_device_point vertex{};
    kelvo_device_point d{};
    ASSERT_EQ(Kelvo_world_to_view(30, 30, &vertex, nullptr), 0);
    ASSERT_EQ(Kelvo_world_to_view(31, 31, &d, nullptr), 0);
    // The two world points must fall on different pixels. On the same one, the checks of d below
    // would hold even if the search wrote nothing back.
    ASSERT_NE(d.x, vertex.x);
    kelvo_point w{};
    ASSERT_EQ(Kelvo_pick_next_point(&d, &w, nullptr), 0);
    EXPECT_EQ(w.x, 30.0);
    EXPECT_EQ(w.y, 30.0);
    EXPECT_EQ(d.x, vertex.x);
    EXPECT_EQ(d.y, vertex.y);
    // Only vertices, none near: 52.
    ASSERT_EQ(Kelvo_pick_set_type(0xFFFFFFFFu, 0, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_set_type(8, 1, nullptr), 0);
    ASSERT_EQ(Kelvo_world_to_view(50, 80, &d, nullptr), 0);
    EXPECT_EQ(Kelvo_pick_next_point(&d, nullptr, nullptr), 52);
}

// ---- Fixed snap points -------------------------------------------------------------------------

TEST_F(BufferApiTest, SnapPointsCapacityAndTheByteCount) {
    kelvo_point out[8] = {};
    int32_t n = 8;
    // Without stored snap points get, remove and display all answer 7. Get still writes its count,
    // turning the 8 into 0.
    EXPECT_EQ(Kelvo_snappoints_get(&n, out, nullptr), 7);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Kelvo_snappoints_remove(nullptr), 7);
    EXPECT_EQ(Kelvo_snappoints_display(nullptr), 7);

    const kelvo_point three[3] = {{20, 20}, {40, 60}, {80, 30}};
    ASSERT_EQ(Kelvo_snappoints_set(3, three, nullptr), 0);
    // A capacity above the count: the count is written back.
    n = 8;
    ASSERT_EQ(Kelvo_snappoints_get(&n, out, nullptr), 0);
    ASSERT_EQ(n, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[i].x, three[i].x);
        EXPECT_EQ(out[i].y, three[i].y);
    }
    // At most the capacity is copied.
    kelvo_point two[3] = {{-1, -1}, {-1, -1}, {-1, -1}};
    // Three points are stored but only two fit, which is no error. The third place keeps its -1,
    // showing that nothing is written past the capacity.
    n = 2;
    ASSERT_EQ(Kelvo_snappoints_get(&n, two, nullptr), 0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(two[2].x, -1.0);

    // 300 more do not fit the one-byte count: 7, the three stay; 252 fill it to 255.
    const std::vector<kelvo_point> many(300, kelvo_point{5, 5});
    // Set appends to what is stored: 3 + 300 = 303 is over 255. Cut to one byte the sum would be
    // 47, so the refusal must come before any narrowing. 3 + 252 = 255 just fits, and one more is
    // refused again.
    EXPECT_EQ(Kelvo_snappoints_set(300, many.data(), nullptr), 7);
    EXPECT_EQ(session().drawing->snap.count, 3);
    ASSERT_EQ(Kelvo_snappoints_set(252, many.data(), nullptr), 0);
    EXPECT_EQ(Kelvo_snappoints_set(1, many.data(), nullptr), 7);
    EXPECT_EQ(session().drawing->snap.count, 255);

    // Displayed: a marker at the first snap point.
    const QImage before = window->surface().copy();
    ASSERT_EQ(Kelvo_snappoints_display(nullptr), 0);
    kelvo_device_point d{};
    ASSERT_EQ(Kelvo_world_to_view(20, 20, &d, nullptr), 0);
    EXPECT_NE(window->surface().pixel(d.x, d.y), before.pixel(d.x, d.y));

    ASSERT_EQ(Kelvo_snappoints_remove(nullptr), 0);
    n = 8;
    EXPECT_EQ(Kelvo_snappoints_get(&n, out, nullptr), 7);
    EXPECT_EQ(n, 0);
}

// ---- Arguments and trace ----------------------------------------------------------------------

struct ArgRow {
    const char* name;
    // Takes the status address as its argument, so that each row can run once with a status word
    // and once with null.
    std::function<int32_t(int32_t*)> call;
    int32_t bad; // the status of the bad call in a session with a drawing
};

TEST_F(BufferApiTest, ArgumentRows) {
    element(KELVO_POLYLINE, {{10, 10}, {50, 10}, {50, 50}}, 1);
    // With an element and one of its points picked, the bad argument is the only reason left to
    // refuse. Without them some rows would answer 52 or 50 instead.
    ASSERT_EQ(Kelvo_pick_all(0, nullptr), 0);
    ASSERT_EQ(Kelvo_pick_point(50, 50, nullptr), 0);
    const kelvo_point nan_points[2] = {{kNaN, 0}, {1, 1}};
    int32_t n = 0;
    int32_t negative = -1;
    kelvo_point p{};
    kelvo_point nan_point{0, kNaN};
    const std::vector<ArgRow> rows = {
        {"create_level count",
         [](int32_t* s) { return Kelvo_pick_create_level(nullptr, -1, nullptr, s); }, 10},
        {"create_level array",
         [](int32_t* s) { return Kelvo_pick_create_level(nullptr, 2, nullptr, s); }, 10},
        {"create_level NaN",
         [&](int32_t* s) { return Kelvo_pick_create_level(nullptr, 2, nan_points, s); }, 10},
        {"pick_point", [](int32_t* s) { return Kelvo_pick_point(kNaN, 0, s); }, 10},
        {"pick_points null", [](int32_t* s) { return Kelvo_pick_points(nullptr, s); }, 10},
        {"pick_points NaN", [&](int32_t* s) { return Kelvo_pick_points(nan_points, s); }, 10},
        {"points_move", [](int32_t* s) { return Kelvo_pick_points_move(0, kNaN, s); }, 10},
        {"points_set", [](int32_t* s) { return Kelvo_pick_points_set(kNaN, 0, s); }, 10},
        {"points_set_ex", [](int32_t* s) { return Kelvo_pick_points_set_ex(kNaN, 0, 1, 0, s); },
         10},
        {"points_get capacity", [&](int32_t* s) { return Kelvo_pick_points_get(&p, -1, &n, s); },
         10},
        {"points_get array", [&](int32_t* s) { return Kelvo_pick_points_get(nullptr, 1, &n, s); },
         10},
        {"point_insert", [](int32_t* s) { return Kelvo_pick_point_insert(kNaN, 0, nullptr, s); },
         10},
        {"point_remove", [&](int32_t* s) { return Kelvo_pick_point_remove(&nan_point, &n, s); },
         10},
        {"get_point_index",
         [&](int32_t* s) { return Kelvo_pick_get_point_index(&nan_point, &n, &n, s); }, 10},
        {"get_point_index null",
         [&](int32_t* s) { return Kelvo_pick_get_point_index(nullptr, &n, &n, s); }, 203},
        {"next_point", [](int32_t* s) { return Kelvo_pick_next_point(nullptr, nullptr, s); }, 10},
        {"snappoints_set count",
         [&](int32_t* s) { return Kelvo_snappoints_set(-1, nan_points, s); }, 10},
        {"snappoints_set array", [](int32_t* s) { return Kelvo_snappoints_set(1, nullptr, s); },
         10},
        {"snappoints_set NaN", [&](int32_t* s) { return Kelvo_snappoints_set(2, nan_points, s); },
         10},
        {"snappoints_get count", [&](int32_t* s) { return Kelvo_snappoints_get(nullptr, &p, s); },
         10},
        {"snappoints_get negative",
         [&](int32_t* s) { return Kelvo_snappoints_get(&negative, &p, s); }, 10},
        {"snappoints_get array",
         [&](int32_t* s) {
             // Set inside the call, so both runs of the row start with room for two and a null
             // array.
             int32_t room = 2;
             return Kelvo_snappoints_get(&room, nullptr, s);
         },
         10},
    };
    // The bad argument answers its status and changes nothing; a null status address is allowed.
    const int modified = drawing_status_get(session().drawing);
    for (const ArgRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A value no status has, so the check below proves that the word was written and not just
        // left alone.
        int32_t s = -7;
        EXPECT_EQ(row.call(&s), row.bad);
        EXPECT_EQ(s, row.bad);
        EXPECT_EQ(row.call(nullptr), row.bad);
        EXPECT_EQ(elements(), 1);
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(session().drawing->snap.count, 0);
        EXPECT_EQ(drawing_status_get(session().drawing), modified);
        EXPECT_EQ(vertices().size(), 3u);
    }
    // Every export without a drawing (a session without one, and no session at all) answers 1.
    const std::vector<std::function<int32_t(int32_t*)>> every = {
        [](int32_t* s) { return Kelvo_buffer_clear(s); },
        [](int32_t* s) { return Kelvo_buffer_copy(s); },
        [](int32_t* s) { return Kelvo_buffer_swap(s); },
        [](int32_t* s) { return Kelvo_buffer_paste(s); },
        [](int32_t* s) { return Kelvo_buffer_pop(s); },
        [](int32_t* s) { return Kelvo_buffer_push(s); },
        [](int32_t* s) { return Kelvo_buffer_top(s); },
        [](int32_t* s) { return Kelvo_pick_create_level(nullptr, 0, nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_dissolve_level(s); },
        [](int32_t* s) { return Kelvo_pick_move_level(s); },
        [](int32_t* s) { return Kelvo_pick_save_level(nullptr, "x.klv", 0, s); },
        [](int32_t* s) { return Kelvo_pick_point(1, 1, s); },
        [](int32_t* s) { return Kelvo_pick_points(nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_points_clear(s); },
        [](int32_t* s) { return Kelvo_pick_points_move(1, 1, s); },
        [](int32_t* s) { return Kelvo_pick_points_set(1, 1, s); },
        [](int32_t* s) { return Kelvo_pick_points_set_ex(1, 1, 1, 0, s); },
        [](int32_t* s) { return Kelvo_pick_points_get(nullptr, 0, nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_point_insert(1, 1, nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_point_remove(nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_get_point_index(nullptr, nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_pick_next_point(nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_snappoints_set(0, nullptr, s); },
        [](int32_t* s) { return Kelvo_snappoints_get(nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_snappoints_remove(s); },
        [](int32_t* s) { return Kelvo_snappoints_display(s); },
    };
    // Guards the list's length: an entry dropped or added by an edit fails here and does not pass
    // unnoticed.
    ASSERT_EQ(every.size(), 26u);
    ASSERT_EQ(Kelvo_drawing_unload(nullptr), 0);
    ASSERT_EQ(session().drawing, nullptr);
    // The first pass runs in a started session without a drawing, the second after session_reset.
    // The drawing is checked before the arguments: a null rectangle for pick_points answers 10
    // with a drawing but 1 here.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < every.size(); ++i) {
            int32_t s = -7;
            EXPECT_EQ(every[i](&s), 1) << i;
            EXPECT_EQ(s, 1) << i;
        }
        session_reset();
    }
}

TEST_F(BufferApiTest, TraceLinesByteForByte) {
    element(KELVO_POLYLINE, {{10, 10}, {50, 10}, {50, 50}}, 1);
    // Switched on after the polyline is made, so its creation leaves no line in the recording.
    trace_on();
    const uint32_t id = 12;
    const kelvo_point corners[2] = {{0, 0}, {100, 100}};
    const kelvo_point snap[2] = {{1.5, 2.5}, {3, 4}};
    kelvo_device_point d{-3, -4};
    Kelvo_buffer_clear(nullptr);
    Kelvo_buffer_copy(nullptr);
    Kelvo_buffer_swap(nullptr);
    Kelvo_buffer_paste(nullptr);
    Kelvo_buffer_pop(nullptr);
    Kelvo_buffer_push(nullptr);
    Kelvo_buffer_top(nullptr);
    // The rectangle covers the whole drawing and picks the polyline. The point and level calls
    // that follow depend on this selection, so their order matters.
    Kelvo_pick_points(corners, nullptr);
    Kelvo_pick_point(50, 50, nullptr);
    Kelvo_pick_points_move(1, 2, nullptr);
    Kelvo_pick_points_set(50, 50, nullptr);
    Kelvo_pick_points_set_ex(1, 2, 3, 4, nullptr);
    Kelvo_pick_points_get(nullptr, 0, nullptr, nullptr);
    Kelvo_pick_points_clear(nullptr);
    Kelvo_pick_point_insert(20, 10, nullptr, nullptr);
    Kelvo_pick_point_remove(nullptr, nullptr, nullptr);
    Kelvo_pick_get_point_index(nullptr, nullptr, nullptr, nullptr);
    Kelvo_pick_next_point(nullptr, nullptr, nullptr);
    Kelvo_pick_create_level(&id, 2, snap, nullptr);
    Kelvo_pick_save_level(nullptr, nullptr, 0, nullptr);
    Kelvo_pick_move_level(nullptr);
    Kelvo_pick_dissolve_level(nullptr);
    // Empties the selection, so the next create_level shows the refusal, with a null id traced as
    // 0.
    Kelvo_pick_clear(nullptr);
    Kelvo_pick_create_level(nullptr, 0, nullptr, nullptr);
    Kelvo_snappoints_set(0, snap, nullptr);
    Kelvo_snappoints_set(2, snap, nullptr);
    // No room at all: although two points are stored, the answer is 7, unlike pick_points_get,
    // which answers 0 for a capacity of 0.
    int32_t n = 0;
    kelvo_point out[2] = {};
    Kelvo_snappoints_get(&n, out, nullptr);
    n = 2;
    Kelvo_snappoints_get(&n, out, nullptr);
    Kelvo_snappoints_display(nullptr);
    Kelvo_snappoints_remove(nullptr);
    Kelvo_pick_set_type(0xFFFFFFFFu, 0, nullptr);
    // The set_type call is only preparation, so the line it has just traced is taken out again.
    g_lines.erase(g_lines.end() - 1);
    // With every kind of snapping off, the point comes back unsnapped. A pixel is one unit and y
    // runs the other way: (-3, -4) becomes x -3 and y 100 + 4 = 104.
    Kelvo_pick_next_point(&d, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "_buffer_clear(54)\n",
        "_buffer_copy(52)\n",
        "_buffer_swap(52)\n",
        "_buffer_paste(54)\n",
        "_buffer_pop(54)\n",
        "_buffer_push(52)\n",
        "_buffer_top(52)\n",
        "_pick_points((0.000000,0.000000),(100.000000,100.000000),0)\n",
        "_pick_point((50.000000,50.000000),0)\n",
        "_pick_points_move((1.000000,2.000000),0)\n",
        "_pick_points_set(0)\n",
        "_pick_points_set_ex((1.000000,2.000000), 3, 4, 0)\n",
        "_pick_points_get(0)\n",
        "_pick_points_clear(0)\n",
        "_pick_point_insert((20.000000,10.000000),(nil),0)\n",
        "_pick_point_remove((nil),(nil),203)\n",
        "_pick_get_point_index((nil),(nil),(nil),203)\n",
        "_pick_next_point((0,0),(0.000000,0.000000),10)\n",
        "_pick_create_level(12,2,(1.500000,2.500000),0)\n",
        "_pick_save_level((null),(null),0,45)\n",
        "_pick_move_level(17)\n",
        "_pick_dissolve_level(0)\n",
        "_pick_clear(0)\n",
        "_pick_create_level(0,0,(nil),52)\n",
        "_pick_snappoints_set(0,(0.000000,0.000000),0)\n",
        "_pick_snappoints_set(2,(1.500000,2.500000),0)\n",
        "_pick_snappoints_get(0,(0.000000,0.000000),7)\n",
        "_pick_snappoints_get(2,(1.500000,2.500000),0)\n",
        "_pick_snappoints_display(0)\n",
        "_pick_snappoints_remove(0)\n",
        "_pick_next_point((-3,-4),(-3.000000,104.000000),0)\n",
    };
    // Compares the whole list, so a missing, extra or reordered line fails as well as a wrong
    // character.
    EXPECT_EQ(g_lines, expected);
}

} // namespace
