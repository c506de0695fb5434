// Picking at a point with the snap modes, and the pick of one kind of element, on a drawing made
// through the engine interface.
#include "workspace_support.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace model_test {
namespace {

// Element ids of the snap drawing.
enum : uint32_t {
    kLineId = 1,
    kPolylineId,
    kArcId,
    kCircleId,
    kTextId,
    kSymbolId,
    kCross1Id,
    kCross2Id,
    kZig1Id,
    kZig2Id,
};

// The drawing, in the sheet (100, 50) - (300, 250), elements far enough apart that the engine's
// pick box of 5 units around the cursor holds only the element aimed at:
//   line (120, 200) - (160, 200), middle (140, 200)
//   polyline (120, 150) (140, 170) (160, 150)
//   arc centre (220, 200), radius 20, from (240, 200) to (200, 200)
//   circle centre (270, 100), radius 10
//   text "Hallo" at (200, 100)
//   symbol of a saved part (a line (0, 0) - (10, 0), reference point (0, 0)) at (130, 100)
//   two lines crossing at (260, 170)
//   two zigzags between y 220 and 230 from x 180 on, crossing 25 times at y 225
class SnapTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        make_symbol_file();
        add(KELVO_LINE, {{120, 200}, {160, 200}}, kLineId);
        add(KELVO_POLYLINE, {{120, 150}, {140, 170}, {160, 150}}, kPolylineId);
        add(KELVO_ARC, {{220, 200}, {240, 200}, {200, 200}}, kArcId);
        add(KELVO_CIRCLE, {{270, 100}, {280, 100}}, kCircleId);
        add_text(200, 100, "Hallo", kTextId);
        add_symbol(130, 100, kSymbolId);
        add(KELVO_LINE, {{240, 150}, {280, 190}}, kCross1Id);
        add(KELVO_LINE, {{240, 190}, {280, 150}}, kCross2Id);
        std::vector<kelvo_point> zig1;
        std::vector<kelvo_point> zig2;
        for (int k = 0; k <= 25; ++k) {
            zig1.push_back({180.0 + 4 * k, k % 2 == 0 ? 220.0 : 230.0});
            zig2.push_back({180.0 + 4 * k, k % 2 == 0 ? 230.0 : 220.0});
        }
        add(KELVO_POLYLINE, zig1, kZig1Id);
        add(KELVO_POLYLINE, zig2, kZig2Id);
        ASSERT_FALSE(HasFatalFailure());
        messages.texts.clear();
    }

    void add(int type, const std::vector<kelvo_point>& points, uint32_t id) {
        int32_t status = 0;
        Kelvo_element_new(type, static_cast<int16_t>(points.size()), points.data(), 0, nullptr, &id,
                          &status);
        ASSERT_EQ(status, 0) << "type " << type;
        Kelvo_pick_clear(&status);
    }
    void add_text(double x, double y, const std::string& text, uint32_t id) {
        const double place[5] = {x, y, 0.0, 1.0, 11.0};
        int32_t status = 0;
        Kelvo_element_new(KELVO_TEXT, 0, place, static_cast<int16_t>(text.size()), text.c_str(),
                          &id, &status);
        ASSERT_EQ(status, 0);
        Kelvo_pick_clear(&status);
    }
    // A symbol file made from a line saved as a part with its reference point (0, 0).
    void make_symbol_file() {
        int32_t status = 0;
        const kelvo_point line[2] = {{0, 0}, {10, 0}};
        Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &status);
        ASSERT_EQ(status, 0);
        const std::string folder = start.dir.path().string() + "/";
        Kelvo_drawing_part_save(folder.c_str(), "MARKE", 0.0, 0.0, 0, &status);
        ASSERT_EQ(status, 0);
        Kelvo_pick_delete(&status);
        ASSERT_EQ(status, 0);
        Kelvo_pick_clear(&status);
        symbol_path = folder + "MARKE";
    }
    void add_symbol(double x, double y, uint32_t id) {
        const kelvo_point at{x, y};
        int32_t status = 0;
        Kelvo_element_new(KELVO_SYMBOL, 1, &at, static_cast<int16_t>(symbol_path.size()),
                          symbol_path.c_str(), &id, &status);
        ASSERT_EQ(status, 0);
        Kelvo_pick_clear(&status);
    }

    static kelvo_device_point device(double x, double y) {
        kelvo_device_point d{0, 0};
        int32_t status = 0;
        Kelvo_world_to_view(x, y, &d, &status);
        EXPECT_EQ(status, 0);
        return d;
    }
    static kelvo_point world_of(kelvo_device_point d) {
        kelvo_point w{0, 0};
        int32_t status = 0;
        Kelvo_view_to_world(d.x, d.y, &w, &status);
        return w;
    }
    // Selects the elements of the ids, in this order.
    static void select(const std::vector<uint32_t>& ids) {
        int32_t status = 0;
        Kelvo_pick_clear(&status);
        for (const uint32_t id : ids) {
            Kelvo_pick_id(id, 1, &status);
            ASSERT_EQ(status, 0) << id;
        }
    }
    // What tells one selection from another here: how many, the first one's id, the box.
    struct Selection {
        int32_t count = 0;
        uint32_t first_id = 0;
        kelvo_point low{0, 0};
        kelvo_point high{0, 0};
        bool operator==(const Selection& o) const {
            return count == o.count && first_id == o.first_id && low.x == o.low.x &&
                   low.y == o.low.y && high.x == o.high.x && high.y == o.high.y;
        }
    };
    static Selection selection() {
        Selection s;
        int32_t status = 0;
        Kelvo_pick_get_count(&s.count, &status);
        if (s.count > 0) {
            Kelvo_pick_get_id(&s.first_id, &status);
            Kelvo_pick_inquire_bounds(&s.low, &s.high, &status);
        }
        return s;
    }

    std::string symbol_path;
};

