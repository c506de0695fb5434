// The dynamics kinds on real elements: parameters in and out, refusals, copies, what each kind
// does with a value, and the blink tick.
#include "type_test_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/dyna.h"
#include "engine/core/geometry.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace types_test;

// Marks a value as unset or unwritten. It compares unequal to everything, itself included, so the
// tests look for it with std::isnan.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const double PI_2 = KV_PI / 2.0;
const double PI_4 = KV_PI / 4.0;

// A container with one record of the kind; null when the kind refuses the parameters.
struct record {
    // The container exists before the kind is set. A refusal in the constructor frees it again and
    // leaves null here, which is what the refusal tests check.
    kv_dyna* dyna = dyna_new();
    int kind;
    // An empty parameter list is passed as a null pointer. That lets a case such as "no array for
    // ranges" ask for two ranges with no array behind them.
    record(int k, std::vector<kv_point> parameters, std::int32_t count = 1) : kind(k) {
        if (dyna_kind_set(dyna, k, count, parameters.empty() ? nullptr : parameters.data()) == 0)
            dyna_free(&dyna);
    }
    // Also runs after a refusal, and after a test has freed the container itself. In both cases
    // the pointer is null by then.
    ~record() { dyna_free(&dyna); }
    // The record owns its container, so a copied record would free the same container twice.
    record(const record&) = delete;
    record& operator=(const record&) = delete;
    // Gives the first of the container's two values. Both slots start as NaN, so a value the
    // container did not write cannot pass for a real one.
    double value() const {
        double v[2] = {NaN, NaN};
        EXPECT_EQ(dyna_get_value(dyna, v), 1);
        return v[0];
    }
    // Passes one value. The answer is 1 when the element needs redrawing and 0 when nothing
    // changed. The tick matters to the blink kind, which takes its phase from it.
    int apply(double v, kv_element* e = nullptr, std::int32_t tick = 0) {
        return dyna_apply_value(dyna, &v, 1, 0, e, tick);
    }
    int step() { return dyna_blink_step(dyna); }
};

// Parameters given and parameters expected back. The two counts may differ: a fill level made with
// count 1 reports 5, and a two-value move reports 4.
struct params_case {
    const char* name;
    int kind;
    std::int32_t count;
    std::vector<kv_point> in;
    std::int32_t count_out;
    std::vector<kv_point> out; // NaN coordinates: not written
};

// Values come back normalised. A blink max of 100 returns as 100.001, so that 100 itself is
// inside; rates 0 and -200.7 return as 1 and 127; colour 5.9 is cut to 5. The fill levels (7, 20)
// and (7, 80) in the box (0, 0)-(10, 100) are 20 % and 80 % of its height, and return as the
// points at 20 % and 80 % of its diagonal: (2, 20) and (8, 80).
const params_case PARAMS[] = {
    {"blink", KV_DYNA_BLINK, 1, {{50, 100}, {4, 9}}, 1, {{50, 100.001}, {4, NaN}}},
    {"blink rates 0 and 200",
     KV_DYNA_BLINK,
     2,
     {{0, 1}, {0, 0}, {1, 2}, {-200.7, 0}},
     2,
     {{0, 1}, {1, NaN}, {1, 2}, {127, NaN}}},
    {"colour",
     KV_DYNA_COLOR,
     2,
     {{0, 10}, {3, 0}, {10, 20}, {5.9, 0}},
     2,
     {{0, 10}, {3, NaN}, {10, 20}, {5, NaN}}},
    {"visibility", KV_DYNA_VISIBLE, 1, {{0, 10}}, 1, {{0, 10}}},
    {"fill level",
     KV_DYNA_FILL,
     1,
     {{0, 0}, {10, 100}, {7, 20}, {7, 80}, {1.9, 5}},
     5,
     {{0, 0}, {10, 100}, {2, 20}, {8, 80}, {1, 0}}},
    {"rotation",
     KV_DYNA_ROTATE,
     1,
     {{1, 2}, {0, PI_2}, {PI_4, 1}},
     1,
     {{1, 2}, {0, PI_2}, {PI_4, 1}}},
    {"scale",
     KV_DYNA_SCALE,
     1,
     {{1, 1}, {1, 0}, {1, 1}, {2, 3}, {1.5, 1.5}, {3, 0}},
     1,
     {{1, 1}, {1, 0}, {1, 1}, {2, 3}, {1.5, 1.5}, {3, NaN}}},
    {"move", KV_DYNA_MOVE, 1, {{0, 0}, {100, 0}, {30, 0}}, 1, {{0, 0}, {100, 0}, {30, 0}}},
    {"two-value move",
     KV_DYNA_MOVE_XY,
     1,
     {{0, 0}, {10, 0}, {0, 10}, {5, 5}},
     4,
     {{0, 0}, {10, 0}, {0, 10}, {5, 5}}},
    {"path",
     KV_DYNA_PATH,
     3,
     {{0, 0}, {100, 0}, {100, 100}, {30, 4}},
     3,
     {{0, 0}, {100, 0}, {100, 100}, {30, 0}}},
    {"text", KV_DYNA_TEXT, 1, {{0, 500}, {6.7, 1}, {0, 3}}, 1, {{0, 500}, {6, 1}, {0, NaN}}},
    {"append", KV_DYNA_APPEND, 0, {}, 1, {}},
};

// The tolerance is absolute. A NaN on either side makes the comparison false, so a coordinate left
// unwritten fails here.
bool same(double expected, double got) {
    return std::fabs(expected - got) < 1e-9;
}

