// Grid spacing, axis steps and label formats.
#include "engine/core/scale_steps.h"

#include "platform/base/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {

namespace {

// Truncation toward zero of axis values counted in steps; 64 bits keep large axis values exact.
double trunc_steps(double v) {
    return static_cast<double>(platform::trunc_sat<std::int64_t>(v));
}

// Rounds the range outward to whole steps (the 0.999 pushes a partial step outward).
void round_outward(double min, double max, double step, double& low, double& high) {
    low = trunc_steps(min < 0.0 ? min / step - 0.999 : min / step) * step;
    high = trunc_steps(max > 0.0 ? max / step + 0.999 : max / step) * step;
}

// Digits needed for one value: one for a negative sign, then its integral digits (at least one).
std::int64_t value_digits(double v) {
    std::int64_t digits = v < 0.0 ? 1 : 0;
    const double magnitude = std::fabs(v);
    if (magnitude >= 1.0)
        digits += platform::trunc_sat<std::int32_t>(std::log10(magnitude) + 1.0);
    else
        digits += 1;
    return digits;
}

} // namespace

void grid_spacing_limit(double& spacing, double a, double b, std::int16_t n) {
    if (!(spacing > 0.0) || !std::isfinite(spacing))
        return;
    const double range = std::fabs(a - b);
    if (!std::isfinite(range))
        return;
    const double lines = n < 1 ? 1.0 : static_cast<double>(n);
    // The factor stays a double: a large range against a small spacing needs a factor far
    // beyond any small integer type.
    const double k = std::trunc(range / (lines * spacing) + 0.999);
    if (!std::isfinite(k)) {
        spacing = range / lines; // the spacing was too small to divide by
        return;
    }
    if (k > 1.0)
        spacing *= k;
}

int scale_step_linear(double min, double max, double& low, double& high, double& step,
                      std::int16_t& ticks) {
    double r = std::fabs(max - min);
    if (r == 0.0 || !std::isfinite(r))
        return 0;
    double s = 1.0;
    while (r < 1.0) {
        r *= 10.0;
        s *= 0.1;
    }
    while (r > 10.0) {
        r *= 0.1;
        s *= 10.0;
    }
    if (r < 3.0)
        s *= 0.2;
    else if (r < 5.0)
        s *= 0.5;
    step = s;
    ticks = 5;
    round_outward(min, max, s, low, high);
    return 1;
}

int scale_step_time(double min, double max, double& low, double& high, double& step,
                    std::int16_t& ticks) {
    const double range = max - min;
    if (!std::isfinite(range))
        return 0;
    const std::int64_t n = platform::trunc_sat<std::int64_t>(range);
    const std::int64_t a = platform::trunc_sat<std::int64_t>(std::fabs(range));
    struct Rule {
        std::int64_t step;
        std::int16_t ticks;
    };
    static constexpr Rule rules[] = {
        {31536000, 12}, // 365 days
        {2592000, 4},   // 30 days
        {604800, 7},    // 7 days
        {86400, 6},     // a day
        {3600, 6},      // an hour
        {60, 6},        // a minute
    };
    Rule chosen{1, 1};
    bool found = false;
    for (const Rule& rule : rules) {
        if (a / rule.step >= 3) {
            chosen = rule;
            found = true;
            break;
        }
    }
    if (!found && a < 1)
        return 0;
    double s = static_cast<double>(chosen.step);
    if (n < 1)
        s = -s;
    while (platform::trunc_sat<std::int64_t>(range / s) > 8)
        s *= 2.0;
    step = s;
    ticks = chosen.ticks;
    round_outward(min, max, s, low, high);
    return 1;
}

int scale_label_digits(double a, double b, double step, std::int32_t& digits,
                       std::int32_t& decimals) {
    std::int64_t d = std::max(value_digits(a), value_digits(b));
    if (step >= 1.0) {
        decimals = 0;
    } else {
        decimals = platform::trunc_sat<std::int32_t>(1.0 - std::log10(step));
        d += static_cast<std::int64_t>(decimals) + 1; // the decimals and the decimal point
    }
    digits = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        d, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return 1;
}

int scale_params_calc(int type, double lower, double upper, double& start, double& end,
                      double& step, std::int32_t& ticks) {
    ticks = 0;
    if (type < 0 || type >= KV_SCALE_TYPES)
        return 12;
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return 10;
    std::int16_t t = 0;
    int made = 0;
    if (type <= 1) {
        made = scale_step_linear(lower, upper, start, end, step, t);
    } else if (type <= 9) {
        made = scale_step_time(lower, upper, start, end, step, t);
    } else {
        // Logarithms exist only for values above 0.
        if (!(lower > 0.0) || !(upper > 0.0))
            return 10;
        made = scale_step_linear(std::log10(lower), std::log10(upper), start, end, step, t);
    }
    if (made != 0)
        ticks = t;
    return 0;
}

int scale_format_calc(int type, double lower, double upper, double step, std::int32_t& digits,
                      std::int32_t& decimals) {
    if (!(upper > lower) || !(step > 0.0) || lower + step > upper) {
        digits = 0;
        decimals = 0;
        return 10;
    }
    if (type == 0 || type == 1)
        return scale_label_digits(lower, upper, step, digits, decimals) != 0 ? 0 : 10;
    std::int32_t width = 0;
    if (type == 2 || type == 3 || type == 10 || type == 11)
        width = 6;
    else if (type >= 4 && type <= 7)
        width = 8;
    else if (type == 8 || type == 9)
        width = 14;
    else
        return 12;
    digits = width;
    decimals = 0;
    return 0;
}

} // namespace kelvo
