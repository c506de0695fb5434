// KV_GRAF's parts, shared by its record rows (graf.cpp) and its configure operation
// (graf_layout.cpp): the 14-byte attribute part and the chart record with its generated list.
#pragma once

#include "engine/core/geometry.h"
#include "engine/core/list.h"
#include "engine/core/part_pool.h"
#include "engine/types/counted_text.h"
#include "engine/types/graf_config.h"

#include <cstdint>

namespace kelvo {

// Where-code of the chart element in error reports.
inline constexpr int KV_GRAF_WHERE = 13;

// The attribute part: the chart's look and text attributes in their stored order.
struct kv_graf_attr_part : kv_pooled {
    kv_graf_attr a;
};
static_assert(sizeof(kv_graf_attr) == 14);

// The chart record's plain values: everything but the name and the generated list, copied as one.
struct kv_graf_fields {
    std::uint8_t kind = 0;
    std::uint8_t x_type = 0;
    std::uint8_t y_type = 0;
    std::int16_t curves = 0;
    std::int16_t points = 0;
    std::int16_t y_label_width = 0;
    std::int16_t x_label_width = 0;
    double min_x = 0.0;
    double max_x = 0.0;
    double min_val = 0.0;
    double max_val = 0.0;
    float size_factor = 1.0F;
    kv_point top_left{0.0, 0.0};
    kv_point bottom_right{0.0, 0.0};
};

struct kv_graf_prim : kv_pooled, kv_graf_fields {
    kv_counted_text name;
    kv_list generated = nullptr; // owned
};

// The chart's values as the files see them.
kv_graf_values graf_values(const kv_graf_prim& g, const kv_graf_attr& a);

// Reads the chart's configuration file and builds its generated list: 1, or 0 when the
// configuration is refused (no generated elements left). A chart without a name or without a
// readable configuration file answers 1 and keeps its list.
int graf_config_read(kv_graf_prim& g, const kv_graf_attr& a);

} // namespace kelvo