TEST(DynaKinds, ParametersGoOutAsTheyCameInAndOnlyWhenTheyFit) {
    for (const params_case& c : PARAMS) {
        SCOPED_TRACE(c.name);
        record r(c.kind, c.in, c.count);
        ASSERT_NE(r.dyna, nullptr);
        const auto n = static_cast<std::int32_t>(c.out.size());
        // dyna_params_room must promise at least as many points as the kind writes, since callers
        // size their buffer by it.
        ASSERT_LE(n, dyna_params_room(c.count_out));
        // One point more than the promised room, all NaN. Whatever is still NaN after the call was
        // not written, which shows both skipped coordinates and writes past the end.
        std::vector<kv_point> buffer(static_cast<std::size_t>(dyna_params_room(c.count_out)) + 1,
                                     kv_point{NaN, NaN});
        std::int32_t count = -1;
        ASSERT_EQ(dyna_params_get(r.dyna, c.kind, n, &count, buffer.data()), KV_DYNA_PARAMS_DONE);
        EXPECT_EQ(count, c.count_out);
        for (std::size_t k = 0; k < c.out.size(); ++k) {
            // Compares x and then y of the point, as pairs of expected and received value.
            for (auto [e, g] : {std::pair{c.out[k].x, buffer[k].x}, {c.out[k].y, buffer[k].y}}) {
                if (std::isnan(e))
                    EXPECT_TRUE(std::isnan(g)) << k; // not written
                else
                    EXPECT_TRUE(same(e, g)) << k << ": " << e << " " << g;
            }
        }
        EXPECT_TRUE(std::isnan(buffer[c.out.size()].x)); // nothing beyond
        if (n == 0)
            continue;
        // Too small a buffer: the count only.
        std::vector<kv_point> small(static_cast<std::size_t>(n), kv_point{NaN, NaN});
        // Reset so that the count checked below must come from the second call and not from the
        // first.
        count = -1;
        // One point short of what is needed. The call still reports the count, so a caller can
        // allocate and ask again, but it leaves the buffer alone instead of filling it in part.
        EXPECT_EQ(dyna_params_get(r.dyna, c.kind, n - 1, &count, small.data()),
                  KV_DYNA_PARAMS_NO_ROOM);
        EXPECT_EQ(count, c.count_out);
        for (const kv_point& p : small)
            EXPECT_TRUE(std::isnan(p.x) && std::isnan(p.y));
    }
}

TEST(DynaKinds, CopiesAreIndependentOfTheirSource) {
    for (const params_case& c : PARAMS) {
        SCOPED_TRACE(c.name);
        record r(c.kind, c.in, c.count);
        // Room for 12 points is ample: the longest parameter list in PARAMS has 6. The unused tail
        // stays NaN in both arrays and compares as unwritten.
        std::vector<kv_point> before(12, kv_point{NaN, NaN});
        std::vector<kv_point> after(12, kv_point{NaN, NaN});
        std::int32_t n = 0;
        dyna_params_get(r.dyna, c.kind, 12, &n, before.data());
        const double value = r.value();
        kv_dyna* copy = dyna_new();
        ASSERT_EQ(dyna_copy(copy, r.dyna), 1);
        auto e = make(KV_LINE, {{0, 0}, {10, 0}});
        // The source is given a value, moved and freed before the copy is looked at. Any storage
        // shared between the two would show as a changed value, changed points or a read of freed
        // memory.
        r.apply(75.0, e.get());
        dyna_translate(r.dyna, 3, 4);
        dyna_free(&r.dyna);
        double v[2] = {NaN, NaN};
        EXPECT_EQ(dyna_get_value(copy, v), 1);
        EXPECT_EQ(v[0], value);
        dyna_params_get(copy, c.kind, 12, &n, after.data());
        for (int k = 0; k < 12; ++k) {
            // NaN does not equal NaN, so unwritten coordinates need their own branch. Written ones
            // must match exactly, without a tolerance.
            EXPECT_TRUE(std::isnan(before[k].x) ? std::isnan(after[k].x)
                                                : before[k].x == after[k].x)
                << k;
        }
        dyna_free(&copy);
    }
}

TEST(DynaKinds, RefusedParametersMakeNoRecord) {
    // 512 points are two for each of the 256 ranges, and all are finite. The array is long enough,
    // so the refusal can come only from the count.
    const std::vector<kv_point> two_hundred_fifty_six(512, kv_point{0, 1});
    struct refusal {
        const char* name;
        int kind;
        std::int32_t count;
        std::vector<kv_point> in;
    };
    // One defect per case. In the negative zero case the two points differ in their bits but
    // compare equal, so the displacement still has no length. The zero-extent box has both corners
    // at y 5, which leaves nothing to measure a level against.
    const refusal cases[] = {
        {"no displacement", KV_DYNA_MOVE, 1, {{5, 5}, {5, 5}, {0, 0}}},
        {"negative zero displacement", KV_DYNA_MOVE, 1, {{0, 0}, {-0.0, -0.0}, {1, 1}}},
        {"zero-extent box", KV_DYNA_FILL, 1, {{0, 5}, {10, 5}, {0, 5}, {0, 5}, {1, 0}}},
        {"direction 2", KV_DYNA_FILL, 1, {{0, 0}, {10, 10}, {0, 2}, {0, 8}, {2, 0}}},
        {"no fill parameters", KV_DYNA_FILL, 5, {}},
        {"256 ranges", KV_DYNA_BLINK, 256, two_hundred_fifty_six},
        {"negative count", KV_DYNA_COLOR, -1, {{0, 1}, {1, 0}}},
        {"no array for ranges", KV_DYNA_VISIBLE, 2, {}},
        {"empty path", KV_DYNA_PATH, 0, {{0, 0}}},
        {"NaN range", KV_DYNA_COLOR, 1, {{0, NaN}, {1, 0}}},
        {"NaN centre", KV_DYNA_ROTATE, 1, {{NaN, 0}, {0, 1}, {0, 1}}},
        {"NaN factor", KV_DYNA_SCALE, 1, {{0, 0}, {1, 0}, {1, 1}, {2, NaN}, {1, 1}, {1, 0}}},
        {"NaN move", KV_DYNA_MOVE, 1, {{0, 0}, {NaN, 0}, {0, 0}}},
        {"infinite direction", KV_DYNA_MOVE_XY, 1, {{0, 0}, {INFINITY, 0}, {0, 1}, {0, 0}}},
        {"NaN path point", KV_DYNA_PATH_TURN, 2, {{0, 0}, {NaN, 1}, {0, 0}}},
        {"NaN number", KV_DYNA_TEXT, 1, {{NaN, 1}, {6, 1}, {0, 0}}},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.name);
        record r(c.kind, c.in, c.count);
        EXPECT_EQ(r.dyna, nullptr);
    }
}

