// Life cycle of element records through test columns, and the flags in files.
#include "engine/core/element.h"

#include "elem_test_types.h"
#include "engine/core/asso.h"
#include "engine/core/attribs.h"
#include "engine/core/elem_names.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_asso.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace kelvo;
using namespace elem_test;

// A lone 0x8000, 0x2000 or 0x1000 gains the bit four places below it on reading, as 0x8001 becomes
// 0x8801, while 0x4000 gains none. In the two cases with several of them set, 0x8000 alone
// survives.
TEST(ElementFlags, ReadNormalisationAndWriteMask) {
    struct Case {
        std::uint16_t stored, read;
    };
    const Case cases[] = {
        {0xBFFF, 0x8801}, // a frozen layer of another writer: no dynamics record follows
        {0xFFFF, 0x8801}, {0x8001, 0x8801}, {0x2001, 0x2201},
        {0x1001, 0x1101}, {0x4001, 0x4001}, {0x0001, 0x0001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(elem_flags_from_file(c.stored), c.read) << std::hex << c.stored;
    // Writing drops bits 8 to 11, so 0xCFFF becomes 0xC0FF. That also takes away what reading
    // added, and 0x8001 survives the round trip.
    EXPECT_EQ(elem_flags_for_file(0xCFFF), 0xC0FF);
    EXPECT_EQ(elem_flags_for_file(elem_flags_from_file(0x8001)), 0x8001);
}

using ElementLife = TestTypes;

TEST_F(ElementLife, NewFillsTheRecord) {
    const kv_point pts[2] = {{1, 2}, {3, 4}};
    kv_element* e = nullptr;
    // The element id 99 and the primitive's first parameter 5 differ on purpose, so mixing them up
    // would show.
    ASSERT_EQ(elem_new(&e, KV_CIRCLE, 7, 8, 99, 5, 0, pts, nullptr, nullptr), 1);
    EXPECT_EQ(e->type, KV_CIRCLE);
    EXPECT_EQ(e->flags, KV_FLAG_VALID);
    EXPECT_EQ(e->layer, 7);
    EXPECT_EQ(e->group, 8);
    EXPECT_EQ(e->id, 99u);
    EXPECT_EQ(e->mask, 0u); // not a symbol or picture
    EXPECT_EQ(elem_name(e), nullptr);
    EXPECT_EQ(e->extra, nullptr);
    EXPECT_NE(e->disp, nullptr);
    elem_free(e);
    // A symbol takes its mask from the first field of its attribute part.
    ASSERT_EQ(elem_new(&e, KV_SYMBOL, 0, 0, 0, 1, 0, pts, nullptr, nullptr), 1);
    EXPECT_EQ(e->mask, 0x5A5A0007u);
    elem_free(e);
}

TEST_F(ElementLife, NewReportsEachFailingStepAndLeaksNothing) {
    struct Case {
        // A pointer to member names the flag, so one loop can set and clear a different flag for
        // each case.
        bool test_state::*fail;
        const char* context;
    };
    const Case cases[] = {
        {&test_state::fail_attr_new, "new attribute"},
        {&test_state::fail_prim_new, "new primitive"},
        {&test_state::fail_drawable_new, "new drawable"},
    };
    for (const Case& c : cases) {
        state().*c.fail = true;
        // Starts as a non-null dummy, so the null found afterwards must have been written by
        // elem_new.
        kv_element* e = reinterpret_cast<kv_element*>(1);
        EXPECT_EQ(elem_new(&e, KV_CIRCLE, 0, 0, 0, 1, 0, nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(e, nullptr);
        std::string context;
        int where = -1;
        EXPECT_EQ(last_error(&context, &where), KV_ERR_CREATE_ELEMENT);
        EXPECT_EQ(context, c.context);
        EXPECT_EQ(where, KV_CIRCLE);
        // When the display part fails, attribute and primitive parts already exist; a count of 0
        // shows that both were given back.
        EXPECT_EQ(state().parts_alive, 0) << c.context;
        state().*c.fail = false;
    }
    // A type whose column is pending cannot have elements.
    kv_op_tables tables = kv_builtin_op_tables;
    tables.attr[KV_GRAF] = &kv_refusing_attr_column;
    tables.prim[KV_GRAF] = &kv_refusing_prim_column;
    const kv_op_tables* before = op_tables_replace_for_test(&tables);
    kv_element* e = nullptr;
    const kv_attribs attribs{};
    EXPECT_EQ(elem_new(&e, KV_GRAF, 0, 0, 0, 2, 0, nullptr, nullptr, &attribs), 0);
    // Puts the fixture's own tables back, so that TearDown then restores the ones from before the
    // test.
    op_tables_replace_for_test(before);
    std::string context;
    EXPECT_EQ(last_error(&context), KV_ERR_CREATE_ELEMENT);
    EXPECT_EQ(context, "new attribute");
}

TEST_F(ElementLife, AllocReportsItsFailures) {
    kv_element* e = elem_alloc(KV_CIRCLE);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->disp, nullptr); // readers make it after the geometry
    EXPECT_EQ(e->flags, 0);
    // An element from elem_alloc has no display part yet, and freeing it has to cope with that.
    elem_free(e);
    std::string context;
    state().fail_prim_alloc = true;
    EXPECT_EQ(elem_alloc(KV_CIRCLE), nullptr);
    EXPECT_EQ(last_error(&context), KV_ERR_CREATE_ELEMENT);
    EXPECT_EQ(context, "primitive");
    // A fresh state clears the flag and restarts the parts count as well.
    state() = test_state{};
    state().fail_attr_alloc = true;
    EXPECT_EQ(elem_alloc(KV_CIRCLE), nullptr);
    EXPECT_EQ(last_error(&context), KV_ERR_CREATE_ELEMENT);
    EXPECT_EQ(context, "attribute");
}

// The attribute and display pointers of an info element hold a marker number, not an address, so
// nothing may read through them or free them. Its primitive part is real and counted.
TEST_F(ElementLife, InfoMarkersNeverReachTheHeap) {
    kv_element* e = nullptr;
    const char bytes[] = "abc";
    ASSERT_EQ(elem_new(&e, KV_INFO, 0, 0, 0, 0, 3, nullptr, bytes, nullptr), 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->attr), KV_PART_MARKER);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(e->disp), KV_PART_MARKER);
    // The copy has to carry the markers over as they are instead of copying a part behind them.
    kv_element* c = elem_copy(e, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(c->attr), KV_PART_MARKER);
    // Every dispatcher on the markers reaches only no-op entries.
    elem_draw(e, nullptr);
    elem_style(e, nullptr);
    elem_update(e, nullptr);
    EXPECT_EQ(elem_flags_for_file(e->flags) & KV_FLAG_NOT_COMPUTABLE, 0); // -2 counts as drawn
    elem_attr_change(e, 1, 5);
    elem_free(c);
    elem_free(e);
}

TEST_F(ElementLife, CopyIsIndependentAndComplete) {
    kv_element* e = make(4, {1, 1}, {2, 2});
    ASSERT_EQ(elem_set_name(e, "Achse", 5, 1), 1);
    e->layer = 3;
    e->mask = 0x10;
    ASSERT_EQ(asso_set(&elem_extra(e)->asso, 1, "kept", 0, 4, 0, &e->asso_count), 1);
    ASSERT_EQ(asso_set(&elem_extra(e)->asso, 2, "stay", KV_ASSO_NOT_COPIED, 4, 0, &e->asso_count),
              1);
    ASSERT_EQ(asso_set(&elem_extra(e)->asso, 3, "tmp", KV_ASSO_TRANSIENT, 3, 0, &e->asso_count), 1);
    // Of three associations the transient one is not counted, which leaves 2.
    EXPECT_EQ(e->asso_count, 2);
    const kv_point parameter{2.5, 1};
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &parameter), 1);

    kv_element* c = elem_copy(e, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->flags, e->flags);
    EXPECT_EQ(c->layer, 3);
    EXPECT_EQ(c->mask, 0x10u);
    // A separate buffer is needed, because source and copy each free their name.
    ASSERT_NE(elem_name(c), elem_name(e));
    EXPECT_STREQ(elem_name(c), "Achse");
    EXPECT_EQ(c->name_length, 5);
    EXPECT_EQ(asso_get(elem_asso_list(c), 1, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(asso_get(elem_asso_list(c), 2, nullptr, nullptr, nullptr), 0); // not copied
    EXPECT_EQ(asso_get(elem_asso_list(c), 3, nullptr, nullptr, nullptr), 1); // transient: copied,
    EXPECT_EQ(c->asso_count, 1);                                             // but not counted
    ASSERT_NE(elem_dyna_of(c), nullptr);
    EXPECT_NE(elem_dyna_of(c), elem_dyna_of(e));
    // The record must be the copy's own; a shared one would be freed twice, by k_free for each
    // element.
    EXPECT_NE(elem_dyna_of(c)->slots[KV_DYNA_MOVE], elem_dyna_of(e)->slots[KV_DYNA_MOVE]);
    double value[2] = {0, 0};
    EXPECT_EQ(elem_dyna_get_value(c, value), 1);
    EXPECT_EQ(value[0], 2.5);
    elem_translate(c, {1, 0});
    EXPECT_EQ(static_cast<test_prim*>(e->prim)->a.x, 1.0); // the source did not move
    // The source goes first, so a copy that still pointed into it would fail when freed after it.
    elem_free(e);
    elem_free(c);
}

// A name set later, associations and dynamics live in the extra part, made with the first of
// them and freed with the last, so an element with none of them holds no such block.
TEST_F(ElementLife, ExtraPartComesAndGoesWithWhatItHolds) {
    kv_element* e = make(1);
    EXPECT_EQ(e->extra, nullptr);
    ASSERT_EQ(elem_set_name(e, "ab", 2, 1), 1);
    ASSERT_NE(e->extra, nullptr);
    ASSERT_EQ(elem_asso_set(e, 7, 0, "x", 1, 0), 1);
    const kv_point parameter{1, 1};
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &parameter), 1);
    // A null name removes the name, while the association and the dynamics keep the extra part
    // alive.
    ASSERT_EQ(elem_set_name(e, nullptr, 0, 1), 1);
    EXPECT_EQ(elem_name(e), nullptr);
    ASSERT_EQ(elem_asso_set(e, 7, 0, nullptr, 0, 1), 1);
    EXPECT_EQ(elem_asso_list(e), nullptr);
    ASSERT_NE(e->extra, nullptr) << "the dynamics remain";
    elem_dyna_delete(e);
    // The dynamics were the last thing held, so the block goes with them and the flag is cleared
    // too.
    EXPECT_EQ(e->extra, nullptr);
    EXPECT_EQ(e->flags & KV_FLAG_HAS_DYNA, 0);
    ASSERT_EQ(elem_asso_set(e, 7, 0, "y", 1, 0), 1);
    kv_element* c = elem_copy(e, 1);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->extra, nullptr);
    EXPECT_EQ(asso_get(elem_asso_list(c), 7, nullptr, nullptr, nullptr), 1);
    // Taking the association from the source leaves the copy's extra part alone, because the copy
    // made its own.
    ASSERT_EQ(elem_asso_set(e, 7, 0, nullptr, 0, 1), 1);
    EXPECT_EQ(e->extra, nullptr);
    elem_free(e);
    elem_free(c);
}

