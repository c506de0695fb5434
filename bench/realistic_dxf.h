// A mixed DXF drawing of a size chosen by its entity count, as a building plan exported by a CAD
// program looks: lines, polylines of 2 to 50 vertices with bulges, arcs, circles, texts in a few
// fonts with umlauts, and blocks of 5 to 50 entities inserted many times with attributes, on a
// few hundred layers with line types. Coordinates are written with as many digits as exporters
// write. The same seed gives the same bytes on every machine.
//
// The release 12 form writes polylines as POLYLINE, VERTEX and SEQEND; its later-release twin
// (AC1015) writes the same polylines as light-weight polylines (LWPOLYLINE) and carries the
// subclass markers of that release.
#pragma once

#include <cstdint>
#include <filesystem>

namespace velmar_bench {

enum class DxfRelease { r12, later };

struct RealisticDxf {
    std::int64_t entities = 0; // entities of the ENTITIES section (vertices and attributes apart)
    std::int64_t bytes = 0;
};

// Writes the drawing of about `entities` entities to `path`; false when the file cannot be
// written.
bool write_realistic_dxf(const std::filesystem::path& path, std::int64_t entities,
                         DxfRelease release, RealisticDxf* written = nullptr);

} // namespace velmar_bench