TEST(DynaKinds, ReferencePointsFollowTranslateAndTransform) {
    kv_matrix turn{};
    // A quarter turn counter-clockwise about the origin takes (x, y) to (-y, x).
    geo_matrix_rotation_about(turn, PI_2, 0, 0);
    struct moved {
        int kind;
        std::int32_t count;
        std::vector<kv_point> in;
        std::vector<kv_point> after; // after (+1, +2), then a quarter turn about the origin
    };
    // For the first move, (10, 0) goes to (11, 2) and then to (-2, 11). Angles gain π/2 and ignore
    // the translation. The scale axis (1, 0) is a direction, so it turns to (0, 1) without being
    // shifted, and the factors stay as they are. Fill levels come back on the box's diagonal, here
    // at its two corners.
    const moved cases[] = {
        {KV_DYNA_MOVE, 1, {{0, 0}, {10, 0}, {0, 0}}, {{-2, 1}, {-2, 11}, {-2, 1}}},
        {KV_DYNA_ROTATE, 1, {{0, 0}, {0, PI_2}, {0, 1}}, {{-2, 1}, {PI_2, KV_PI}, {PI_2, 1}}},
        {KV_DYNA_FILL,
         1,
         {{0, 0}, {10, 10}, {0, 0}, {0, 10}, {1, 0}},
         {{-2, 1}, {-12, 11}, {-2, 1}, {-12, 11}}},
        {KV_DYNA_MOVE_XY,
         1,
         {{0, 0}, {10, 0}, {0, 10}, {0, 0}},
         {{-2, 1}, {-2, 11}, {-12, 1}, {-2, 1}}},
        {KV_DYNA_PATH, 2, {{0, 0}, {10, 0}, {0, 0}}, {{-2, 1}, {-2, 11}, {-2, 1}}},
        {KV_DYNA_SCALE,
         1,
         {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {1, 1}, {3, 0}},
         {{-2, 1}, {0, 1}, {1, 1}, {2, 2}}},
    };
    for (const moved& c : cases) {
        SCOPED_TRACE(c.kind);
        record r(c.kind, c.in, c.count);
        ASSERT_NE(r.dyna, nullptr);
        // The order matters: turning first would leave the origin at (1, 2) instead of (-2, 1).
        dyna_translate(r.dyna, 1, 2);
        dyna_transform(r.dyna, turn);
        std::vector<kv_point> out(8);
        std::int32_t n = 0;
        ASSERT_EQ(dyna_params_get(r.dyna, c.kind, 8, &n, out.data()), KV_DYNA_PARAMS_DONE);
        // Compares the leading points listed in the case. The scale record returns more than the
        // four given here.
        for (std::size_t k = 0; k < c.after.size(); ++k)
            EXPECT_TRUE(same(c.after[k].x, out[k].x) && same(c.after[k].y, out[k].y))
                << k << ": " << out[k].x << " " << out[k].y;
    }
}

// ---- Kinds by value range
// ------------------------------------------------------------------------

TEST(DynaKinds, BlinkRangesTicksAndPhases) {
    // [50, 100] holds 100 but not 100.001.
    record r(KV_DYNA_BLINK, {{50, 100}, {1, 0}});
    // Starting to blink answers 0, because the element is still shown as it was; the redraw comes
    // with the first phase switch.
    EXPECT_EQ(r.apply(100.0), 0);
    EXPECT_EQ(r.step(), 0); // blinking: at tick 0 the first switch comes on the second step
    EXPECT_EQ(r.step(), 1);
    // The element may be in its off phase when blinking ends, so leaving the range asks for a
    // redraw.
    EXPECT_EQ(r.apply(100.001), 1); // it was blinking and no longer is
    EXPECT_EQ(r.step(), 0);
    EXPECT_EQ(r.step(), 0);
    EXPECT_EQ(r.apply(100.002), 0); // not blinking before either

    // Rate 4 given at ticks 0 and 2 switches phases on the same ticks: 0 until the switch, then
    // 1 (off) and 2 (on) in turn every fourth tick.
    record a(KV_DYNA_BLINK, {{0, 10}, {4, 0}});
    record b(KV_DYNA_BLINK, {{0, 10}, {4, 0}});
    // The first switch comes after the ticks left in the current phase plus one. At tick 0 with
    // rate 4 that is 4 + 1, the fifth step; the next ones follow four steps apart, at the ninth
    // and the thirteenth.
    a.apply(5, nullptr, 0);
    std::vector<int> steps_a, steps_b;
    // The second record starts at tick 2 with 4 - 2 + 1 = 3 steps to go, so it switches at tick 5
    // like the first. Elements that begin to blink at different times therefore blink together.
    for (int tick = 1; tick <= 13; ++tick) {
        if (tick == 2)
            b.apply(5, nullptr, 2);
        steps_a.push_back(a.step());
        if (tick >= 3)
            steps_b.push_back(b.step());
    }
    EXPECT_EQ(steps_a, (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1}));
    // The second record was first stepped at tick 3, so its 11 answers are compared with those of
    // the first from the third on.
    EXPECT_EQ(steps_b, std::vector<int>(steps_a.begin() + 2, steps_a.end()));
    // Started in the off half of the double period, the first switch turns it on.
    record c(KV_DYNA_BLINK, {{0, 10}, {4, 0}});
    // The double period is 8 ticks, on for 4 and off for 4. Tick 6 lies in the off half with 2
    // ticks left, so the switch comes on the third step.
    c.apply(5, nullptr, 6);
    EXPECT_EQ((std::vector<int>{c.step(), c.step(), c.step()}), (std::vector<int>{0, 0, 2}));
    // A value in the same range changes nothing: the phase runs on.
    EXPECT_EQ(c.apply(6, nullptr, 9), 0);
    EXPECT_EQ((std::vector<int>{c.step(), c.step(), c.step(), c.step()}),
              (std::vector<int>{0, 0, 0, 1}));
    // A tick counter beyond 2^31 counts on unsigned.
    record d(KV_DYNA_BLINK, {{0, 10}, {3, 0}});
    // The smallest 32-bit integer, read as unsigned, is 2^31. With rate 3 the double period is 6
    // and 2^31 leaves a remainder of 2, which is in the on half.
    EXPECT_EQ(d.apply(5, nullptr, std::numeric_limits<std::int32_t>::min()), 0);
    // A phase has at most 3 ticks left, so four steps are enough to reach a switch wherever the
    // count starts. The sum is not zero because both switch answers are positive.
    EXPECT_NE(d.step() + d.step() + d.step() + d.step(), 0);
}

