// Test element types and dynamics kinds, installed over the built-in tables for one test.
//
// - A plain test type at KV_CIRCLE and a container test type at KV_SYMBOL share one primitive
//   part: an id (the first parameter of prim_new), a box from two points, flags (the second
//   parameter) and, for the container, a contained list it owns. Painting records the id.
// - Both use a test attribute part whose first 32-bit field is a symbol code.
// - A test KV_INFO column owns only its primitive rows 11-16 and 30-35, as the real one will.
// - Test dynamics kinds at 2, 3, 5, 9 and 10 hold a value and the answer their apply row gives.
// Every creating row can be made to fail through test_fail.
#pragma once

#include "engine/core/dyna.h"
#include "engine/core/elem_ops.h"
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace elem_test {

using namespace kelvo;

// Primitive flags (second parameter of prim_new).
inline constexpr std::uint16_t NO_BOUNDS = 1;  // prim_bounds answers the empty rectangle
inline constexpr std::uint16_t UNDRAWABLE = 2; // prim_drawable_update answers 0

// Plain assignment copies the sublist pointer as well, so t_prim_copy has to replace it, and
// t_prim_free has to release the list before the part.
struct test_prim {
    std::uint32_t id;
    kv_point a;
    kv_point b;
    std::uint16_t flags;
    kv_list sublist; // owned by the container type
};

// The id is a copy taken from the primitive part, so painting shows what the display part held at
// its last creation or update.
struct test_disp {
    std::uint32_t id;
};

// t_attr_new starts colour at 1, which lets a test tell an untouched part from one that
// t_attr_change has written.
struct test_attr {
    std::uint32_t code; // the symbol code: elem_new takes it as the mask of symbols and pictures
    int color;
};

// Value and answer come from x and y of one parameter point; translated counts calls of the
// translate and transform rows and holds no distance.
struct test_record {
    double value;
    int answer;
    int translated;
};

// Which creating rows fail, and what was painted, in order.
struct test_state {
    // A set flag stays set until a test clears it or assigns a fresh test_state, so one flag can
    // fail several calls in a row.
    bool fail_attr_alloc = false;
    bool fail_attr_new = false;
    bool fail_attr_copy = false;
    bool fail_prim_alloc = false;
    bool fail_prim_new = false;
    bool fail_prim_copy = false;
    bool fail_drawable_new = false;
    bool fail_dyna_new = false;
    bool fail_dyna_alloc = false;
    bool fail_dyna_copy = false;
    bool fail_dyna_read = false;
    // The draw row receives no mode, so a test that paints containers must put here the mode it
    // passes to elem_list_draw_mode.
    int container_draw_mode = KV_DRAW_ALL; // mode the container paints its list in
    std::vector<std::uint32_t> painted;
    // Rows that hand out a part add one and the freeing rows take one off. TearDown expects 0, so
    // a failed creation must not be counted.
    int parts_alive = 0; // parts made minus parts freed, records of kinds included
};

// A static inside an inline function is one object for the whole program, so the rows and the test
// files that include this header share it.
inline test_state& state() {
    static test_state s;
    return s;
}

// ---- Attribute rows ----------------------------------------------------------------------

inline void t_attr_alloc(void** out) {
    *out = state().fail_attr_alloc ? nullptr : new test_attr{};
    if (*out != nullptr)
        ++state().parts_alive;
}
inline void t_attr_new(void** out, const kv_attribs*) {
    *out = state().fail_attr_new ? nullptr : new test_attr{0x5A5A0000u + 7u, 1};
    // Counted only when a part was handed out, since a null result gives the caller nothing to
    // free.
    if (*out != nullptr)
        ++state().parts_alive;
}
// Reading and writing attributes does nothing here, and t_attr_new ignores its kv_attribs too;
// colour changes through t_attr_change alone.
inline void t_attr_get(const void*, kv_attribs*) {}
inline void t_attr_set(void*, const kv_attribs*) {}
// The count drops before the delete and without a null check, so this must be called exactly once
// for a part that was made.
inline void t_attr_free(void* a) {
    --state().parts_alive;
    delete static_cast<test_attr*>(a);
}
// Fills a part that already exists, so the parts count stays as it is. On failure the destination
// is left unwritten.
inline int t_attr_copy(void* d, const void* s) {
    if (state().fail_attr_copy)
        return 0;
    *static_cast<test_attr*>(d) = *static_cast<const test_attr*>(s);
    return 1;
}
// Bit 0 of the selector chooses the colour: selector 1 or 3 stores the value, selector 2 leaves
// the part unchanged.
inline void t_attr_change(void* a, int selector, int value) {
    if ((selector & 1) != 0)
        static_cast<test_attr*>(a)->color = value;
}

inline constexpr kv_attr_entries test_attr_entries = {
    .attr_alloc = &t_attr_alloc,
    .attr_new = &t_attr_new,
    .attr_get = &t_attr_get,
    .attr_set = &t_attr_set,
    .attr_free = &t_attr_free,
    .attr_copy = &t_attr_copy,
    .attr_change = &t_attr_change,
};

// ---- Primitive rows ----------------------------------------------------------------------

inline void t_prim_alloc(void** out) {
    *out = state().fail_prim_alloc ? nullptr : new test_prim{};
    if (*out != nullptr)
        ++state().parts_alive;
}
// The output is cleared first, so a forced failure leaves null. With null data both corners keep
// the values of test_prim{}; otherwise data must hold two points.
inline void t_prim_new(void** out, void*, std::uint16_t id, std::uint16_t flags, const void* data,
                       const void*) {
    *out = nullptr;
    if (state().fail_prim_new)
        return;
    auto* p = new test_prim{};
    p->id = id;
    p->flags = flags;
    if (data != nullptr) {
        p->a = static_cast<const kv_point*>(data)[0];
        p->b = static_cast<const kv_point*>(data)[1];
    }
    ++state().parts_alive;
    *out = p;
}
// Each output may be null and is then skipped; a buffer needs room for two points. Narrowing the
// id loses nothing, because t_prim_new and t_prim_set take it as 16 bits.
inline void t_prim_get(const void* p, std::uint16_t* first, std::uint16_t* second, void* buffer,
                       void*) {
    const auto* t = static_cast<const test_prim*>(p);
    if (first != nullptr)
        *first = static_cast<std::uint16_t>(t->id);
    if (second != nullptr)
        *second = t->flags;
    if (buffer != nullptr) {
        static_cast<kv_point*>(buffer)[0] = t->a;
        static_cast<kv_point*>(buffer)[1] = t->b;
    }
}
// Works in place and leaves the part pointer as it was. Null data keeps the old box while id and
// flags are still replaced; the contained list is not touched.
inline int t_prim_set(void** pp, std::uint16_t first, std::uint16_t second, const void* data,
                      const void*) {
    auto* t = static_cast<test_prim*>(*pp);
    t->id = first;
    t->flags = second;
    if (data != nullptr) {
        t->a = static_cast<const kv_point*>(data)[0];
        t->b = static_cast<const kv_point*>(data)[1];
    }
    return 0;
}
inline void t_prim_free(void* p) {
    --state().parts_alive;
    auto* t = static_cast<test_prim*>(p);
    // Deleting the struct would drop just the pointer, so the contained elements are released
    // first; their own parts then leave the count as well.
    elem_list_free(t->sublist);
    delete t;
}
inline int t_prim_copy(void* d, const void* s) {
    if (state().fail_prim_copy)
        return 0;
    auto* to = static_cast<test_prim*>(d);
    *to = *static_cast<const test_prim*>(s);
    // The assignment has put the source's list pointer into the copy. Without this replacement
    // both parts would own one list and free it twice.
    to->sublist = elem_list_copy(static_cast<const test_prim*>(s)->sublist, 1);
    return 1;
}
// The corners may come in any order: (2,1) and (0,0) give the rectangle 0,0 to 2,1. An answer of 0
// goes with the empty rectangle, and t_prim_contains relies on it.
inline int t_prim_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    const auto* t = static_cast<const test_prim*>(p);
    if ((t->flags & NO_BOUNDS) != 0) {
        *out = KV_RECT_EMPTY;
        return 0;
    }
    *out = {std::fmin(t->a.x, t->b.x), std::fmin(t->a.y, t->b.y), std::fmax(t->a.x, t->b.x),
            std::fmax(t->a.y, t->b.y)};
    return 1;
}
// Answers the first corner whatever point is asked for, which keeps expected values easy to write
// down.
inline kv_point t_prim_nearest(const void* p, const kv_point&) {
    return static_cast<const test_prim*>(p)->a;
}
// Measures to the first corner, not to the box: from (5,-1) to an element with corners (5,-3) and
// (6,4) the answer is 2.
inline double t_prim_distance(const void* p, const void*, kv_view*, const kv_point& q, int) {
    const auto* t = static_cast<const test_prim*>(p);
    return std::hypot(q.x - t->a.x, q.y - t->a.y);
}
// Selector 1 gives the diagonal and 2 the area: corners (5,-3) and (6,4) give 1 * 7 = 7. Selector
// 5 alone uses in_out, which must then point to a matrix; the others accept null there.
inline double t_prim_measure(const void* p, std::int16_t selector, void* in_out, kv_point*) {
    const auto* t = static_cast<const test_prim*>(p);
    switch (selector) {
    case 1:
        return std::hypot(t->b.x - t->a.x, t->b.y - t->a.y);
    case 2:
        return std::fabs((t->b.x - t->a.x) * (t->b.y - t->a.y));
    case 5: { // a mapping of its own: rotation by 90 degrees, then (+10, +20)
        *static_cast<kv_matrix*>(in_out) = {0.0, -1.0, 10.0, 1.0, 0.0, 20.0};
        // The result of selector 5 is the matrix, so the number returned carries nothing. That
        // mapping takes (1,0) to (10,21).
        return 0.0;
    }
    default:
        return 0.0;
    }
}
// Edges count as inside. A hit is answered with -2, yet the walker test expects 1 from
// elem_list_contains, so the walker cannot simply pass this value on.
inline int t_prim_contains(const void* p, const void* a, kv_view* v, const kv_point& q) {
    kv_rect r;
    if (t_prim_bounds(p, a, v, &r) == 0)
        return 0;
    return q.x >= r.xmin && q.x <= r.xmax && q.y >= r.ymin && q.y <= r.ymax ? -2 : 0;
}
// Moves the two corners of this part and leaves a contained list where it is; the same holds for
// t_prim_transform.
inline void t_prim_translate(void* p, double dx, double dy) {
    auto* t = static_cast<test_prim*>(p);
    t->a = {t->a.x + dx, t->a.y + dy};
    t->b = {t->b.x + dx, t->b.y + dy};
}
inline void t_prim_transform(void* p, const kv_matrix& m) {
    auto* t = static_cast<test_prim*>(p);
    t->a = geo_point_transformed(t->a, m);
    t->b = geo_point_transformed(t->b, m);
}
// Pushes addresses of the corners inside the part, so writing through them changes the box and
// they end with the part. list_push adds in front, so b comes before a.
inline kv_list t_prim_points(void* p, kv_list list) {
    auto* t = static_cast<test_prim*>(p);
    list = list_push(list, reinterpret_cast<std::uintptr_t>(&t->a));
    return list_push(list, reinterpret_cast<std::uintptr_t>(&t->b));
}
// Takes nothing but the id from the primitive part, and leaves null with an unchanged count when
// made to fail.
inline void t_drawable_new(void** out, const void* p) {
    *out = nullptr;
    if (state().fail_drawable_new)
        return;
    *out = new test_disp{static_cast<const test_prim*>(p)->id};
    ++state().parts_alive;
}
inline void t_drawable_free(void* d) {
    --state().parts_alive;
    delete static_cast<test_disp*>(d);
}
// The display part does not know its primitive part; the update copies the id over.
inline int t_drawable_update(void* d, const void* p, const void*, kv_view*) {
    const auto* t = static_cast<const test_prim*>(p);
    static_cast<test_disp*>(d)->id = t->id;
    // The id has been copied by now, so an undrawable element still has a current display part.
    return (t->flags & UNDRAWABLE) != 0 ? 0 : 1;
}
inline void t_drawable_style(void*, const void*, kv_view*) {}
// Uses neither the view nor the primitive part, which is why the tests can paint with a null view.
inline void t_draw(void* d, kv_view*) {
    state().painted.push_back(static_cast<test_disp*>(d)->id);
}

