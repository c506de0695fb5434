// Pick filters by kind held back against the same filters walked at once: two drawings built
// alike get the same random edits, filters, pickability reads and nearest-element searches, one
// through drawing_set_filter (which holds kind filters back), the other through the filter walk;
// every search must find the same element and every element must end with the same flags.
#include "view_test_support.h"

#include "engine/core/display_filter.h"
#include "engine/core/elem_search.h"
#include "engine/view/drawing_grid.h"

#include <random>

namespace {

using namespace view_test;

// One random step, drawn once and carried out on both drawings.
struct step {
    int kind = 0;
    int index = 0;
    int value = 0;
    kv_point a{};
    kv_point b{};
    double size = 0.0;
    int action = 0;
    int mode = 0;
    int type = 0;
    int layer = 0;
};

class HeldFilterDifferential : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        held = drawing_new();
        walked = drawing_new();
    }
    void TearDown() override {
        drawing_free(held);
        drawing_free(walked);
        DrawingTest::TearDown();
    }

    double real(double lo, double hi) { return std::uniform_real_distribution<>(lo, hi)(rng); }
    int below(int n) { return std::uniform_int_distribution<>(0, n - 1)(rng); }

    // The element of the drawing at the step's index, wrapped to the top level's length.
    static kv_element* nth(kv_drawing* d, int index) {
        const std::vector<kv_element*> all = elements_of(d->elements);
        return all.empty() ? nullptr : all[static_cast<std::size_t>(index) % all.size()];
    }
    static int position(kv_drawing* d, const kv_element* e) {
        const std::vector<kv_element*> all = elements_of(d->elements);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == e)
                return static_cast<int>(i);
        return -1;
    }

    static kv_element* made(const step& s) {
        const auto layer = static_cast<std::uint16_t>(s.layer);
        switch (s.value) {
        case 0:
            return make(KV_LINE, {s.a, s.b}, 1, layer);
        case 1:
            return make(KV_RECTANGLE, {s.a, s.b}, 1, layer);
        case 2:
            return make(KV_POLYLINE, {s.a, s.b, {s.b.x, s.a.y}}, 1, layer);
        default:
            return level({line(s.a, s.b), line(s.b, {s.a.x, s.b.y})});
        }
    }

    static void append(kv_drawing* d, kv_element* e) {
        kv_list_node* last = d->elements;
        while (last != nullptr && list_next(last) != nullptr)
            last = list_next(last);
        kv_list_node* added = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (d->elements == nullptr)
            drawing_elements_set(d, added);
    }

    step new_element() {
        step s;
        s.kind = 3;
        s.value = below(4);
        s.a = {real(0, 100), real(0, 100)};
        s.b = {s.a.x + real(-8, 8), s.a.y + real(-8, 8)};
        s.layer = below(3);
        return s;
    }

    // A filter by kind mostly, as the snap's restrictions are; now and then one by layer.
    step random_filter() {
        step s;
        s.kind = 6;
        s.action = below(2) == 0 ? KV_FILTER_NOT_PICKABLE : KV_FILTER_PICKABLE;
        const int modes[] = {-1, KV_FILTER_APPLY_MATCHING, KV_FILTER_APPLY_OPPOSITE};
        s.mode = modes[below(3)];
        const int types[] = {KV_FILTER_ANY, KV_LINE, KV_RECTANGLE, KV_POLYLINE, KV_SYMBOL, 0x140};
        s.type = types[below(6)];
        s.layer = below(5) == 0 ? below(3) : KV_FILTER_ANY;
        return s;
    }

    step random_step() {
        step s;
        s.kind = below(10);
        s.index = below(1000);
        switch (s.kind) {
        case 0:
            s.a = {real(-3, 3), real(-3, 3)};
            break;
        case 3:
            return new_element();
        case 5:
            s.value = below(2) == 0 ? KV_STATE_PICKABLE : KV_STATE_NOT_PICKABLE;
            break;
        case 6:
            return random_filter();
        case 8: {
            s.a = {real(0, 100), real(0, 100)};
            s.size = real(0.2, 12);
            s.b.x = real(0.5, 1.5) * s.size; // the best distance to start from
            s.value = below(2);              // hidden elements too
            break;
        }
        default:
            break;
        }
        return s;
    }

    // Carries the step out on one drawing; a search or read answers what it found.
    int run(kv_drawing* d, const step& s, bool hold) {
        kv_element* e = nth(d, s.index);
        switch (s.kind) {
        case 0:
            elem_translate(e, kv_vector{s.a.x, s.a.y});
            return 0;
        case 1:
            elem_delete(e);
            return 0;
        case 2:
            elem_undelete(e);
            return 0;
        case 3:
            append(d, made(s));
            return 0;
        case 4:
            if (kv_element* copy = elem_copy(e, 0))
                append(d, level({copy}));
            return 0;
        case 5:
            elem_set_pickable(e, s.value);
            return 0;
        case 6: {
            if (hold)
                return drawing_set_filter(d, s.action, s.mode, s.type, s.layer, KV_FILTER_ANY,
                                          KV_FILTER_ANY, KV_FILTER_ANY_MASK);
            kv_display_filter f;
            f.action = static_cast<std::int16_t>(s.action);
            f.mode = static_cast<std::uint16_t>(s.mode);
            f.type = static_cast<std::int16_t>(s.type);
            f.layer = static_cast<std::int16_t>(s.layer);
            elem_list_filter(d->elements, f, KV_FILTER_DEPTH);
            return 0;
        }
        case 7:
            return elem_get_pickable(e);
        case 8: {
            const double h = s.size;
            const kv_rect box{s.a.x - h, s.a.y - h, s.a.x + h, s.a.y + h};
            if (hold)
                return position(d, elem_list_find_nearest_top(d->elements, nullptr, box, s.a, s.b.x,
                                                              {d->held_off, d->held_on, s.value}));
            kv_rect b = box;
            double best = s.b.x;
            return position(
                d, elem_list_find_nearest(d->elements, nullptr, &b, s.a, &best, 1, s.value));
        }
        default: {
            // A new level around a copy, made while a filter may be held.
            kv_element* copy = elem_copy(e, 0);
            if (copy != nullptr)
                append(d, level({copy, line({1, 1}, {2, 2})}));
            return 0;
        }
        }
    }

    // The flags of every element at every depth, in walk order.
    static void flags_of(kv_list list, std::vector<std::uint16_t>& out) {
        for (kv_element* e : elements_of(list)) {
            out.push_back(e->flags);
            kv_list inner = nullptr;
            if (elem_get_sublist(e, &inner, 0, 0) == 1)
                flags_of(inner, out);
        }
    }

    kv_drawing* held = nullptr;
    kv_drawing* walked = nullptr;
    std::mt19937 rng{20261218};
};

