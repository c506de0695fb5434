// Forward declarations of the drawing layer's handles, for records that only hold them (the view
// record of the engine core builds without Qt).
#pragma once

#include <cstdint>

namespace platform::gdi {

using Color = std::uint32_t;

struct Object;
struct Pen;
struct Brush;
struct Font;
struct Bitmap;
struct Region;
struct Palette;
class LogPalette;
struct Dc;

} // namespace platform::gdi
