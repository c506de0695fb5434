// The built-in operation tables: complete, with the shared defaults where the defaults table
// puts them and the pending failure forms everywhere a type's own entry is still to come.
#include "engine/core/elem_ops.h"

#include "engine/core/fillattr.h"
#include "engine/core/lineattr.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using namespace kelvo;

// Looks the row up in the type's attribute and primitive columns together, so one row number
// covers both. The result has the common type kv_any_fn so that cells with different signatures
// can be compared; calling through it without casting back would be undefined.
kv_any_fn cell(int type, kv_op_row row) {
    return op_cell(*kv_builtin_op_tables.attr[type], *kv_builtin_op_tables.prim[type], row);
}

// The loops run up to the count constants, so an added type, row or kind is checked without any
// change here.
TEST(ElemOpsTables, EveryCellOfEveryTypeAndKindIsSet) {
    for (int type = 0; type < KV_NTYPES; ++type) {
        for (int row = 0; row < KV_NROWS; ++row)
            EXPECT_NE(cell(type, kv_op_row(row)), nullptr) << "type " << type << " row " << row;
    }
    for (int kind = 0; kind < KV_DYNA_NKINDS; ++kind) {
        for (int row = 0; row < KV_NDYNA_ROWS; ++row)
            EXPECT_NE(dyna_cell(*kv_builtin_op_tables.dyna[kind], kv_dyna_row(row)), nullptr)
                << "kind " << kind << " row " << row;
    }
}

// The defaults table, written out entry by entry: the rows and the types each entry serves.
struct default_use {
    // One entry stands for a block of cells: every row in rows combined with every type the entry
    // serves. The noop entry for KV_ROW_ATTR_CHANGE, for example, covers 1 row and 6 types, so 6
    // cells.
    kv_default entry;
    std::vector<kv_op_row> rows;
    std::vector<int> types; // the types that use it
    bool all_but = false;   // true: every type except the listed ones
};

// Turns the list into the real set of types. With all_but and {KV_CSPLINE} the result is every
// number from 0 to KV_NTYPES - 1 except KV_CSPLINE.
std::set<int> types_of(const default_use& use) {
    std::set<int> listed(use.types.begin(), use.types.end());
    if (!use.all_but)
        return listed;
    std::set<int> rest;
    for (int t = 0; t < KV_NTYPES; ++t)
        if (listed.count(t) == 0)
            rest.insert(t);
    return rest;
}

// A default may appear in several entries, as noop and false_ do, because its rows do not all
// serve the same types. When a type gets its own function for one of these rows, its entry has to
// change here too, or the next test fails.
const std::vector<default_use>& defaults_table() {
    static const std::vector<default_use> table = {
        {kv_default::marker,
         {KV_ROW_ATTR_ALLOC, KV_ROW_ATTR_NEW, KV_ROW_PRIM_DRAWABLE_NEW},
         {KV_INFO}},
        {kv_default::noop,
         {KV_ROW_ATTR_GET, KV_ROW_ATTR_SET, KV_ROW_ATTR_FREE, KV_ROW_PRIM_TRANSLATE,
          KV_ROW_PRIM_TRANSFORM, KV_ROW_PRIM_DRAWABLE_FREE, KV_ROW_PRIM_DRAWABLE_STYLE,
          KV_ROW_PRIM_DRAW},
         {KV_INFO}},
        {kv_default::noop,
         {KV_ROW_ATTR_CHANGE},
         {KV_PICTURE, KV_GRAF, KV_CURVES, KV_SYMBOL, KV_DIAGRAM, KV_INFO}},
        {kv_default::true_,
         {KV_ROW_ATTR_COPY, KV_ROW_ATTR_READ_BIN, KV_ROW_ATTR_WRITE_BIN, KV_ROW_ATTR_READ_ASC,
          KV_ROW_ATTR_WRITE_ASC},
         {KV_INFO}},
        {kv_default::true_, {KV_ROW_PRIM_CONFIG}, {KV_PICTURE, KV_GRAF, KV_SYMBOL}, true},
        {kv_default::false_,
         {KV_ROW_PRIM_CONTAINS},
         {KV_GRID, KV_POINT, KV_LINE, KV_POLYLINE, KV_ARC, KV_SCALE, KV_SUPERLINE, KV_INFO}},
        {kv_default::false_,
         {KV_ROW_PRIM_POINTS_SET_EX, KV_ROW_PRIM_POINTS_MOVED},
         {KV_CSPLINE},
         true},
        {kv_default::false_,
         {KV_ROW_PRIM_SUBLIST_SET, KV_ROW_PRIM_SUBLIST_GET},
         {KV_PICTURE, KV_GRAF, KV_SYMBOL, KV_DIAGRAM},
         true},
        {kv_default::false_, {KV_ROW_PRIM_DRAW_APPEND}, {KV_DIAGRAM, KV_SUPERLINE}, true},
        {kv_default::no_bounds, {KV_ROW_PRIM_BOUNDS}, {KV_INFO}},
        {kv_default::no_point, {KV_ROW_PRIM_NEAREST_POINT}, {KV_PICTURE, KV_SYMBOL, KV_INFO}},
        {kv_default::far, {KV_ROW_PRIM_DISTANCE}, {KV_INFO}},
        {kv_default::zero_measure, {KV_ROW_PRIM_MEASURE}, {KV_GRID, KV_POINT, KV_TEXT, KV_INFO}},
        {kv_default::pass_list, {KV_ROW_PRIM_POINTS}, {KV_CURVES, KV_DIAGRAM, KV_INFO}},
        {kv_default::update_ok, {KV_ROW_PRIM_DRAWABLE_UPDATE}, {KV_INFO}},
    };
    return table;
}

