// The nine columns of the basic types in the built-in tables: every cell filled, the shared
// defaults where the defaults table names them, the shared attribute kinds, and the two closed
// arc columns sharing everything but prim_new.
#include "engine/core/elem_ops.h"
#include "engine/core/fillattr.h"
#include "engine/core/lineattr.h"

#include <gtest/gtest.h>

namespace {

using namespace kelvo;

constexpr int BASIC_TYPES[] = {KV_POINT,     KV_LINE,    KV_POLYLINE, KV_ARC,       KV_CIRCLE,
                               KV_RECTANGLE, KV_POLYGON, KV_ARC_PIE,  KV_ARC_SECTOR};

kv_any_fn cell(int type, kv_op_row row) {
    return op_cell(attr_ops(type), prim_ops(type), row);
}

TEST(BasicTypeTables, EveryCellIsTheTypesOwnOrItsSharedDefault) {
    for (int type : BASIC_TYPES) {
        for (int r = 0; r < KV_NROWS; ++r) {
            const auto row = kv_op_row(r);
            ASSERT_NE(cell(type, row), nullptr) << "type " << type << " row " << r;
            const kv_default shared = op_shared_default(type, row);
            if (shared != kv_default::none) {
                EXPECT_EQ(cell(type, row), op_default_cell(shared, row))
                    << "type " << type << " row " << r;
            } else {
                // The type's own entry: never the refusing form of a pending column.
                EXPECT_NE(cell(type, row), op_default_cell(op_pending_default(row), row))
                    << "type " << type << " row " << r;
            }
        }
    }
}

TEST(BasicTypeTables, AttributeKindsAndTheMarkerPart) {
    for (int type : {KV_LINE, KV_POLYLINE, KV_ARC}) {
        EXPECT_EQ(attr_ops(type).attr_new, &lineattr_new);
        EXPECT_EQ(attr_ops(type).attr_change, &lineattr_change);
    }
    for (int type : {KV_CIRCLE, KV_RECTANGLE, KV_POLYGON, KV_ARC_PIE, KV_ARC_SECTOR}) {
        EXPECT_EQ(attr_ops(type).attr_new, &fillattr_new);
        EXPECT_EQ(attr_ops(type).attr_read_asc, &fillattr_read_asc);
    }
    EXPECT_NE(attr_ops(KV_POINT).attr_new, &lineattr_new);
    EXPECT_NE(attr_ops(KV_POINT).attr_new, &fillattr_new);
}

TEST(BasicTypeTables, PieAndSectorShareAllButPrimNew) {
    for (int r = 0; r < KV_NROWS; ++r) {
        const auto row = kv_op_row(r);
        if (row == KV_ROW_PRIM_NEW)
            EXPECT_NE(cell(KV_ARC_PIE, row), cell(KV_ARC_SECTOR, row));
        else
            EXPECT_EQ(cell(KV_ARC_PIE, row), cell(KV_ARC_SECTOR, row)) << "row " << r;
    }
}

} // namespace
