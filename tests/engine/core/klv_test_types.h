// Helpers of the drawing-file tests: the test columns of klv_test_columns.h with the test
// dynamics kind of elem_test_types.h, element makers and the pending error.
#pragma once

#include "elem_test_types.h"
#include "klv_test_columns.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace klv_test {

using namespace kelvo;

// The test columns with the test dynamics kind, installed for the lifetime of the object.
class TestTables : public TablesInstalled {
public:
    TestTables() : TablesInstalled(&elem_test::kind_column) {}
};

// The default attribute record: line type 1, colour 1, width 0; symbol code 0.
inline const kv_attribs* default_record() {
    static const kv_attribs record = [] {
        kv_attribs r{};
        attribs_set_defaults(&r, nullptr, nullptr, nullptr);
        return r;
    }();
    return &record;
}

// A line element with the default line attributes.
inline kv_element* make_line(kv_point a, kv_point b, std::uint16_t layer = 0,
                             std::uint16_t group = 0, std::uint32_t id = 0) {
    const kv_point points[2] = {a, b};
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_LINE, layer, group, id, 2, 0, points, nullptr, default_record()), 1);
    return e;
}

// A container holding the elements in the given order.
inline kv_element* make_container(std::initializer_list<kv_element*> elements) {
    kv_element* c = nullptr;
    EXPECT_EQ(elem_new(&c, KV_SYMBOL, 0, 0, 0, 0, 0, nullptr, nullptr, default_record()), 1);
    elem_set_sublist(c, elem_test::list_of(elements));
    return c;
}

inline kv_element* element_at(kv_list list, int index) {
    for (int i = 0; i < index && list != nullptr; ++i)
        list = list_next(list);
    return reinterpret_cast<kv_element*>(list_value(list));
}

// The pending internal error: its code, context and where code (-1 when none).
struct reported {
    int code = -1;
    int where = -1;
    std::string context;
};

inline reported last_error() {
    reported r;
    if (error_get(r.code, r.where, nullptr, &r.context) != 0)
        r = reported{};
    return r;
}

} // namespace klv_test
