// The 15-bit random generator: values 0..32767 from the recurrence
// next = next * 1103515245 + 12345 (mod 2^32), value = (next / 65536) mod 32768,
// starting from seed 1, so sequences do not depend on the C library's rand().
#pragma once

#include <cstdint>

namespace platform {

void random15_seed(std::uint32_t seed);
int random15_next();

} // namespace platform