TEST_F(HeldFilterDifferential, SearchesReadsAndFlagsMatchTheWalkedFilters) {
    for (int i = 0; i < 60; ++i) {
        const step s = new_element();
        run(held, s, true);
        run(walked, s, false);
    }
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // A click's snap: a restriction by kind, a search, everything pickable again; with
        // random steps in between.
        std::vector<step> steps;
        for (int n = below(3); n > 0; --n)
            steps.push_back(random_filter());
        for (int n = below(4); n > 0; --n)
            steps.push_back(random_step());
        step search;
        search.kind = 8;
        search.a = {real(0, 100), real(0, 100)};
        search.size = real(0.5, 12);
        search.b.x = search.size;
        search.value = 1;
        steps.push_back(search);
        step all_pickable;
        all_pickable.kind = 6;
        all_pickable.action = KV_FILTER_PICKABLE;
        all_pickable.mode = below(2) == 0 ? -1 : int{KV_FILTER_APPLY_MATCHING};
        all_pickable.type = KV_FILTER_ANY;
        all_pickable.layer = KV_FILTER_ANY;
        if (below(4) != 0)
            steps.push_back(all_pickable);
        for (const step& s : steps) {
            SCOPED_TRACE(s.kind);
            const int answer = run(held, s, true);
            EXPECT_EQ(answer, run(walked, s, false));
            found += s.kind == 8 && answer >= 0 ? 1 : 0;
        }
        // Whatever is still held is walked, as the next reader of the flags would have it.
        std::vector<std::uint16_t> held_flags;
        std::vector<std::uint16_t> walked_flags;
        drawing_pick_settle();
        flags_of(held->elements, held_flags);
        flags_of(walked->elements, walked_flags);
        ASSERT_EQ(held_flags, walked_flags);
    }
    // The searches found something often enough to mean anything.
    EXPECT_GT(found, 60);
}

} // namespace