std::uint8_t attribute(const kv_element* e, int id) {
    kv_attribs a{};
    elem_attr_get(e, &a);
    return a.bytes[id];
}

TEST(DynaKinds, ColourChangesOncePerRangeAndKeepsTheLastOutside) {
    auto line = make(KV_LINE, {{0, 0}, {10, 0}}, -1, 0, attribs_with({{KV_LINE_COLOR, 1}}));
    // A first value in a range holding the start value -1 still recolours.
    record r(KV_DYNA_COLOR, {{-10, 10}, {3, 0}, {10, 20}, {5, 0}}, 2);
    // What counts is the range last hit, not the colour. 50 lies outside both ranges and keeps
    // colour 5, but it also ends the hit, so 12 answers 1 although the line already has colour 5.
    const struct {
        double value;
        int answer;
        int colour;
    } steps[] = {{-1, 1, 3}, {0, 0, 3}, {15, 1, 5}, {19, 0, 5}, {50, 0, 5}, {12, 1, 5}, {2, 1, 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.value);
        EXPECT_EQ(r.apply(s.value, line.get()), s.answer);
        EXPECT_EQ(attribute(line.get(), KV_LINE_COLOR), s.colour);
    }
    // A polygon takes the colour as its fill colour.
    auto polygon = make(KV_POLYGON, {{0, 0}, {10, 0}, {0, 10}}, -1, 0,
                        attribs_with({{KV_LINE_COLOR, 1}, {KV_FILL_COLOR, 1}}));
    record p(KV_DYNA_COLOR, {{0, 10}, {7, 0}});
    // Which attribute changes depends on the element's type: the fill colour goes to 7 while the
    // line colour stays 1.
    EXPECT_EQ(p.apply(5, polygon.get()), 1);
    EXPECT_EQ(attribute(polygon.get(), KV_FILL_COLOR), 7);
    EXPECT_EQ(attribute(polygon.get(), KV_LINE_COLOR), 1);
    // A copy recolours on its first hit as its source would.
    kv_dyna* copy = dyna_new();
    record fresh(KV_DYNA_COLOR, {{-10, 10}, {4, 0}});
    // Copied before any value was applied. The state "no range hit yet" has to be copied too;
    // otherwise the value -1, equal to the start value, would be taken for no change.
    ASSERT_EQ(dyna_copy(copy, fresh.dyna), 1);
    double v = -1;
    EXPECT_EQ(dyna_apply_value(copy, &v, 1, 0, line.get(), 0), 1);
    dyna_free(&copy);
}

TEST(DynaKinds, VisibilityMarksLeavingAndShowsEntering) {
    auto e = make(KV_LINE, {{0, 0}, {10, 0}});
    record r(KV_DYNA_VISIBLE, {{0, 10}});
    EXPECT_EQ(r.value(), 0.0); // the first range's min
    // The element starts out shown, so a first value inside the range changes nothing.
    EXPECT_EQ(r.apply(3, e.get()), 0);
    // Leaving the range marks the element instead of hiding it at once, so that the coming redraw
    // still covers the place it has to vanish from.
    EXPECT_EQ(r.apply(50, e.get()), 1);
    EXPECT_EQ(e->flags & KV_FLAG_HIDE_DEFERRED, KV_FLAG_HIDE_DEFERRED);
    EXPECT_EQ(elem_is_shown(e.get()), 1); // hidden only after the next redraw
    // Stands in for that redraw, which would turn the deferred mark into a hidden element.
    e->flags |= KV_FLAGS_NOT_SHOWN;
    EXPECT_EQ(r.apply(60, e.get()), 0);
    // Entering the range again must clear the hidden state as well as the deferred mark, or the
    // element would stay away.
    EXPECT_EQ(r.apply(5, e.get()), 1);
    EXPECT_EQ(elem_is_shown(e.get()), 1);
}

// ---- Kinds that move, turn and scale
// ---------------------------------------------------------------

kv_rect bounds(const kv_element* e) {
    kv_rect r{};
    // Without a view the box is in world coordinates.
    elem_bounds(e, nullptr, &r);
    return r;
}

// Reports a mismatch itself together with the box found, so callers may ignore the result and the
// test still fails.
bool box_is(const kv_element* e, kv_rect expected) {
    const kv_rect b = bounds(e);
    const bool ok =
        std::fabs(b.xmin - expected.xmin) < 1e-9 && std::fabs(b.ymin - expected.ymin) < 1e-9 &&
        std::fabs(b.xmax - expected.xmax) < 1e-9 && std::fabs(b.ymax - expected.ymax) < 1e-9;
    if (!ok)
        ADD_FAILURE() << b.xmin << " " << b.ymin << " " << b.xmax << " " << b.ymax;
    return ok;
}

TEST(DynaKinds, RotationTurnsBySweepPerPercent) {
    auto e = make(KV_LINE, {{0, 0}, {10, 0}});
    record r(KV_DYNA_ROTATE, {{0, 0}, {0, PI_2}, {PI_4, 1}});
    // The start angle π/4 is half of the sweep from 0 to π/2, hence 50 %.
    EXPECT_TRUE(same(r.value(), 50.0));
    EXPECT_EQ(r.apply(50.0005, e.get()), 0);
    // The step from 50 % to 100 % turns by the difference only, π/4. The end point (10, 0) lands
    // at 10 cos(π/4), about 7.07, on both axes.
    EXPECT_EQ(r.apply(100, e.get()), 1); // a quarter turn... of which π/4 is left
    const double c = 10 * std::cos(PI_4);
    box_is(e.get(), {0, 0, c, c});
    // Clockwise from 0 to π/2 sweeps 3π/2 the other way; created at its 0 % angle it stands at 0.
    record cw(KV_DYNA_ROTATE, {{0, 0}, {0, PI_2}, {0, -1}});
    EXPECT_EQ(cw.value(), 0.0);
    std::vector<kv_point> out(6);
    std::int32_t n = 0;
    dyna_params_get(cw.dyna, KV_DYNA_ROTATE, 6, &n, out.data());
    // The long sweep is internal: the end angle and the direction are reported as they were given.
    EXPECT_TRUE(same(out[1].y, PI_2) && out[2].y == -1.0);
    auto f = make(KV_LINE, {{0, 0}, {10, 0}});
    // A third of the 3π/2 sweep is π/2, which takes (10, 0) to (0, -10).
    EXPECT_EQ(cw.apply(100.0 / 3.0, f.get()), 1); // a quarter turn clockwise
    box_is(f.get(), {0, -10, 0, 0});
    // Mirrored in the x axis, the element and its rotation turn the other way.
    auto g = make(KV_LINE, {{0, 0}, {10, 0}});
    record m(KV_DYNA_ROTATE, {{0, 0}, {0, PI_2}, {0, 1}});
    kv_matrix mirror{};
    geo_matrix_mirroring(mirror, 1, 0);
    // Mirroring has to reverse the direction of rotation as well as the angles. The line lies on
    // the mirror axis and does not change, so the box below shows the reversal alone.
    dyna_transform(m.dyna, mirror);
    elem_transform_geometry(g.get(), mirror);
    EXPECT_EQ(m.apply(100, g.get()), 1);
    box_is(g.get(), {0, -10, 0, 0});
}