// Compares the written table and the built one in both directions, so a default missing from
// either side shows up.
TEST(ElemOpsTables, SharedDefaultsStandWhereTheDefaultsTablePutsThem) {
    // Collects every (type, row) pair the table claims. What is not in it by the end must not be a
    // shared default.
    std::set<std::pair<int, int>> defaulted;
    for (const default_use& use : defaults_table()) {
        for (kv_op_row row : use.rows) {
            // The default is fetched for the row because one default serves rows with different
            // signatures: noop stands for both attr_free and prim_translate, which takes two extra
            // numbers.
            const kv_any_fn entry = op_default_cell(use.entry, row);
            ASSERT_NE(entry, nullptr) << "row " << row;
            for (int type : types_of(use)) {
                EXPECT_EQ(cell(type, row), entry) << "type " << type << " row " << row;
                defaulted.insert({type, row});
                // The builder owns these cells: they are the same in any column of the type.
                EXPECT_EQ(op_shared_default(type, row), use.entry);
            }
        }
    }
    // Every other cell is the type's own (or, while pending, its failure form).
    for (int type = 0; type < KV_NTYPES; ++type) {
        for (int row = 0; row < KV_NROWS; ++row) {
            if (defaulted.count({type, row}) == 0) {
                // Catches a default that the builder hands out but the table above does not list.
                EXPECT_EQ(op_shared_default(type, kv_op_row(row)), kv_default::none)
                    << "type " << type << " row " << row;
            }
        }
    }
}

TEST(ElemOpsTables, SharedAttributeKindsAndTheScaleColourChange) {
    // These types share the line attributes. Three cells are compared for each type as a sample,
    // not the whole column.
    for (int type : {KV_GRID, KV_LINE, KV_POLYLINE, KV_ARC}) {
        const kv_attr_column& c = *kv_builtin_op_tables.attr[type];
        EXPECT_EQ(c.attr_alloc, &lineattr_alloc);
        EXPECT_EQ(c.attr_read_asc, &lineattr_read_asc);
        EXPECT_EQ(c.attr_change, &lineattr_change);
    }
    for (int type : {KV_CIRCLE, KV_RECTANGLE, KV_POLYGON, KV_ARC_PIE, KV_ARC_SECTOR, KV_PIXIMAGE,
                     KV_CSPLINE}) {
        const kv_attr_column& c = *kv_builtin_op_tables.attr[type];
        EXPECT_EQ(c.attr_new, &fillattr_new);
        EXPECT_EQ(c.attr_write_bin, &fillattr_write_bin);
        EXPECT_EQ(c.attr_change, &fillattr_change);
    }
    // KV_SCALE is in neither group above, so only its change function is pinned to the line
    // version; nothing is said here about its other attribute cells.
    EXPECT_EQ(kv_builtin_op_tables.attr[KV_SCALE]->attr_change, &lineattr_change);
}

TEST(ElemOpsTables, PendingCellsRefuseToCreateAndAnswerNothing) {
    // Every type has its module now: the refusing column is the pending form of every cell.
    const kv_prim_column& pending = kv_refusing_prim_column;
    // Set to a value other than null so that the null afterwards proves the call wrote it. The
    // address is never dereferenced.
    void* out = reinterpret_cast<void*>(1);
    pending.prim_alloc(&out);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<void*>(1);
    pending.prim_new(&out, nullptr, 2, 0, nullptr, nullptr);
    EXPECT_EQ(out, nullptr);
    kv_rect r{};
    EXPECT_EQ(pending.prim_bounds(nullptr, nullptr, nullptr, &r), 0);
    // The rectangle is filled in even though the answer is 0, so a caller that ignores the answer
    // still gets an empty rectangle.
    EXPECT_EQ(r.xmin, KV_RECT_EMPTY_VALUE);
    const kv_point p = pending.prim_nearest_point(nullptr, {1, 2});
    EXPECT_EQ(p.x, KV_FAR);
    EXPECT_EQ(pending.prim_distance(nullptr, nullptr, nullptr, {1, 2}, 0), KV_FAR);
    EXPECT_EQ(pending.prim_measure(nullptr, 1, nullptr, nullptr), 0.0);
    kv_list_node node{};
    // The list passed in comes back as it is, so points gathered earlier are not lost when a type
    // has none to add.
    EXPECT_EQ(pending.prim_points(nullptr, &node), &node);
    // The refusing column answers 0, while the finished KV_INFO column answers -2 for the same
    // call further down. The two must stay distinct.
    EXPECT_EQ(pending.prim_drawable_update(nullptr, nullptr, nullptr, nullptr), 0);
    // KV_INFO's attribute column is complete already: the marker, never the heap.
    const kv_attr_column& info = *kv_builtin_op_tables.attr[KV_INFO];
    // The marker is a number stored in a pointer, not an allocation. Freeing it goes through the
    // noop default, so handing it back is harmless, but it must not be deleted or dereferenced.
    info.attr_alloc(&out);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(out), KV_PART_MARKER);
    info.attr_free(out);
    EXPECT_EQ(kv_builtin_op_tables.prim[KV_INFO]->prim_drawable_update(nullptr, nullptr, nullptr,
                                                                       nullptr),
              -2);
}

