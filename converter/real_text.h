// Number texts of the drawing file: reals as "%1.16e" writes them, with a short exact path for the
// magnitudes coordinates have, since a drawing holds millions of them.
#pragma once

namespace mtl {

// Room a real text needs at most.
inline constexpr int kRealTextMax = 32;

// Writes v as "%1.16e" in the C locale ("1.2500000000000000e+02") at out, which has room for
// kRealTextMax bytes; answers the end of the text.
char* realToText(char* out, double v);

} // namespace mtl