// One row: the snap mode and grid settings, where the cursor is (world), and the point
// delivered (none: nothing found). Without an expected point the cursor's own point is
// delivered. Grid snap matters to modes 0 and 1 only: the other rows run with it on and off.
struct SnapCase {
    const char* what;
    int mode;
    int grid_snap; // modes 0 and 1
    int grid_flag;
    kelvo_point cursor;
    std::optional<kelvo_point> expected; // the snapped point
    bool found = true;
};

const SnapCase kSnapCases[] = {
    {"0 cursor", 0, 0, 1, {143, 87}, std::nullopt},
    {"0 grid snap", 0, 1, 1, {143, 87}, kelvo_point{140, 80}},
    {"0 grid snap, flag 0", 0, 1, 0, {143, 87}, std::nullopt},
    {"1 cursor", 1, 0, 1, {143, 87}, std::nullopt},
    {"1 grid snap", 1, 1, 0, {143, 87}, kelvo_point{140, 80}},
    {"2 middle of a line", 2, 0, 1, {125, 201}, kelvo_point{140, 200}},
    {"2 on a polyline", 2, 0, 1, {140, 169}, std::nullopt, false},
    {"3 on a line", 3, 0, 1, {140, 200}, std::nullopt, false},
    {"4 point of a polyline", 4, 0, 1, {141, 168}, kelvo_point{140, 170}},
    {"4 end of a line", 4, 0, 1, {158, 201}, kelvo_point{160, 200}},
    {"4 beside the text only", 4, 0, 1, {201, 101}, std::nullopt, false},
    {"5 cursor", 5, 0, 1, {143, 87}, std::nullopt},
    {"6 symbol", 6, 0, 1, {135, 101}, kelvo_point{130, 100}},
    {"6 on a line", 6, 0, 1, {140, 200}, std::nullopt, false},
    {"7 text", 7, 0, 1, {201, 101}, kelvo_point{200, 100}},
    {"7 on the symbol", 7, 0, 1, {135, 101}, std::nullopt, false},
    {"8 crossing lines", 8, 0, 1, {261, 172}, kelvo_point{260, 170}},
    {"8 zigzags", 8, 0, 1, {194, 226}, kelvo_point{194, 225}},
    {"8 one element", 8, 0, 1, {280, 101}, std::nullopt, false},
    {"8 nothing", 8, 0, 1, {110, 240}, std::nullopt, false},
    {"9 arc", 9, 0, 1, {220, 219}, kelvo_point{220, 200}},
    {"9 circle", 9, 0, 1, {281, 100}, kelvo_point{270, 100}},
    {"9 on a line", 9, 0, 1, {140, 200}, std::nullopt, false},
    {"10 along the reference line", 10, 0, 1, {200, 100}, kelvo_point{150, 150}},
    {"11 cursor", 11, 0, 1, {143, 87}, std::nullopt},
};