TEST_F(ElementLife, CopyWithoutNameAndOfInvalidElements) {
    kv_element* e = make(1);
    ASSERT_EQ(elem_set_name(e, "ab", 2, 1), 1);
    // With 0 as the second argument the name is left out and the length is 0 to match.
    kv_element* c = elem_copy(e, 0);
    EXPECT_EQ(elem_name(c), nullptr);
    EXPECT_EQ(c->name_length, 0);
    elem_free(c);
    // A stray name pointer with length 0: the copy has no name and length 0.
    e->name_length = 0;
    c = elem_copy(e, 1);
    EXPECT_EQ(elem_name(c), nullptr);
    EXPECT_EQ(c->name_length, 0);
    elem_free(c);
    // Puts back the length that belongs to the stored name before the element is used further.
    e->name_length = 2;
    elem_delete(e);
    // An invalid source is a normal case and not an error: the answer is null and nothing is
    // reported.
    EXPECT_EQ(elem_copy(e, 1), nullptr);
    EXPECT_EQ(last_error(), -1); // not reported
    EXPECT_EQ(elem_copy(nullptr, 1), nullptr);
    elem_free(e);
}

TEST_F(ElementLife, CopyFailuresFreeThePartialCopy) {
    const kv_point parameter{1, 0};
    kv_element* e = make(1);
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_FILL, 1, &parameter), 1);
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &parameter), 1);
    // Each flag breaks the copy at another step. The source must come through every round intact,
    // and parts left from a partial copy would show in the count at TearDown.
    for (bool test_state::*fail :
         {&test_state::fail_attr_copy, &test_state::fail_prim_copy, &test_state::fail_drawable_new,
          &test_state::fail_dyna_alloc, &test_state::fail_dyna_copy}) {
        state().*fail = true;
        EXPECT_EQ(elem_copy(e, 1), nullptr);
        std::string context;
        EXPECT_EQ(last_error(&context), KV_ERR_CREATE_ELEMENT);
        EXPECT_EQ(context, "copy element");
        state().*fail = false;
    }
    state().fail_prim_alloc = true;
    EXPECT_EQ(elem_copy(e, 1), nullptr);
    // Failing to get the new element's parts is reported as a memory error, unlike the failures
    // while filling them above.
    EXPECT_EQ(last_error(), KV_ERR_MEMORY);
    state().fail_prim_alloc = false;
    elem_free(e);
}

TEST_F(ElementLife, ListCopyLeavesOutInvalidOnesAndFailsWhole) {
    kv_element* a = make(1);
    kv_element* b = make(2);
    kv_element* c = make(3);
    // The deleted element stays in the source list, so freeing that list at the end still covers
    // it.
    elem_delete(b);
    kv_list list = list_of({a, b, c});
    kv_list copy = elem_list_copy(list, 1);
    ASSERT_EQ(list_length(copy), 2u);
    EXPECT_EQ(reinterpret_cast<kv_element*>(list_value(copy))->id, 1u);
    EXPECT_EQ(reinterpret_cast<kv_element*>(list_value(list_next(copy)))->id, 3u);
    elem_list_free(copy);
    state().fail_prim_copy = true;
    // One element that cannot be copied makes the whole result null; a shortened list is not
    // returned.
    EXPECT_EQ(elem_list_copy(list, 1), nullptr);
    state().fail_prim_copy = false;
    // The first copy is already in the new list when this fails, so it has to be freed again or
    // the parts count would not return to 0.
    list_test_fail_next_alloc(1); // the second node cannot be had
    EXPECT_EQ(elem_list_copy(list, 1), nullptr);
    elem_list_free(list);
}

} // namespace