// Container: its display part also reaches the contained list, through the primitive part.
struct test_container_disp {
    // Must stay the first member: the container table keeps t_drawable_update, which writes the id
    // through a test_disp pointer.
    std::uint32_t id;
    // Not owned. Going through the primitive part finds the list it holds at painting time, even
    // one set after this display part was made.
    test_prim* prim;
};
inline void tc_drawable_new(void** out, const void* p) {
    *out = nullptr;
    if (state().fail_drawable_new)
        return;
    // The row receives a const pointer while the display part stores a mutable one, so const is
    // cast away; nothing is written here.
    auto* t = const_cast<test_prim*>(static_cast<const test_prim*>(p));
    *out = new test_container_disp{t->id, t};
    ++state().parts_alive;
}
// A void pointer carries no type, so the container needs its own row to delete the type that
// tc_drawable_new made.
inline void tc_drawable_free(void* d) {
    --state().parts_alive;
    delete static_cast<test_container_disp*>(d);
}
// Records the container before its contents: a container 6 holding 5 and 4 paints as 6, 5, 4.
inline void tc_draw(void* d, kv_view* view) {
    auto* c = static_cast<test_container_disp*>(d);
    state().painted.push_back(c->id);
    elem_list_draw_mode(c->prim->sublist, view, state().container_draw_mode);
}
// Takes ownership of the new list and frees the old one with its elements, so the list passed in
// must not be the one already held.
inline int tc_sublist_set(void* p, void*, kv_list list) {
    auto* t = static_cast<test_prim*>(p);
    elem_list_free(t->sublist);
    t->sublist = list;
    return 1;
}
// Lends the list without a copy: it still belongs to the part, and the caller must not free it.
inline kv_list tc_sublist_get(const void* p) {
    return static_cast<const test_prim*>(p)->sublist;
}
inline int tc_config(void*, void*) {
    return 1;
}