TEST_F(SnapTest, EveryModeGivesItsPointAndKeepsTheCallersSelection) {
    ws->reference_line = {100, 100, 300, 300};
    // The zigzags cross more often than a snap reads intersections.
    select({kZig1Id, kZig2Id});
    int32_t total = 0;
    int32_t status = 0;
    Kelvo_pick_inquire_intersects(0, nullptr, &total, &status);
    ASSERT_GT(total, 20);
    for (const bool caller_selected : {true, false}) {
        for (const int grid_snap : {0, 1}) {
            for (const SnapCase& c : kSnapCases) {
                if (c.mode <= 1 && c.grid_snap != grid_snap)
                    continue;
                SCOPED_TRACE(std::string(c.what) + (caller_selected ? ", selection" : "") +
                             (grid_snap != 0 ? ", grid snap" : ""));
                if (caller_selected)
                    select({kCircleId, kTextId});
                else
                    select({});
                const Selection before = selection();
                ws->element.id = -1;
                ws->grid_snap = grid_snap;
                messages.texts.clear();

                const kelvo_device_point at = device(c.cursor.x, c.cursor.y);
                kelvo_device_point point = at;
                kelvo_point world{-1, -1};
                const int answer = ws->PickElementAt(point, world, c.mode, c.grid_flag);

                EXPECT_EQ(selection(), before);
                if (!c.found) {
                    EXPECT_EQ(answer, 0);
                    EXPECT_EQ(messages.texts, std::vector<std::string>{"Kein Element gefunden !"});
                    EXPECT_EQ(point.x, at.x);
                    EXPECT_EQ(point.y, at.y);
                    continue;
                }
                EXPECT_EQ(answer, 1);
                EXPECT_TRUE(messages.texts.empty());
                // The cursor's point is a pixel's; a snapped point is exact.
                const kelvo_point expected = c.expected.value_or(world_of(at));
                const double tolerance = c.mode == 10 ? 0.5 : 1e-9;
                EXPECT_NEAR(world.x, expected.x, tolerance);
                EXPECT_NEAR(world.y, expected.y, tolerance);
                const kelvo_device_point snapped = device(world.x, world.y);
                EXPECT_EQ(point.x, snapped.x);
                EXPECT_EQ(point.y, snapped.y);
                // The record describes the caller's first element, not the one snapped to; the
                // cursor's own point comes back at once and leaves the record alone.
                const bool at_once = (c.mode == 0 && (grid_snap == 0 || c.grid_flag == 0)) ||
                                     (c.mode == 1 && grid_snap == 0);
                if (at_once) {
                    EXPECT_EQ(ws->element.id, -1);
                } else if (caller_selected) {
                    EXPECT_EQ(ws->element.id, static_cast<int>(before.first_id));
                }
            }
        }
    }
}

TEST_F(SnapTest, IntersectionWithOneElementLeavesItPickable) {
    kelvo_device_point point = device(280, 101);
    kelvo_point world{0, 0};
    EXPECT_EQ(ws->PickElementAt(point, world, 8, 1), 0);
    int32_t status = 0;
    Kelvo_pick_clear(&status);
    const kelvo_device_point at = device(280, 101);
    Kelvo_pick_next_element(at.x, at.y, &status);
    EXPECT_EQ(status, 0);
    uint32_t id = 0;
    Kelvo_pick_get_id(&id, &status);
    EXPECT_EQ(id, kCircleId);
}

TEST_F(SnapTest, PickOfKindFindsItsElementAndLeavesAllPickable) {
    struct Case {
        int kind;
        kelvo_point cursor;
        uint32_t id; // 0: nothing found
        kelvo_point expected;
    };
    const Case cases[] = {
        {1, {220, 219}, kArcId, {220, 200}},
        {1, {281, 100}, kCircleId, {270, 100}},
        {1, {140, 201}, 0, {}},
        {2, {141, 168}, kPolylineId, {140, 170}},
        {2, {201, 101}, 0, {}},
        {3, {125, 201}, kLineId, {140, 200}},
        {3, {140, 169}, 0, {}},
        {4, {125, 201}, 0, {}},
        {5, {201, 101}, kTextId, {200, 100}},
        {5, {135, 101}, 0, {}},
        {6, {135, 101}, kSymbolId, {130, 100}},
        {6, {201, 101}, 0, {}},
        {7, {125, 201}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.id);
        select({kZig1Id});
        const kelvo_device_point at = device(c.cursor.x, c.cursor.y);
        kelvo_point world{-7, -7};
        const int answer = ws->PickElementOfKind(c.kind, at.x, at.y, world);
        if (c.id == 0) {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(world.x, -7);
            EXPECT_EQ(world.y, -7);
        } else {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(world.x, c.expected.x);
            EXPECT_EQ(world.y, c.expected.y);
            // The element picked stays selected, alone, and is in the record.
            EXPECT_EQ(selection().count, 1);
            EXPECT_EQ(selection().first_id, c.id);
            EXPECT_EQ(ws->element.id, static_cast<int>(c.id));
        }
        // Every element is pickable again: the line and the text answer a plain pick.
        for (const kelvo_point p : {kelvo_point{125, 201}, kelvo_point{201, 101}}) {
            int32_t status = 0;
            Kelvo_pick_clear(&status);
            const kelvo_device_point d = device(p.x, p.y);
            Kelvo_pick_next_element(d.x, d.y, &status);
            EXPECT_EQ(status, 0);
        }
    }
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
