// The KLV drawing file writer: the ASCII drawing the engine reads as format version 1.5, its
// header, the element records of the types the converter produces, containers, the end record
// and the picture files of block conversion mode 2.
#pragma once

#include "converter/state.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace mtl {

// Output element types.
enum : int {
    KLV_PUNKT = 1,
    KLV_LINE = 2,
    KLV_POLYLINE = 3,
    KLV_ARC = 4,
    KLV_CIRCLE = 5,
    KLV_RECTANGLE = 6,
    KLV_POLYGON = 7,
    KLV_TEXT = 8,
    KLV_PICTURE = 11,
    KLV_SYMBOL = 15,
    KLV_PICTURE_FILE = 16 // counted and reported only: the picture file of a block
};

inline constexpr std::size_t kKlvMaxPoints = 128;
inline constexpr std::size_t kKlvNameMax = 81;

struct klvElement {
    int type = 0;
    long visibility = 1; // -1 on a frozen DXF layer
    long number = 0;
    long mask = 0;
    long layer = 0;
    long group = 0;
    std::string name; // the entity handle
    std::vector<int> attr;
    // Points (x, y): PUNKT, POLYLINE and POLYGON their points; LINE start and end; ARC centre,
    // start and end point; CIRCLE the centre; RECTANGLE the four corners; TEXT the reference
    // point.
    std::vector<std::array<double, 2>> points;
    double radius = 0.0;
    double start_angle = 0.0; // radians
    double end_angle = 0.0;
    // TEXT.
    double scale = 1.0;
    double oblique = 0.0;
    double width = 0.0;
    int size_code = 0;
    double rotation = 0.0;
    double height = 0.0;
    int alignment = 11;
    std::string text;
    // PICTURE: x' = a x + b y + c, y' = d x + e y + f, and the picture file.
    std::array<double, 6> coef{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
    std::string picture_dir;
    std::string picture_name;
};

// Opens the output: a new file beside it, which closing puts in its place (an existing output
// becomes its ".bak"). 601 for an existing output, 1010 when the file cannot be made.
// With a listing, the lookups in the output's folder use it (the picture files of a conversion).
bool klvOpenOutput(const std::string& name, platform::FolderListing* listing = nullptr);
void klvCloseOutput(bool write_end);
// Closes the output and removes the new file: an existing output and its backup stay as they
// were.
void klvDiscardOutput();
void klvInitHeader(KlvHeaderRecord& header, const std::string& name);
void klvWriteHeader(const KlvHeaderRecord& header);

void klvWriteElementHead(const klvElement& element);
void klvWriteNameRecord(std::string_view text, std::string_view tag);
void klvWriteAttrList(const std::vector<int>& values);
void klvWriteCoordPair(const std::array<double, 2>& point, std::string_view tag);
void klvWritePoint(const klvElement& element);
void klvWriteLine(const klvElement& element);
void klvWritePolyline(const klvElement& element);
void klvWriteArc(const klvElement& element);
void klvWriteCircle(const klvElement& element);
void klvWriteRectangle(const klvElement& element);
void klvWritePolygon(const klvElement& element);
void klvWriteText(const klvElement& element);
void klvWritePictureRef(const klvElement& element);
void klvWritePictureFileRef(const klvElement& element);
// The head and the type's records of any element type above.
void klvWriteElement(const klvElement& element);
void klvWriteEnd();

void klvPushOutput(const std::string& name);
void klvPopOutput();

// The picture file of a block: directory, "/p_", the first five bytes of the name, a digit and
// ".klv", the first such name not taken.
std::string klvMakePictureFileName(std::string_view block_name);
// The name without its directory.
std::string klvPictureBaseName(std::string_view name);

// The text of the name record: the handle without leading blanks, at most 81 bytes.
std::string_view klvElementName(std::string_view handle);

} // namespace mtl
