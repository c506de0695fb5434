// The entries of the line-style list 1019 and the line-width list 1021, in position order, as the
// line page and the definition editors show them. The list position is the style or width
// number that definitions and elements store.
#pragma once

#include <array>

namespace velmar::res {

struct LineListEntries {
    std::array<const char*, 10> styles; // UTF-8
    std::array<const char*, 9> widths;  // UTF-8
};

// Positions 0 and 1 of the styles look alike; the last style entry is empty.
inline constexpr LineListEntries kLineListEntries = {
    {"---------------------------------", "---------------------------------",
     "o  o  o  o  o  o  o  o  o  o", "-  -  -  -  -  -  -  -  -  -  -  -  -  -",
     "-  o  -  o  -  o  -  o  -  o  -  o", "- o o  -  o o  -  o o  -  o o -",
     "---  ---  ---  ---  ---  ---  --- ---", "- o o o - o o o - o o o -",
     "- - o o - - o o - - o o - - ", ""},
    {"ohne", "0.15 mm", "0.25 mm", "0.30 mm", "0.50 mm", "0.70 mm", "1.00 mm", "1.50 mm",
     "2.00 mm "}};

} // namespace velmar::res