// For these types the compact and binary rows must be the very same functions, so a change to the
// binary form changes the compact one as well.
TEST(ElemOpsTables, CompactRowsAreTheBinaryOnesWhereTheTypeSaysSo) {
    for (int type : {KV_DIAGRAM, KV_SUPERLINE, KV_INFO, KV_PIXIMAGE}) {
        EXPECT_EQ(cell(type, KV_ROW_PRIM_READ_CMP), cell(type, KV_ROW_PRIM_READ_BIN));
        EXPECT_EQ(cell(type, KV_ROW_PRIM_WRITE_CMP), cell(type, KV_ROW_PRIM_WRITE_BIN));
    }
}

TEST(ElemOpsTables, KindTableNoOpsAndTheSharedPathColumn) {
    for (int kind = 0; kind < KV_DYNA_NKINDS; ++kind) {
        const kv_dyna_column& c = *kv_builtin_op_tables.dyna[kind];
        // Kinds 3 to 7 use the functions that do nothing. Comparing two booleans checks both
        // sides: kinds 0 to 2 and those from 8 on must not use them.
        const bool no_points = kind >= 3 && kind <= 7;
        EXPECT_EQ(c.dynop_translate == &dyna_nop_translate, no_points) << kind;
        EXPECT_EQ(c.dynop_transform == &dyna_nop_transform, no_points) << kind;
    }
    const kv_dyna_column& path = *kv_builtin_op_tables.dyna[KV_DYNA_PATH];
    const kv_dyna_column& turn = *kv_builtin_op_tables.dyna[KV_DYNA_PATH_TURN];
    for (int row = 0; row < KV_NDYNA_ROWS; ++row) {
        // Only the apply row may differ between the two path kinds. The loop leaves it out and
        // does not require a difference.
        if (row != KV_DYNA_ROW_APPLY) {
            EXPECT_EQ(dyna_cell(path, kv_dyna_row(row)), dyna_cell(turn, kv_dyna_row(row)));
        }
    }
}

// A type's own entry replaces a pending cell; the default cells stay what they were.
void own_translate(void*, double, double) {}
// Built at compile time with a single entry of its own; the builder fills the rest. The function
// does nothing because only its address is compared. The column has static storage, so a table can
// point to it for as long as needed.
constexpr kv_prim_column line_with_translate =
    prim_column_build(KV_LINE, {.prim_translate = &own_translate}, kv_fill::pending);

TEST(ElemOpsTables, BuilderTakesTheTypesEntriesAndKeepsTheDefaults) {
    EXPECT_EQ(line_with_translate.prim_translate, &own_translate);
    EXPECT_EQ(reinterpret_cast<kv_any_fn>(line_with_translate.prim_contains),
              op_default_cell(kv_default::false_, KV_ROW_PRIM_CONTAINS));
    EXPECT_EQ(reinterpret_cast<kv_any_fn>(line_with_translate.prim_config),
              op_default_cell(kv_default::true_, KV_ROW_PRIM_CONFIG));
}

TEST(ElemOpsTables, TestTablesReplaceTheBuiltInOnesUntilRestored) {
    // Copies the pointers to the columns, not the columns. Replacing the KV_LINE entry therefore
    // changes this copy only and leaves the built-in tables as they were.
    kv_op_tables mine = kv_builtin_op_tables;
    mine.prim[KV_LINE] = &line_with_translate;
    // Returns the tables that were in use before. Getting the built-in ones here also shows that
    // no earlier test left its own in place.
    const kv_op_tables* before = op_tables_replace_for_test(&mine);
    EXPECT_EQ(before, &kv_builtin_op_tables);
    EXPECT_EQ(prim_ops(KV_LINE).prim_translate, &own_translate);
    // Null brings the built-in tables back. This has to happen before mine goes out of scope and
    // before other tests in the same program use the tables.
    op_tables_replace_for_test(nullptr);
    EXPECT_NE(prim_ops(KV_LINE).prim_translate, &own_translate);
    // Numbers outside the tables reach a column that refuses everything.
    void* out = reinterpret_cast<void*>(1);
    // KV_NTYPES is the first number past the end and -1 lies just below the start, so both edges
    // of the range are tried. Callers get a usable column either way and need no check of their
    // own.
    prim_ops(KV_NTYPES).prim_alloc(&out);
    EXPECT_EQ(out, nullptr);
    dyna_ops(-1).dynop_alloc(&out);
    EXPECT_EQ(out, nullptr);
}

} // namespace