TEST(DynaKinds, MoveIgnoresStepsBelowTheThresholdForGood) {
    auto e = make(KV_LINE, {{30, 0}, {30, 5}});
    record r(KV_DYNA_MOVE, {{0, 0}, {100, 0}, {30, 0}});
    // The start point (30, 0) lies 30 along a displacement 100 long, so the value begins at 30 %.
    EXPECT_TRUE(same(r.value(), 30));
    EXPECT_EQ(r.apply(80, e.get()), 1);
    box_is(e.get(), {80, 0, 80, 5});
    EXPECT_EQ(r.apply(80.0005, e.get()), 0);
    EXPECT_TRUE(same(r.value(), 80)); // not stored
    // Compared with the 80 still stored, the change is 0.0012 and is taken. Had 80.0005 been
    // stored, the difference would be 0.0007 and ignored, and a slowly creeping value would not
    // move the element at all.
    EXPECT_EQ(r.apply(80.0012, e.get()), 1);
    box_is(e.get(), {80.0012, 0, 80.0012, 5});
    // A start off the line counts by its distance.
    record off(KV_DYNA_MOVE, {{0, 0}, {100, 0}, {0, 40}});
    EXPECT_TRUE(same(off.value(), 40));
}

TEST(DynaKinds, ScaleAlongTheAxisOrBothAxes) {
    // Mode 1, factors 1 at 0 % and 2 at 100 %: the value 100 doubles the element along the axis.
    auto e = make(KV_LINE, {{0, 0}, {10, 10}});
    // The points are the centre, the axis, the factors at 0 % and at 100 %, the current factors,
    // and the mode. The current factors equal those at 0 %, so the value starts at 0.
    record r(KV_DYNA_SCALE, {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {1, 1}, {1, 0}});
    EXPECT_EQ(r.value(), 0.0);
    EXPECT_EQ(r.apply(100, e.get()), 1);
    box_is(e.get(), {0, 0, 20, 10});
    // Mode 2 stretches along the axis too, by the second factor.
    auto e2 = make(KV_LINE, {{0, 0}, {10, 10}});
    record r2(KV_DYNA_SCALE, {{0, 0}, {1, 0}, {1, 1}, {3, 3}, {1, 1}, {2, 0}});
    EXPECT_EQ(r2.apply(100, e2.get()), 1);
    box_is(e2.get(), {0, 0, 30, 10});
    // Mode 3 ignores the axis; x and y scale apart.
    auto f = make(KV_LINE, {{0, 0}, {10, 10}});
    record both(KV_DYNA_SCALE, {{0, 0}, {0, 1}, {1, 1}, {2, 3}, {1, 1}, {3, 0}});
    // At 100 % x is scaled by 2 and y by 3, so the corner (10, 10) goes to (20, 30).
    EXPECT_EQ(both.apply(100, f.get()), 1);
    box_is(f.get(), {0, 0, 20, 30});
    // A base factor of 0 becomes 0.001 (for a change of 1).
    record zero(KV_DYNA_SCALE, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 0}});
    std::vector<kv_point> out(6);
    std::int32_t n = 0;
    dyna_params_get(zero.dyna, KV_DYNA_SCALE, 6, &n, out.data());
    EXPECT_TRUE(same(out[2].x, 0.001) && same(out[3].x, 1.0));
    // A step to a factor below 1e-9 is refused and the value kept.
    auto g = make(KV_LINE, {{0, 0}, {10, 10}});
    // The factor runs from 1 at 0 % to -1 at 100 %, so 50 % gives exactly 0. That would flatten
    // the element, and no later factor could bring its shape back.
    record down(KV_DYNA_SCALE, {{0, 0}, {1, 0}, {1, 1}, {-1, 1}, {1, 1}, {1, 0}});
    EXPECT_EQ(down.apply(50, g.get()), 0);
    EXPECT_EQ(down.value(), 0.0);
    box_is(g.get(), {0, 0, 10, 10});
}

TEST(DynaKinds, TwoValueMoveTakesPairsAndKeepsTheSecondOfOne) {
    auto e = make(KV_LINE, {{0, 0}, {1, 1}});
    record r(KV_DYNA_MOVE_XY, {{0, 0}, {100, 0}, {0, 50}, {0, 0}});
    double pair[2] = {10, 20};
    // 10 % of (100, 0) and 20 % of (0, 50) add up to a shift of (10, 10).
    EXPECT_EQ(dyna_apply_value(r.dyna, pair, 2, 0, e.get(), 0), 1);
    box_is(e.get(), {10, 10, 11, 11});
    double small[2] = {10.0005, 20.0009};
    // Both changes are below the threshold, by 0.0005 and 0.0009, so neither value is stored.
    EXPECT_EQ(dyna_apply_value(r.dyna, small, 2, 0, e.get(), 0), 0);
    double one = 30; // the second value stays 20
    EXPECT_EQ(dyna_apply_value(r.dyna, &one, 1, 0, e.get(), 0), 1);
    box_is(e.get(), {30, 10, 31, 11});
    double values[2] = {0, 0};
    EXPECT_EQ(dyna_get_value(r.dyna, values), 1);
    EXPECT_EQ(values[0], 30.0);
    EXPECT_EQ(values[1], 20.0);
    // Beside a move record, kind 9's values are the container's.
    const kv_point move[3] = {{0, 0}, {100, 0}, {0, 0}};
    // The same container now holds two records. The values are still taken from the two-value
    // move, so the second one stays 20.
    ASSERT_EQ(dyna_kind_set(r.dyna, KV_DYNA_MOVE, 1, move), 1);
    EXPECT_EQ(dyna_get_value(r.dyna, values), 1);
    EXPECT_EQ(values[1], 20.0);
    dyna_kind_remove(r.dyna, KV_DYNA_MOVE_XY);
    // With the move record left alone there is one value, and the second slot is set to 0 rather
    // than left at the 20 from before.
    EXPECT_EQ(dyna_get_value(r.dyna, values), 1);
    EXPECT_EQ(values[1], 0.0);
}

