// Records of the converter: one DXF group, the table entries, the entity records and the
// header variables as read.
#pragma once

#include "converter/geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mtl {

// One group as read. The value lives in the member its code's kind selects.
struct dxfGroup {
    int code = 0;
    std::int32_t ivalue = 0;
    double rvalue = 0.0;
    std::string text;
};

struct dxfLayerEntry {
    std::string name;
    std::int16_t color = 7;
    std::string ltype;
    std::int16_t flags = 0;
    std::int16_t number = 0;
};

struct dxfStyleEntry {
    std::string name;
    double height = 0.0;
    double width = 1.0;
    double oblique = 0.0;
    std::int16_t generation = 0;
    std::int16_t flags = 0;
    double last_height = 0.0;
    std::string font;
    std::string big_font;
};

struct dxfLtypeEntry {
    std::string name;
    std::int16_t flags = 0;
    std::int16_t alignment = 0;
    std::int16_t dash_count = 0;
};

struct blockDirEntry {
    std::string name;
    std::int64_t position = 0;
    long line = 0;
};

struct dxfEntityHeader {
    std::string handle;
    std::string layer;
    double thickness = 0.0;
    DxfPoint3 extrusion{0.0, 0.0, 1.0};
    std::string type_name;
    std::string ltype = "BYLAYER";
    std::int16_t color = 32000;
    std::int16_t paper_space = 0;
};

struct dxfPointRecord {
    DxfPoint3 point;
};

struct dxfLineRecord {
    DxfPoint3 start;
    DxfPoint3 end;
};

// CIRCLE and ARC: angles in degrees (a CIRCLE gets 0 and 360 before it is converted).
struct dxfCircleRecord {
    DxfPoint3 centre;
    double radius = 0.0;
    double start_angle = 0.0;
    double end_angle = 0.0;
};

// TRACE, SOLID and 3DFACE with the corners in outline order.
struct dxfFaceRecord {
    std::int16_t edge_flags = 0;
    std::array<DxfPoint3, 4> corner{};
};

struct dxfTextRecord {
    std::string text;
    std::string style = "STANDARD";
    DxfPoint3 insertion;
    DxfPoint3 alignment;
    double height = 0.0;
    double width = 1.0;
    double rotation = 0.0;
    double oblique = 0.0;
    std::int16_t generation = 0;
    std::int16_t horizontal = 0;
    std::int16_t vertical = 0;
};

struct dxfAttribRecord {
    dxfEntityHeader header;
    dxfTextRecord text;
    std::int16_t flags = 0;
};

struct dxfInsertRecord {
    std::string block;
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    DxfPoint3 point;
    double rotation = 0.0;
    std::int16_t rows = 1;
    std::int16_t columns = 1;
    double row_spacing = 0.0;
    double column_spacing = 0.0;
    bool attributes_follow = false;
    std::vector<dxfAttribRecord> attribs;
};

struct dxfDimensionRecord {
    std::string block;
    std::string text;
    std::string style;
    std::array<DxfPoint3, 7> point{}; // groups 10 to 16
    double leader_length = 0.0;
    std::array<double, 4> angle{}; // groups 50 to 53
    std::int16_t type = 0;
};

struct dxfBlockHeader {
    std::string name;
    std::int16_t flags = 0;
    DxfPoint3 base;
};

struct dxfVertexRecord {
    DxfPoint3 point;
    std::int16_t flags = 0;
    double bulge = 0.0;
    bool has_bulge = false;
    double tangent = 0.0;
    std::array<std::int16_t, 4> index{};
};

struct dxfPolylineRecord {
    DxfPoint3 point;
    std::int16_t flags = 0;
    std::int16_t m_count = 0;
    std::int16_t n_count = 0;
    std::int16_t m_density = 0;
    std::int16_t n_density = 0;
    std::int16_t curve_type = 0;
    long vertex_count = 0;
    std::vector<std::array<std::int16_t, 4>> faces; // polyface faces (vertex flag 128)
};

// The HEADER variables: every known one as read (numbers and points as x, y, z); three are used
// after the HEADER section.
struct dxfHeaderRecord {
    std::unordered_map<std::string, DxfPoint3> numbers;
    std::unordered_map<std::string, std::string> texts;
    std::string acadver;
    DxfPoint3 extmin;
    DxfPoint3 extmax;
    std::int32_t fillmode = 0;
    bool extmin_read = false;
    bool extmax_read = false;
};

} // namespace mtl
