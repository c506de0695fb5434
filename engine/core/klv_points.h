// Point arrays in the three encodings of drawing files, as the element types store their
// geometry: binary (two little-endian doubles per point), compact (two little-endian 32-bit
// floats) and ASCII (one line "   x y" per point, each number as "%1.16e"; the first point of a
// geometry record may open it as "gp x y").
#pragma once

#include "engine/core/geometry.h"

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

// Read n points; 1, or 0 when a pair cannot be read (points already read stay in the array). 1
// for n below 1.
int geo_points_read_bin(kv_point* points, int n, platform::BinaryFile& file);
int geo_points_read_cmp(kv_point* points, int n, platform::BinaryFile& file);
int geo_points_read_asc(kv_point* points, int n, platform::TextFile& file);

// Write n points; 1, or 0 on a write failure. The compact form rounds each coordinate to the
// nearest float. With open_record nonzero the first ASCII point is written as "gp x y".
int geo_points_write_bin(const kv_point* points, int n, platform::BinaryFile& file);
int geo_points_write_cmp(const kv_point* points, int n, platform::BinaryFile& file);
int geo_points_write_asc(const kv_point* points, int n, platform::TextFile& file, int open_record);

} // namespace kelvo
