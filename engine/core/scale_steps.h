// Grid spacing and axis steps: a readable grid spacing, a round step, a tick count and a range
// rounded outward to whole steps for plain, time and logarithmic axes, and the label format.
#pragma once

#include <cstdint>

namespace kelvo {

// Widens spacing by a whole factor so that at most about n grid lines fall between a and b.
// A spacing not above 0, a non-finite spacing or range, or too few lines leave it unchanged.
void grid_spacing_limit(double& spacing, double a, double b, std::int16_t n);

// Round step (1, 2 or 5 times a power of ten), 5 ticks and the range [min, max] rounded
// outward to whole steps. 0 with the outputs untouched for an empty or non-finite range.
int scale_step_linear(double min, double max, double& low, double& high, double& step,
                      std::int16_t& ticks);
// Time step in seconds (from one second to 365 days) with its ticks, doubled until at most
// 8 steps fill the range, and the range rounded outward. 0 with the outputs untouched when the
// range is below one second or not finite.
int scale_step_time(double min, double max, double& low, double& high, double& step,
                    std::int16_t& ticks);
// Characters (sign, digits, decimal point) and decimals needed to label values from a to b at
// the step. Answers 1.
int scale_label_digits(double a, double b, double step, std::int32_t& digits,
                       std::int32_t& decimals);

// Scale types: 0, 1 linear; 2..9 time in seconds; 10, 11 logarithmic (steps over the decimal
// logarithms of the values).
inline constexpr int KV_SCALE_TYPES = 12;

// Axis start, end, step and tick count of a scale. 0; 0 with tick count 0 and nothing else
// written for an empty range; 10 with tick count 0 for a non-finite value or a logarithmic
// type with a value not above 0; 12 with tick count 0 for another type.
int scale_params_calc(int type, double lower, double upper, double& start, double& end,
                      double& step, std::int32_t& ticks);
// Label digits and decimals of a scale. 10 with both 0 when upper is not above lower, the step
// is not positive or lower + step exceeds upper; 12 (both untouched) for another type; else 0.
int scale_format_calc(int type, double lower, double upper, double step, std::int32_t& digits,
                      std::int32_t& decimals);

} // namespace kelvo