// Names no sublist rows. SublistAnswers expects -2 from elem_get_sublist for such a plain element.
inline constexpr kv_prim_entries test_prim_entries = {
    .prim_alloc = &t_prim_alloc,
    .prim_new = &t_prim_new,
    .prim_get = &t_prim_get,
    .prim_set = &t_prim_set,
    .prim_free = &t_prim_free,
    .prim_copy = &t_prim_copy,
    .prim_bounds = &t_prim_bounds,
    .prim_nearest_point = &t_prim_nearest,
    .prim_distance = &t_prim_distance,
    .prim_measure = &t_prim_measure,
    .prim_contains = &t_prim_contains,
    .prim_translate = &t_prim_translate,
    .prim_transform = &t_prim_transform,
    .prim_points = &t_prim_points,
    .prim_drawable_new = &t_drawable_new,
    .prim_drawable_free = &t_drawable_free,
    .prim_drawable_update = &t_drawable_update,
    .prim_drawable_style = &t_drawable_style,
    .prim_draw = &t_draw,
};

consteval kv_prim_entries container_entries() {
    kv_prim_entries e = test_prim_entries;
    e.prim_nearest_point = {}; // a shared default of KV_SYMBOL
    // These three rows change together, because creating, freeing and painting must agree on
    // test_container_disp as the type behind the void pointer.
    e.prim_drawable_new = &tc_drawable_new;
    e.prim_drawable_free = &tc_drawable_free;
    e.prim_draw = &tc_draw;
    e.prim_sublist_set = &tc_sublist_set;
    e.prim_sublist_get = &tc_sublist_get;
    e.prim_config = &tc_config;
    return e;
}

