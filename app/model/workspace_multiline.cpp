// The multiline: up to six member lines side by side along an axis of points, with filled areas
// between neighbouring members, made as ordinary line and area elements that carry the multiline
// definition's name. The axis itself and the group are the callers' (the view's multiline
// state, the rebuild, the plot frame).
#include "app/model/drawing_workspace.h"

#include "app/model/plane_geometry.h"
#include "platform/appkit/sound.h"

#include <algorithm>
#include <cmath>

namespace velmar {

namespace {

constexpr int kMembers = 6;
// An axis ending this many times the widest offset from its start counts as closed.
constexpr double kClosingFactor = 1.2;

using MemberPoints = std::array<kelvo_point, kMembers>;

} // namespace

int CDrawingWorkspace::IsShortMultilineSegment(const kelvo_point& p, const kelvo_point& q) {
    double widest = 0.0;
    for (const double offset : multiline_members.offset)
        widest = std::max(widest, std::fabs(offset));
    return geometry::Distance(p.x, p.y, q.x, q.y) <= kClosingFactor * widest ? 1 : 0;
}

int CDrawingWorkspace::CreateMultiline(const kelvo_point* points, int count, int clear) {
    ApplyMultilineObject();
    const MultilineMembers& m = multiline_members;
    const int members = std::clamp(m.count, 0, kMembers);
    const bool closed =
        points != nullptr && count >= 3 && IsShortMultilineSegment(points[0], points[count - 1]);
    multiline_in_progress = 1;
    if (clear != 0)
        Kelvo_pick_clear(&last_status);

    // Per member: the current piece, the end of its piece on the segment before, and where a
    // closed multiline meets itself.
    MemberPoints start{};
    MemberPoints end{};
    MemberPoints previous_end{};
    MemberPoints closing{};
    const int last = count - 2;
    for (int s = 0; points != nullptr && s <= last; ++s) {
        const kelvo_point& a = points[s];
        const kelvo_point& b = points[s + 1];
        for (int i = 0; i < members; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const double offset = m.offset[k];
            geometry::OffsetSegment(a.x, a.y, b.x, b.y, start[k], end[k], offset);
            if (s > 0)
                start[k] = previous_end[k];
            if (s == last) {
                if (closed)
                    end[k] = closing[k];
            } else {
                // The piece ends where the member's next piece begins: at the corner of the two
                // offset lines.
                const kelvo_point& c = points[s + 2];
                kelvo_point next_start{};
                kelvo_point next_end{};
                geometry::OffsetSegment(b.x, b.y, c.x, c.y, next_start, next_end, offset);
                end[k] = geometry::LineIntersection(start[k], end[k], next_start, next_end);
                if (closed && s == 0) {
                    // The first piece begins at the corner with the last segment, where the
                    // last piece will end.
                    const kelvo_point& y = points[count - 2];
                    const kelvo_point& z = points[count - 1];
                    kelvo_point last_start{};
                    kelvo_point last_end{};
                    geometry::OffsetSegment(y.x, y.y, z.x, z.y, last_start, last_end, offset);
                    closing[k] = geometry::LineIntersection(start[k], end[k], last_start, last_end);
                    platform::appkit::beep();
                    start[k] = closing[k];
                }
            }
            previous_end[k] = end[k];
        }

        // The areas first, so that the member lines show on their edges; a member that is off
        // still bounds its neighbours' areas.
        for (int i = 0; i + 1 < members; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (m.fill_pattern[k] == 0)
                continue;
            SetFillColor(m.fill_color[k]);
            SetFillPattern(m.fill_pattern[k]);
            SetLineColor(m.fill_color[k]);
            const kelvo_point area[4] = {start[k], end[k], end[k + 1], start[k + 1]};
            CreateArea(area, 4, clear);
        }
        for (int i = 0; i < members; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (m.on[k] == 0)
                continue;
            SetLineWidth(m.line_width[k]);
            SetLineColor(m.line_color[k]);
            SetLineType(m.line_type[k]);
            // The member's heights come with it (CreateLine, multiline in progress).
            CreateLine(start[k].x, start[k].y, end[k].x, end[k].y, clear);
        }
    }

    multiline_in_progress = 0;
    if (clear != 0)
        Kelvo_pick_clear(&last_status);
    return 1;
}

} // namespace velmar