// ---- Path, text and append
// ---------------------------------------------------------------------------

TEST(DynaKinds, PathMovesAndTurnsAlongTheSegments) {
    // Three path points followed by the reference point, which is not counted. The segments are
    // 100 and 100 long, 200 together.
    const std::vector<kv_point> path = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    auto e = make(KV_LINE, {{0, 0}, {10, 0}});
    record r(KV_DYNA_PATH, path, 3);
    // 75 % of 200 is 150: the whole first segment and 50 of the second, which is the point (100,
    // 50).
    EXPECT_EQ(r.apply(75, e.get()), 1);
    box_is(e.get(), {100, 50, 110, 50});
    EXPECT_EQ(r.apply(75.0009, e.get()), 0);
    // The turning kind also turns a quarter turn counter-clockwise before it moves.
    auto t = make(KV_LINE, {{0, 0}, {10, 0}});
    record turn(KV_DYNA_PATH_TURN, path, 3);
    EXPECT_EQ(turn.apply(75, t.get()), 1);
    box_is(t.get(), {100, 50, 100, 60});
    // Created mid-path (value 0, reference at (50, 0)) it turns about where it is, not about the
    // path start, so it does not jump.
    auto m = make(KV_LINE, {{50, 0}, {60, 0}});
    record mid(KV_DYNA_PATH_TURN, {{0, 0}, {100, 0}, {100, 100}, {50, 0}}, 3);
    // Turning about the path start would swing the line from x 50 up to (0, 50) before the move.
    // The expected box starts at (100, 50), as for the element created at the start.
    EXPECT_EQ(mid.apply(75, m.get()), 1);
    box_is(m.get(), {100, 50, 100, 60});
    // Values outside 0..100 continue along the end segments; a one-point path holds the element.
    auto o = make(KV_LINE, {{0, 0}, {10, 0}});
    record out(KV_DYNA_PATH, path, 3);
    // 10 % of the length is 20. Below 0 it is taken back from the last point (100, 100), giving
    // (100, 80); above 100 it is added beyond that point, giving (100, 120).
    EXPECT_EQ(out.apply(-10, o.get()), 1);
    box_is(o.get(), {100, 80, 110, 80}); // back from the last point
    EXPECT_EQ(out.apply(110, o.get()), 1);
    box_is(o.get(), {100, 120, 110, 120});
    auto p = make(KV_LINE, {{3, 3}, {4, 4}});
    record single(KV_DYNA_PATH_TURN, {{5, 5}, {3, 3}}, 1);
    // A path of one point has no length to divide by. The value is accepted and the answer is 1,
    // but the element stays where it is.
    EXPECT_EQ(single.apply(50, p.get()), 1);
    box_is(p.get(), {3, 3, 4, 4}); // its reference is the path's point already
}

TEST(DynaKinds, ValuesThatAreNotNumbersOrHugeLeaveTheGeometryFinite) {
    const struct {
        int kind;
        std::int32_t count;
        std::vector<kv_point> in;
    } cases[] = {
        {KV_DYNA_ROTATE, 1, {{0, 0}, {0, PI_2}, {0, 1}}},
        {KV_DYNA_SCALE, 1, {{0, 0}, {1, 0}, {1, 1}, {2, 2}, {1, 1}, {3, 0}}},
        {KV_DYNA_MOVE, 1, {{0, 0}, {100, 0}, {0, 0}}},
        {KV_DYNA_MOVE_XY, 1, {{0, 0}, {100, 0}, {0, 100}, {0, 0}}},
        {KV_DYNA_PATH, 2, {{0, 0}, {100, 0}, {0, 0}}},
        {KV_DYNA_PATH_TURN, 3, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}},
        {KV_DYNA_FILL, 1, {{0, 0}, {10, 10}, {0, 0}, {0, 10}, {1, 0}}},
        {KV_DYNA_BLINK, 1, {{0, 10}, {2, 0}}},
        {KV_DYNA_COLOR, 1, {{0, 10}, {2, 0}}},
        {KV_DYNA_VISIBLE, 1, {{0, 10}}},
        {KV_DYNA_TEXT, 1, {{0, 100}, {6, 1}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        auto e = make(KV_LINE, {{0, 0}, {10, 0}});
        record r(c.kind, c.in, c.count);
        const double before = r.value();
        EXPECT_EQ(r.apply(NaN, e.get()), 0);
        EXPECT_EQ(r.apply(INFINITY, e.get()), 0);
        EXPECT_EQ(r.value(), before); // nothing stored
        // Finite, so it passes the check that stops NaN and infinity, but multiplied by a length
        // of 100 it would overflow. The answer is left open since it differs between kinds; the
        // geometry and the stored value must stay finite.
        r.apply(1e308, e.get());
        const kv_rect b = bounds(e.get());
        EXPECT_TRUE(std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) &&
                    std::isfinite(b.ymax));
        EXPECT_TRUE(std::isfinite(r.value()));
    }
}

element_ptr make_text(const char* text) {
    const double values[5] = {0, 0, 0, 1, 11};
    kv_attribs a{};
    a.bytes[KV_TEXT_SIZE] = 25;
    kv_element* e = nullptr;
    // The length excludes the terminating zero.
    EXPECT_EQ(elem_new(&e, KV_TEXT, 0, 0, 0, 0, static_cast<std::uint16_t>(std::strlen(text)),
                       values, text, &a),
              1);
    return element_ptr(e);
}

std::string text_of(const kv_element* e) {
    std::uint16_t first = 0;
    std::uint16_t length = 0;
    double values[6] = {};
    std::vector<char> buffer(1024, '\0');
    elem_get(e, nullptr, nullptr, nullptr, &first, &length, values, buffer.data());
    // Built from the reported length, so the result does not depend on a terminator in the buffer.
    return std::string(buffer.data(), length);
}

