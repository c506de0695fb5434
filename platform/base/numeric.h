// Conversions from double to integers that are defined for every input.
//
// The engine turns world values into device values, lengths and angles by adding 0.5 and
// truncating toward zero (-1.7 becomes -1). A plain cast is undefined for NaN and for values
// outside the target's range, so every such truncation goes through these functions: they
// saturate at the target's limits and map NaN to 0.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace platform {

// Truncates toward zero, saturating at T's range; NaN gives 0.
template <std::integral T>
constexpr T trunc_sat(double v) noexcept {
    if (std::isnan(v))
        return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    // 2^(digits) is exactly representable; any value at or above it is out of range.
    constexpr double hi_excl = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (v <= lo)
        return std::numeric_limits<T>::min();
    if (v >= hi_excl)
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

// The engine's rounding: add 0.5, then truncate toward zero (2.5 -> 3, -1.7 -> -1, -0.4 -> 0).
template <std::integral T>
constexpr T round_half_up_trunc(double v) noexcept {
    return trunc_sat<T>(v + 0.5);
}

} // namespace platform
