// Picking at a point with the snap modes, and the pick of one kind of element, on a drawing made
// through the engine interface.
#include "workspace_support.h"

#include <cmath>
#include <optional>
#include <set>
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

TEST_F(SnapTest, DrawingHasItsElements) {
    int32_t status = 0;
    Kelvo_pick_all(0, &status);
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &status);
    EXPECT_EQ(count, 10);
}

} // namespace
} // namespace model_test