TEST(DynaKinds, TextShowsTheMappedValueInItsFormat) {
    // The points give the number range, then width and decimals, then the notation. 50 % of 0..500
    // is 250, six wide with one decimal; a 1 in the last point selects the exponent form. 25 % of
    // -1..1 is -0.5, padded to eight characters.
    const struct {
        std::vector<kv_point> in;
        double value;
        std::string text;
    } cases[] = {
        {{{0, 500}, {6, 1}, {0, 0}}, 50, " 250.0"},
        {{{0, 500}, {0, 2}, {1, 0}}, 50, "2.50e+02"},
        {{{-1, 1}, {8, 3}, {0, 0}}, 25, "  -0.500"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto e = make_text("x");
        record r(KV_DYNA_TEXT, c.in);
        EXPECT_EQ(r.apply(c.value, e.get()), 1);
        EXPECT_EQ(text_of(e.get()), c.text);
        EXPECT_EQ(r.apply(c.value + 0.0005, e.get()), 0);
        EXPECT_EQ(text_of(e.get()), c.text);
    }
    // Width and decimals of 255 are cut to 255 characters.
    auto e = make_text("x");
    record wide(KV_DYNA_TEXT, {{0, 1e300}, {255, 255}, {0, 0}});
    // 1e300 has 301 digits before the point, so with 255 decimals the full text would need 557
    // characters.
    EXPECT_EQ(wide.apply(100, e.get()), 1);
    EXPECT_EQ(text_of(e.get()).size(), 255u);
    // Elements that are not texts answer 1 and stay as they are.
    auto line = make(KV_LINE, {{0, 0}, {10, 0}});
    record r(KV_DYNA_TEXT, {{0, 500}, {6, 1}, {0, 0}});
    EXPECT_EQ(r.apply(50, line.get()), 1);
    box_is(line.get(), {0, 0, 10, 0});
}

TEST(DynaKinds, AppendRedrawsElementsThatDoNotGrow) {
    auto line = make(KV_LINE, {{0, 0}, {10, 0}});
    record r(KV_DYNA_APPEND, {}, 0);
    EXPECT_EQ(r.apply(5, line.get()), 1);
    EXPECT_EQ(r.value(), 0.0); // not stored
}

// ---- Stored forms
// ----------------------------------------------------------------------------------

class DynaPayload : public ::testing::Test {
protected:
    std::string write_bin(const kv_dyna* d) {
        auto f = platform::BinaryFile::open(dir_ / "w.bin", platform::BinaryMode::write);
        EXPECT_EQ(dyna_write_bin(d, *f), 1);
        // Closed before the file is read back, so that buffered bytes have reached it.
        EXPECT_TRUE(f->close());
        return velmar_test::file_bytes(dir_ / "w.bin");
    }
    std::string write_asc(const kv_dyna* d) {
        auto f = platform::TextFile::open(dir_ / "w.asc", platform::TextMode::write);
        EXPECT_EQ(dyna_write_asc(d, *f), 1);
        EXPECT_TRUE(f->close());
        return velmar_test::file_bytes(dir_ / "w.asc");
    }
    // Returns a new container that the caller frees, or null when the bytes do not make a valid
    // record.
    kv_dyna* read_bin(const std::string& bytes) {
        velmar_test::put_file(dir_ / "r.bin", bytes);
        auto f = platform::BinaryFile::open(dir_ / "r.bin", platform::BinaryMode::read);
        return dyna_read_bin(*f);
    }
    kv_dyna* read_asc(const std::string& bytes) {
        velmar_test::put_file(dir_ / "r.asc", bytes);
        auto f = platform::TextFile::open(dir_ / "r.asc", platform::TextMode::read);
        return dyna_read_asc(*f);
    }

    velmar_test::TempDir dir_;
};

// One hand-written fixture per kind (tests/fixtures/types/<name>.asc and .bin.hex): the record
// made from the parameters, then given the value at the tick when one is set.
struct fixture_case {
    const char* name;
    int kind;
    std::int32_t count;
    std::vector<kv_point> in;
    // NaN stands for "apply no value", so the record is written as it was created.
    double value = NaN;
    std::int32_t tick = 0;
};

const fixture_case FIXTURES[] = {
    {"dyna_rotate", KV_DYNA_ROTATE, 1, {{1, 2}, {0, PI_2}, {PI_4, 1}}},
    {"dyna_scale", KV_DYNA_SCALE, 1, {{1, 1}, {1, 0}, {1, 1}, {2, 3}, {1.5, 1.5}, {3, 0}}},
    {"dyna_move", KV_DYNA_MOVE, 1, {{0, 0}, {100, 0}, {30, 0}}},
    // The phase in memory is not stored: off phase with 3 ticks left.
    {"dyna_blink", KV_DYNA_BLINK, 1, {{0, 10}, {4, 0}}, 5, 6},
    {"dyna_color", KV_DYNA_COLOR, 2, {{0, 10}, {3, 0}, {10, 100}, {5.9, 0}}},
    {"dyna_text", KV_DYNA_TEXT, 1, {{0, 500}, {6.7, 1}, {0, 3}}},
    {"dyna_visible", KV_DYNA_VISIBLE, 2, {{5, 10}, {20, 100}}},
    {"dyna_append", KV_DYNA_APPEND, 0, {}},
    {"dyna_path", KV_DYNA_PATH, 2, {{0, 0}, {10, 0}, {0, 0}}},
    {"dyna_move_xy", KV_DYNA_MOVE_XY, 1, {{0, 0}, {10, 0}, {0, 10}, {5, 5}}},
    {"dyna_fill", KV_DYNA_FILL, 1, {{0, 0}, {10, 100}, {7, 20}, {7, 80}, {1.9, 5}}},
    {"dyna_path_turn", KV_DYNA_PATH_TURN, 3, {{0, 0}, {100, 0}, {100, 100}, {30, 4}}},
};

TEST_F(DynaPayload, HandWrittenRecordsReadAndWriteByteForByte) {
    for (const fixture_case& c : FIXTURES) {
        SCOPED_TRACE(c.name);
        const std::string bin =
            velmar_test::hex_fixture(std::string("types/") + c.name + ".bin.hex");
        const std::string asc =
            velmar_test::file_bytes(velmar_test::fixture(std::string("types/") + c.name + ".asc"));
        record made(c.kind, c.in, c.count);
        ASSERT_NE(made.dyna, nullptr);
        if (!std::isnan(c.value))
            made.apply(c.value, nullptr, c.tick);
        EXPECT_EQ(write_bin(made.dyna), bin);
        EXPECT_EQ(write_asc(made.dyna), asc);
        kv_dyna* from_bin = read_bin(bin);
        kv_dyna* from_asc = read_asc(asc);
        ASSERT_NE(from_bin, nullptr);
        ASSERT_NE(from_asc, nullptr);
        EXPECT_EQ(write_bin(from_bin), bin);
        // Crossing from ASCII to binary must lose nothing. The ASCII numbers carry 17 significant
        // digits, which is enough to restore a double exactly.
        EXPECT_EQ(write_bin(from_asc), bin);
        EXPECT_EQ(write_asc(from_bin), asc);
        EXPECT_EQ(write_asc(from_asc), asc);
        dyna_free(&from_bin);
        dyna_free(&from_asc);
    }
    // Writing the blink record left its phase in memory: off with 3 ticks left.
    record blink(KV_DYNA_BLINK, {{0, 10}, {4, 0}});
    blink.apply(5, nullptr, 6);
    write_bin(blink.dyna);
    write_asc(blink.dyna);
    // The third step switches on, as it would without the writes, so storing a record does not
    // disturb an element that is blinking.
    EXPECT_EQ((std::vector<int>{blink.step(), blink.step(), blink.step()}),
              (std::vector<int>{0, 0, 2}));
}

TEST_F(DynaPayload, EveryKindRoundTripsAndEveryTruncationFails) {
    for (const params_case& c : PARAMS) {
        SCOPED_TRACE(c.name);
        record r(c.kind, c.in, c.count);
        const std::string bin = write_bin(r.dyna);
        const std::string asc = write_asc(r.dyna);
        kv_dyna* back = read_bin(bin);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(write_bin(back), bin);
        EXPECT_EQ(write_asc(back), asc);
        dyna_free(&back);
        back = read_asc(asc);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(write_bin(back), bin);
        dyna_free(&back);
        // Runs from no bytes at all up to one byte short of the record. A partly read record must
        // be given up as a whole, not returned half filled.
        for (std::size_t n = 0; n < bin.size(); ++n) {
            kv_dyna* cut = read_bin(bin.substr(0, n));
            EXPECT_EQ(cut, nullptr) << n;
            dyna_free(&cut);
        }
    }
}

// Overwrites bytes in place and keeps the length, so the fields after the patch stay at their
// offsets. The offset must lie within the string, or replace throws.
std::string with_bytes(std::string bytes, std::size_t at, const std::string& patch) {
    bytes.replace(at, patch.size(), patch);
    return bytes;
}

// The value's bytes in the machine's own order, which is little-endian where the host is.
template <class T>
std::string le(T value) {
    std::string out(sizeof value, '\0');
    std::memcpy(out.data(), &value, sizeof value);
    return out;
}

TEST_F(DynaPayload, BrokenFieldsFailTheRecord) {
    const std::string blink = velmar_test::hex_fixture("types/dyna_blink.bin.hex");
    const std::string path = velmar_test::hex_fixture("types/dyna_path.bin.hex");
    // One damaged field per case in an otherwise valid record, so the failure can be traced to
    // that field. Counts are tried as negative, as zero and as larger than the bytes that follow
    // can hold.
    const struct {
        const char* name;
        std::string bytes;
    } binary[] = {
        {"range count beyond the bytes", with_bytes(blink, 0x08, "\x02")},
        {"path of -1 points", with_bytes(path, 0x0C, le<std::int32_t>(-1))},
        {"path of 0 points", with_bytes(path, 0x0C, le<std::int32_t>(0))},
        {"path of 10^9 points", with_bytes(path, 0x0C, le<std::int32_t>(1'000'000'000))},
        {"value NaN", with_bytes(blink, 0x18, le(NaN))},
        {"max infinite", with_bytes(blink, 0x38, le(std::numeric_limits<double>::infinity()))},
        {"path point NaN", with_bytes(path, 0x44, le(NaN))},
        {"kind 12", with_bytes(blink, 0x04, le<std::int32_t>(12))},
    };
    for (const auto& c : binary) {
        SCOPED_TRACE(c.name);
        kv_dyna* d = read_bin(c.bytes);
        EXPECT_EQ(d, nullptr);
        dyna_free(&d);
    }
    const std::string asc = velmar_test::file_bytes(velmar_test::fixture("types/dyna_blink.asc"));
    const std::string path_asc =
        velmar_test::file_bytes(velmar_test::fixture("types/dyna_path.asc"));
    // Number parsers commonly accept the word "nan", so the reader has to refuse it as a value
    // that is not finite. The larger counts make the reader run out of lines.
    const struct {
        const char* name;
        std::string text;
    } ascii[] = {
        {"a word for a number", velmar_test::replaced(asc, "5.0000000000000000e+00", "abc")},
        {"nan", velmar_test::replaced(asc, "5.0000000000000000e+00", "nan")},
        {"more ranges than lines", velmar_test::replaced(asc, "0 1 4 0", "0 2 4 0")},
        {"path of -1 points", velmar_test::replaced(path_asc, "   2 1.0", "   -1 1.0")},
        {"path longer than its lines", velmar_test::replaced(path_asc, "   2 1.0", "   9 1.0")},
    };
    for (const auto& c : ascii) {
        SCOPED_TRACE(c.name);
        kv_dyna* d = read_asc(c.text);
        EXPECT_EQ(d, nullptr);
        dyna_free(&d);
    }
    // ASCII range counts keep their low 8 bits: 257 ranges read as 1.
    kv_dyna* d = read_asc(velmar_test::replaced(asc, "0 1 4 0", "0 257 4 0"));
    ASSERT_NE(d, nullptr);
    std::int32_t count = 0;
    kv_point out[2] = {};
    // One range takes two points, so the buffer of two just fits and the call succeeds.
    EXPECT_EQ(dyna_params_get(d, KV_DYNA_BLINK, 2, &count, out), KV_DYNA_PARAMS_DONE);
    EXPECT_EQ(count, 1);
    dyna_free(&d);
}

} // namespace
