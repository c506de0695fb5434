// The searches by position with the drawing's grid of element bounds against the same searches
// walking the whole element list: a random drawing on a view is edited at random (moves, turns
// and scalings, dragged and inserted vertices, deletes, undeletes, kills, new elements, copies,
// restacking, levels made and dissolved, part loads, pick filters and pickability), so that the
// grid is brought up to date in place after some edits and made again after others, and between
// the edits the nearest-element picks, the pair a snap to an intersection picks, the snaps of the
// pointer (the reference points of texts among them) and the hit searches of the input states
// run at random points with random tolerances, once with the grid and once without; every answer
// must be the same.
#include "view_test_support.h"

#include "engine/core/display_filter.h"
#include "engine/core/elem_search.h"
#include "engine/core/spatial_index.h"
#include "engine/view/drawing_grid.h"
#include "engine/view/drawing_part.h"
#include "engine/view/pick_hit.h"
#include "engine/view/pick_points.h"
#include "engine/view/pick_props.h"
#include "engine/view/pick_select.h"
#include "engine/view/state.h"
#include "engine/view/state_internal.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>

namespace {

using namespace view_test;

class SpatialIndexDifferential : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        spatial_index_configure(true, 0);
        directory = std::filesystem::temp_directory_path() /
                    ("spatial_index_" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory);
        dir = directory.string() + "/";
        // A part of a line, a rectangle and a text, loaded now and then.
        kv_list part =
            list_of({line({0, 0}, {6, 3}), rect({1, 1}, {4, 5}), text_element("Teil", {2, 2})});
        ASSERT_EQ(
            drawing_write_part(d(), part, nullptr, 0, 0, dir.c_str(), "teil.klv", KV_FORMAT_BINARY),
            0);
        elem_list_free(part);
    }
    void TearDown() override {
        spatial_index_reset();
        std::filesystem::remove_all(directory);
        ViewTest::TearDown();
    }

    kv_drawing* d() const { return f.drawing; }
    std::vector<kv_element*> top() const { return elements_of(f.drawing->elements); }
    std::vector<kv_element*> picked() const { return elements_of(f.drawing->pick_set); }
    double real(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
    int below(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }
    kv_point somewhere() { return {real(-5, 105), real(-5, 105)}; }

    kv_element* random_element() {
        const kv_point a = somewhere();
        const kv_point b{a.x + real(-9, 9), a.y + real(-9, 9)};
        switch (below(9)) {
        case 0:
            return rect(a, b);
        case 1:
            return make(KV_POLYLINE, {a, b, {b.x, a.y}, {a.x + 1, b.y}});
        case 2:
            return text_element("Velmar", a);
        case 3:
            return level({line(a, b), text_element("E", b)});
        case 4: // a long one, over many cells
            return line({a.x - 60, a.y}, {a.x + 60, b.y});
        case 5:
            return spline({a, {a.x + 4, b.y}, b, {1, 0}, {0, 0}, {0.9, 0}}, 1, -4);
        default:
            return line(a, b);
        }
    }

    kv_element* nth_top(int index) const {
        const std::vector<kv_element*> all = top();
        return all.empty() ? nullptr : all[static_cast<std::size_t>(index) % all.size()];
    }

    void pick_some(int n) {
        pick_clear(d());
        for (int i = 0; i < n; ++i)
            if (kv_element* e = nth_top(below(1000)); e != nullptr && elem_is_valid(e))
                pick_toggle_element(d(), e, 0);
    }

    // One random edit of the drawing, its selection or its pickability.
    void edit() {
        switch (below(18)) {
        case 0:
        case 1: {
            // Half the time the elements moved last move on, as in a drag over several rounds.
            const std::vector<kv_element*> all = top();
            if (below(2) == 0 && !moved.empty() &&
                std::all_of(moved.begin(), moved.end(), [&](kv_element* e) {
                    return std::find(all.begin(), all.end(), e) != all.end() && elem_is_valid(e);
                })) {
                pick_clear(d());
                for (kv_element* e : moved)
                    pick_toggle_element(d(), e, 0);
            } else {
                pick_some(1 + below(3));
            }
            moved = picked();
            pick_translate(d(), real(-6, 6), real(-6, 6));
            break;
        }
        case 2:
            pick_some(1 + below(2));
            pick_delete(d());
            break;
        case 3:
            pick_undelete(d());
            break;
        case 4:
            pick_some(1);
            pick_kill(d());
            break;
        case 5:
        case 6:
            drawing_insert_element(d(), random_element());
            break;
        case 7:
            pick_some(2);
            pick_copy_translate(d(), real(-10, 10), real(-10, 10));
            break;
        case 8:
            pick_some(2);
            pick_restack(d(), below(2));
            break;
        case 9: {
            pick_some(2 + below(3));
            const kv_attribs a = attribs();
            pick_create_level(d(), 1, 0, 0, 0, nullptr, &a);
            break;
        }
        case 10:
            pick_some(3);
            pick_dissolve_level(d());
            break;
        case 11: {
            pick_clear(d());
            const kv_point at = somewhere();
            drawing_part_load(d(), dir.c_str(), "teil.klv", at.x, at.y);
            break;
        }
        case 14: {
            pick_some(1 + below(2));
            const double turn = real(-0.5, 0.5);
            const double scale = real(0.8, 1.25);
            const kv_point c = somewhere();
            const double a = scale * std::cos(turn);
            const double b = scale * std::sin(turn);
            const kv_matrix m{a, b, -b, a, c.x - a * c.x + b * c.y, c.y - b * c.x - a * c.y};
            if (below(3) == 0)
                pick_copy_transform(d(), m);
            else
                pick_transform(d(), m);
            break;
        }
        case 15:
            // Vertices of a picked element dragged, or one inserted.
            pick_some(1);
            if (below(2) == 0) {
                pick_points(d(), -200, -200, 300, 300, 1);
                pick_points_move(d(), real(-8, 8), real(-8, 8));
                pick_points_clear(d());
            } else {
                const kv_point at = somewhere();
                pick_point_insert(d(), at.x, at.y, nullptr);
            }
            break;
        case 16:
            // A new element at the end of the list, without a place picked before.
            pick_path_clear(d());
            drawing_insert_element(d(), random_element());
            break;
        case 17:
            pick_some(1 + below(3));
            pick_delete(d());
            pick_undelete(d());
            break;
        case 12: {
            // A snap's restriction by kind, or a filter by layer.
            const int types[] = {KV_FILTER_ANY, KV_LINE, KV_RECTANGLE, KV_TEXT, KV_SYMBOL};
            drawing_set_filter(d(), below(2) == 0 ? KV_FILTER_NOT_PICKABLE : KV_FILTER_PICKABLE,
                               below(2) == 0 ? -1 : int{KV_FILTER_APPLY_MATCHING}, types[below(5)],
                               below(6) == 0 ? 1 : KV_FILTER_ANY, KV_FILTER_ANY, KV_FILTER_ANY,
                               KV_FILTER_ANY_MASK);
            break;
        }
        default:
            pick_some(1);
            pick_set_pickable(d(), below(2) == 0 ? KV_STATE_PICKABLE : KV_STATE_NOT_PICKABLE);
            break;
        }
        pick_clear(d());
    }

    // The snap distance, now and then with the y extent turned over.
    void random_tolerance() {
        const double h = real(0.3, 9);
        d()->snap_box = below(5) == 0 ? kv_rect{-h, h, h, -h} : kv_rect{-h, -h, h, h};
    }

    // Runs the search once with the grid and once walking the list; the answers must match.
    template <class Search>
    void both(Search search) {
        spatial_index_configure(false, 0);
        const auto walked = search();
        spatial_index_configure(true, 0);
        const auto indexed = search();
        EXPECT_EQ(indexed, walked);
    }

    // A point anywhere, or near an element of the list, most often one moved last.
    kv_point search_point() {
        const std::vector<kv_element*> all = top();
        kv_element* near = nullptr;
        if (const int choice = below(3); choice == 0 && !moved.empty())
            near = moved[static_cast<std::size_t>(below(static_cast<int>(moved.size())))];
        else if (choice == 1 && !all.empty())
            near = all[static_cast<std::size_t>(below(static_cast<int>(all.size())))];
        kv_rect b{};
        if (near == nullptr || std::find(all.begin(), all.end(), near) == all.end() ||
            elem_bounds(near, view, &b) == 0)
            return somewhere();
        return {real(b.xmin, b.xmax + 1e-9) + real(-1, 1),
                real(b.ymin, b.ymax + 1e-9) + real(-1, 1)};
    }

    // The searches at one random point.
    void searches() {
        const kv_point p = search_point();
        kv_device_point at{};
        dev_world_to_device(view, &p, 1, &at);
        const int all = below(2);
        both([&] {
            pick_clear(d());
            const int s = pick_nearest(d(), at.x, at.y, 1, all);
            return std::make_pair(s, picked());
        });
        // The pair of the snap to an intersection: without the grid as the program picked it
        // before, in two searches with the first element made unpickable in between.
        pick_clear(d());
        spatial_index_configure(false, 0);
        int two = pick_nearest(d(), at.x, at.y, 1, 1);
        if (two == 0) {
            pick_set_pickable(d(), KV_STATE_NOT_PICKABLE);
            two = pick_nearest(d(), at.x, at.y, 1, 1);
            pick_set_pickable(d(), KV_STATE_PICKABLE);
        }
        const std::vector<kv_element*> walked_pair = picked();
        pick_clear(d());
        spatial_index_configure(true, 0);
        EXPECT_EQ(pick_nearest_pair(d(), at.x, at.y), two);
        EXPECT_EQ(picked(), walked_pair);
        pairs += walked_pair.size() == 2 ? 1 : 0;
        pick_clear(d());
        // The snaps of the pointer, each class alone and all together.
        const std::uint32_t classes[] = {KV_SNAP_NEAREST, KV_SNAP_VERTEX, KV_SNAP_INTERSECTION,
                                         KV_SNAP_NEAREST_ANY, 0x7E};
        d()->pick_type = classes[below(5)];
        both([&] {
            kv_device_point device = at;
            kv_point world{};
            const int s = pick_next_point(d(), &device, &world);
            return std::make_tuple(s, world.x, world.y, device.x, device.y);
        });
        // The hit searches of the input states: hover and edit mode (pick set first or not),
        // resizing and rotating, and the text state's.
        const int skip = below(2);
        const int text = below(2);
        both([&] {
            kv_state state;
            state.drawing = d();
            state.current = p;
            state_hit_search(&state, skip, text);
            const kv_state_hit& h = state.hit;
            return std::make_tuple(h.found, h.element, h.cursor, h.in_pick_set, h.box.xmin,
                                   h.box.ymax);
        });
        // Some searches had the grid's candidates.
        const double h = 0.5 * (d()->snap_box.xmax - d()->snap_box.xmin);
        served +=
            drawing_candidates(d(), {p.x - h, p.y - h, p.x + h, p.y + h}).candidates != nullptr ? 1
                                                                                                : 0;
    }

    std::mt19937 rng{20261218};
    std::vector<kv_element*> moved;
    std::filesystem::path directory;
    std::string dir;
    int pairs = 0;
    int served = 0;
};

TEST_F(SpatialIndexDifferential, SearchesAnswerAsTheWalkOverRandomEditedDrawings) {
    for (int i = 0; i < 300; ++i)
        drawing_insert_element(d(), random_element());
    pick_clear(d());
    const kv_spatial_index_counts before = spatial_index_counts();
    for (int round = 0; round < 250; ++round) {
        SCOPED_TRACE(round);
        for (int n = below(3); n > 0; --n)
            edit();
        random_tolerance();
        for (int n = 1 + below(3); n > 0; --n)
            searches();
        if (HasFailure())
            break;
    }
    // Both searches mattered: pairs were found, and the grid served most searches, brought up to
    // date in place after most edits and made again after the others.
    EXPECT_GT(pairs, 50);
    EXPECT_GT(served, 200);
    const kv_spatial_index_counts after = spatial_index_counts();
    EXPECT_GT(after.followed - before.followed, 60U);
    EXPECT_GT(after.made - before.made, 20U);
}

} // namespace
