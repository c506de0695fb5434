// The display filter of a drawing: switches elements hidden, shown, pickable or blinking by type,
// layer, group, mask and name. Applied to elements by elem_filter_apply and elem_list_filter.
#pragma once

#include <cstdint>

namespace kelvo {

// Actions of a display filter; each has an opposite, applied to the elements that do not match.
enum kv_filter_action : int {
    KV_FILTER_HIDE = -1,
    KV_FILTER_SHOW = 1,
    KV_FILTER_NOT_PICKABLE = 2,
    KV_FILTER_PICKABLE = 4,
    KV_FILTER_BLINK = 8,
    KV_FILTER_NO_BLINK = 16,
};

// Mode bits of a display filter.
enum kv_filter_mode : unsigned {
    KV_FILTER_APPLY_MATCHING = 64,  // the action goes to the matching elements
    KV_FILTER_APPLY_OPPOSITE = 128, // the opposite action goes to the elements that do not match
};

// How deep a filter goes into contained lists.
inline constexpr int KV_FILTER_DEPTH = 20;
inline constexpr std::int16_t KV_FILTER_ANY = -1;
inline constexpr std::uint32_t KV_FILTER_ANY_MASK = 0xFFFFFFFFu;

struct kv_display_filter {
    std::int16_t type = KV_FILTER_ANY;           // -1 any, else its low 8 bits name a type
    std::int16_t action = 0;                     // kv_filter_action; other values change nothing
    std::int16_t layer = KV_FILTER_ANY;          // -1 any, else 0 to 31999
    std::int16_t group = KV_FILTER_ANY;          // -1 any, else 0 to 31999
    std::uint32_t mask = KV_FILTER_ANY_MASK;     // all bits any, else a bit must be shared
    std::int16_t name_condition = KV_FILTER_ANY; // -1 any, else only elements with a name
    std::uint16_t mode = 0;                      // kv_filter_mode bits
};

} // namespace kelvo
