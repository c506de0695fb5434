// The drawing view record: the sheet extents, grid and drawing unit that a drawing keeps in its
// info text, as one line of ten blank-separated fields
//   "100 x-min y-min x-max y-max step-x step-y snap shown unit"
// with the doubles written to two decimals. The text comes from a drawing file, so reading checks
// every field before anything is taken from it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmar {

struct ViewRecord {
    double sheet_x_min = 0.0;
    double sheet_y_min = 0.0;
    double sheet_x_max = 0.0;
    double sheet_y_max = 0.0;
    double grid_step_x = 20.0;
    double grid_step_y = 20.0;
    int grid_snap = 0;  // 1: window points move to the nearest grid point
    int grid_shown = 0; // 1: the grid is drawn
    int unit = 0;       // 0 metre, 1 centimetre, 2 millimetre
};

// The first field of every record.
inline constexpr int kViewRecordMarker = 100;
// The info text is read into this many bytes: a text of this length or longer is no record.
inline constexpr std::size_t kViewRecordLimit = 300;

// The record as stored: "%d %.2lf %.2lf %.2lf %.2lf %.2lf %.2lf %1d %1d %1d" in the C locale,
// whatever the process locale. Two decimals round the binary value (0.125 gives "0.12"). Large
// extents may make the text reach kViewRecordLimit; such a text reads back as no record.
std::string FormatViewRecord(const ViewRecord& record);

// Reads a record from an info text (locale-free). Accepted only when the text is shorter than
// kViewRecordLimit and ten fields scan with the marker 100, finite doubles, both grid steps above
// 0, snap and shown 0 or 1 and a unit of 0, 1 or 2; text after the tenth field is ignored.
// Anything else answers std::nullopt and nothing of the text is taken: the loader then hides the
// grid, sets both grid steps to 10.0 and fits the sheet extents to the drawing's elements, keeping
// grid snap and drawing unit.
std::optional<ViewRecord> ParseViewRecord(std::string_view text);

} // namespace velmar