// KV_INFO owns only its primitive rows 11-16 and 30-35.
consteval kv_prim_entries info_entries() {
    // Names no display or geometry rows, so every other row keeps the default that kv_prim_entries
    // gives it.
    kv_prim_entries e;
    e.prim_alloc = &t_prim_alloc;
    e.prim_new = &t_prim_new;
    e.prim_get = &t_prim_get;
    e.prim_set = &t_prim_set;
    e.prim_free = &t_prim_free;
    e.prim_copy = &t_prim_copy;
    return e;
}

// The op tables store the address of a column, so the columns are namespace constants that outlive
// each table pointing to them.
inline constexpr kv_attr_column test_attr_column =
    attr_column_build(KV_CIRCLE, test_attr_entries, kv_fill::pending);
inline constexpr kv_prim_column test_prim_column =
    prim_column_build(KV_CIRCLE, test_prim_entries, kv_fill::pending);
inline constexpr kv_attr_column container_attr_column = attr_column_build(
    KV_SYMBOL,
    [] {
        // Starts from the plain rows, so a container's attribute part is the same test_attr and
        // its code can become the element's mask.
        kv_attr_entries e = test_attr_entries;
        e.attr_change = {}; // a shared default of KV_SYMBOL
        return e;
    }(),
    kv_fill::pending);
inline constexpr kv_prim_column container_prim_column =
    prim_column_build(KV_SYMBOL, container_entries(), kv_fill::pending);
