/*
 * Turns a view record into one line of text and back, handing out the parsed record only after its
 * last check. Both functions list the ten fields in the same order, so a change to one needs the
 * same change in the other.
 */
#include "app/model/view_record.h"

#include <cmath>

#include "platform/base/c_format.h"

namespace velmar {

std::string FormatViewRecord(const ViewRecord& r) {
    // A positive grid step below 0.005 does not survive storing: 0.004 is written as 0.00, which
    // ParseViewRecord refuses.
    return platform::format("%d %.2lf %.2lf %.2lf %.2lf %.2lf %.2lf %1d %1d %1d", kViewRecordMarker,
                            r.sheet_x_min, r.sheet_y_min, r.sheet_x_max, r.sheet_y_max,
                            r.grid_step_x, r.grid_step_y, r.grid_snap, r.grid_shown, r.unit);
}

std::optional<ViewRecord> ParseViewRecord(std::string_view text) {
    if (text.empty() || text.size() >= kViewRecordLimit)
        return std::nullopt;
    int marker = 0;
    ViewRecord r;
    // A short text such as "100 0 0 50" converts four fields, and the partly filled r is dropped.
    if (platform::scan(text, "%d %lf %lf %lf %lf %lf %lf %d %d %d", &marker, &r.sheet_x_min,
                       &r.sheet_y_min, &r.sheet_x_max, &r.sheet_y_max, &r.grid_step_x,
                       &r.grid_step_y, &r.grid_snap, &r.grid_shown, &r.unit) != 10)
        return std::nullopt;
    const bool finite = std::isfinite(r.sheet_x_min) && std::isfinite(r.sheet_y_min) &&
                        std::isfinite(r.sheet_x_max) && std::isfinite(r.sheet_y_max) &&
                        std::isfinite(r.grid_step_x) && std::isfinite(r.grid_step_y);
    const auto flag = [](int v) { return v == 0 || v == 1; };
    if (marker != kViewRecordMarker || !finite || !(r.grid_step_x > 0.0) ||
        !(r.grid_step_y > 0.0) || !flag(r.grid_snap) || !flag(r.grid_shown) || r.unit < 0 ||
        r.unit > 2)
        return std::nullopt;
    return r;
}

} // namespace velmar