// There is no attribute column to match: make_test_tables leaves the built-in one for KV_INFO in
// place.
inline constexpr kv_prim_column info_prim_column =
    prim_column_build(KV_INFO, info_entries(), kv_fill::pending);

// ---- Dynamics kinds ----------------------------------------------------------------------

inline void k_alloc(void** slot) {
    *slot = state().fail_dyna_alloc ? nullptr : new test_record{};
    if (*slot != nullptr)
        ++state().parts_alive;
}
// Uses the first point alone and cuts y to an int: (2.5, 1) gives value 2.5 and answer 1. A count
// below 1 or null parameters leave the slot null.
inline void k_new(void** slot, std::int32_t count, const kv_point* parameters) {
    *slot = nullptr;
    if (state().fail_dyna_new || count < 1 || parameters == nullptr)
        return;
    *slot = new test_record{parameters[0].x, static_cast<int>(parameters[0].y), 0};
    ++state().parts_alive;
}
// The count is written before the capacity check, so a caller with too little room still learns
// that one point is needed.
inline int k_get(const void* r, std::int32_t capacity, std::int32_t* count, kv_point* parameters) {
    const auto* t = static_cast<const test_record*>(r);
    *count = 1;
    if (capacity < 1)
        return 0;
    parameters[0] = {t->value, static_cast<double>(t->answer)};
    return 1;
}
inline void k_get_value(const void* r, double* value) {
    *value = static_cast<const test_record*>(r)->value;
}
// Takes the address of the slot so that it can clear it; the owner is not left with a pointer to a
// freed record.
inline void k_free(void** slot) {
    --state().parts_alive;
    delete static_cast<test_record*>(*slot);
    *slot = nullptr;
}
inline int k_copy(void* d, const void* s) {
    if (state().fail_dyna_copy)
        return 0;
    *static_cast<test_record*>(d) = *static_cast<const test_record*>(s);
    return 1;
}
inline void k_translate(void* r, double, double) {
    ++static_cast<test_record*>(r)->translated;
}
inline void k_transform(void* r, const kv_matrix&) {
    ++static_cast<test_record*>(r)->translated;
}
// Stores the first value and returns the answer given at creation, so a test picks the outcome
// through y of its parameter point.
inline int k_apply(void* r, const double* value, std::int32_t, kv_element*, std::int32_t) {
    auto* t = static_cast<test_record*>(r);
    t->value = *value;
    return t->answer;
}
inline int k_read_bin(void* r, platform::BinaryFile& f) {
    auto* t = static_cast<test_record*>(r);
    std::int32_t answer = 0;
    // Reads in the order k_write_bin writes and stops at the first failure. The comma expression
    // stores the answer and yields true, so a stored answer of 0 does not look like a failed read.
    return !state().fail_dyna_read && f.read_f64(t->value) && f.read_i32(answer) &&
           (t->answer = answer, true);
}
inline int k_write_bin(const void* r, platform::BinaryFile& f) {
    const auto* t = static_cast<const test_record*>(r);
    return f.write_f64(t->value) && f.write_i32(t->answer);
}
inline int k_read_asc(void* r, platform::TextFile& f) {
    auto* t = static_cast<test_record*>(r);
    // Both fields have to convert; a line with just the value gives 1 and counts as a failure.
    return !state().fail_dyna_read && f.scanf("%lf %d", &t->value, &t->answer) == 2;
}
inline int k_write_asc(const void* r, platform::TextFile& f) {
    const auto* t = static_cast<const test_record*>(r);
    // %g keeps six significant digits, so 0.1234567 is written as 0.123457; values compared after
    // a text round trip must fit that.
    return f.printf("      %g %d\n", t->value, t->answer) > 0;
}

inline constexpr kv_dyna_entries kind_entries = {
    .dynop_alloc = &k_alloc,
    .dynop_new = &k_new,
    .dynop_get = &k_get,
    .dynop_get_value = &k_get_value,
    .dynop_free = &k_free,
    .dynop_copy = &k_copy,
    .dynop_translate = &k_translate,
    .dynop_transform = &k_transform,
    .dynop_apply = &k_apply,
    .dynop_read_bin = &k_read_bin,
    .dynop_write_bin = &k_write_bin,
    .dynop_read_asc = &k_read_asc,
    .dynop_write_asc = &k_write_asc,
};

// Clears the two geometry rows, leaving them to whatever dyna_column_build does with an empty row.
consteval kv_dyna_entries pointless_kind_entries() {
    kv_dyna_entries e = kind_entries;
    e.dynop_translate = {};
    e.dynop_transform = {};
    return e;
}

// Built once under KV_DYNA_MOVE, then also installed for KV_DYNA_MOVE_XY and KV_DYNA_FILL, since
// the rows do not depend on the kind.
inline constexpr kv_dyna_column kind_column = dyna_column_build(KV_DYNA_MOVE, kind_entries);
inline constexpr kv_dyna_column pointless_kind_column =
    dyna_column_build(KV_DYNA_BLINK, pointless_kind_entries());

// The built-in tables with the test columns and kinds in place.
inline kv_op_tables make_test_tables() {
    // Works on a copy, so the built-in tables stay as they are and entries not replaced below keep
    // their built-in columns.
    kv_op_tables t = kv_builtin_op_tables;
    t.attr[KV_CIRCLE] = &test_attr_column;
    t.prim[KV_CIRCLE] = &test_prim_column;
    t.attr[KV_SYMBOL] = &container_attr_column;
    t.prim[KV_SYMBOL] = &container_prim_column;
    t.prim[KV_INFO] = &info_prim_column;
    for (int k : {KV_DYNA_MOVE, KV_DYNA_MOVE_XY, KV_DYNA_FILL})
        t.dyna[k] = &kind_column;
    for (int k : {KV_DYNA_BLINK, KV_DYNA_TEXT})
        t.dyna[k] = &pointless_kind_column;
    return t;
}

// A list of the elements in the given order.
inline kv_list list_of(std::initializer_list<kv_element*> elements) {
    kv_list list = nullptr;
    kv_list_node* last = nullptr;
    for (kv_element* e : elements) {
        // The first insertion has no predecessor and its node becomes the head; later ones follow
        // the last node, which keeps the order given. No elements give a null list.
        last = list_insert_after(last, reinterpret_cast<std::uintptr_t>(e));
        if (list == nullptr)
            list = last;
    }
    return list;
}

// Installs the test tables and a clean engine for one test; checks that no part outlives it.
class TestTypes : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        // Clears fail flags, painted ids and the parts count of the previous test before any row
        // can run.
        state() = test_state{};
        tables_ = make_test_tables();
        before_ = op_tables_replace_for_test(&tables_);
    }
    // Elements must be freed inside the test, while the test tables are still installed; here the
    // earlier tables return and the count is checked.
    void TearDown() override {
        op_tables_replace_for_test(before_);
        EXPECT_EQ(state().parts_alive, 0) << "parts left behind";
        engine_globals_reset();
    }

    // A valid test element (plain at KV_CIRCLE unless another type is given).
    static kv_element* make(std::uint16_t id, kv_point a = {0, 0}, kv_point b = {1, 1},
                            std::uint16_t flags = 0, int type = KV_CIRCLE) {
        const kv_point pts[2] = {a, b};
        kv_element* e = nullptr;
        // The id goes in twice, as the element's id and as the first parameter of the primitive,
        // so painted ids match element ids. A failure is recorded and null returned.
        EXPECT_EQ(elem_new(&e, type, 0, 0, id, id, flags, pts, nullptr, nullptr), 1);
        return e;
    }
    static kv_list list_of(std::initializer_list<kv_element*> elements) {
        return elem_test::list_of(elements);
    }
    // A container at KV_SYMBOL holding the elements.
    static kv_element* container(std::uint16_t id, std::initializer_list<kv_element*> elements) {
        kv_element* c = make(id, {0, 0}, {1, 1}, 0, KV_SYMBOL);
        // The list passes to the container, so freeing the container frees the elements. Its own
        // box stays (0,0) to (1,1) whatever they cover.
        elem_set_sublist(c, list_of(elements));
        return c;
    }
    // Answers -1 when error_get reports nothing, and then leaves where untouched.
    static int last_error(std::string* context = nullptr, int* where = nullptr) {
        int code = -1;
        int w = -1;
        if (error_get(code, w, nullptr, context) != 0)
            return -1;
        if (where != nullptr)
            *where = w;
        return code;
    }

private:
    // Installed by address, so it must stay in place until TearDown puts before_ back.
    kv_op_tables tables_{};
    const kv_op_tables* before_ = nullptr;
};

} // namespace elem_test
