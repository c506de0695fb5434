// The grid of a drawing's top-level element bounds and the candidates it answers.
#include "engine/core/spatial_index.h"

#include "engine/core/drawing.h"
#include "engine/core/elem_search.h"
#include "engine/core/element_types.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace kelvo {

std::uint64_t kv_edit_serial = 1;
kv_edit_note kv_edit_log[KV_EDIT_LOG];

namespace {

bool index_enabled = true;
kv_spatial_index_counts index_counts;
constexpr std::size_t KV_INDEX_MIN_ELEMENTS = 512;
std::size_t index_min_elements = KV_INDEX_MIN_ELEMENTS;

// An element spread over more cells than this is a candidate of every search instead.
constexpr std::size_t KV_INDEX_MAX_SPREAD = 16;
// Cells per side at most.
constexpr double KV_INDEX_MAX_SIDE = 4096.0;
// Elements whose bounds changed since the making that a grid keeps apart at most; each search
// tests their bounds.
constexpr std::size_t KV_INDEX_MAX_MOVED = 4096;

// Types whose bounds come from their geometry alone. The bounds of the others depend on the view
// (the device fonts of texts, the pixels of images, the texts of scales, the contents of levels
// and pictures); their elements are candidates of every search.
constexpr std::array<bool, KV_NTYPES> kv_bounds_from_geometry = {
    true,  // KV_GRID
    true,  // KV_POINT
    true,  // KV_LINE
    true,  // KV_POLYLINE
    true,  // KV_ARC
    true,  // KV_CIRCLE
    true,  // KV_RECTANGLE
    true,  // KV_POLYGON
    false, // KV_TEXT
    true,  // KV_ARC_PIE
    true,  // KV_ARC_SECTOR
    false, // KV_PICTURE
    false, // KV_SCALE
    true,  // KV_GRAF
    true,  // KV_CURVES
    false, // KV_SYMBOL
    true,  // KV_DIAGRAM
    true,  // KV_SUPERLINE
    true,  // KV_INFO
    false, // KV_PIXIMAGE
    true,  // KV_CSPLINE
};
static_assert(std::size(kv_bounds_from_geometry) == KV_NTYPES);

bool finite(const kv_rect& r) {
    return std::isfinite(r.xmin) && std::isfinite(r.ymin) && std::isfinite(r.xmax) &&
           std::isfinite(r.ymax);
}

// Cell numbers of a coordinate: the same map for the elements and for the asked areas, so that
// bounds and an area that share a point share that point's cell.
struct axis {
    double origin = 0.0;
    double scale = 0.0; // cells per unit
    int cells = 1;

    int cell(double v) const {
        const double c = std::floor((v - origin) * scale);
        if (!(c > 0.0))
            return 0;
        return c >= cells ? cells - 1 : static_cast<int>(c);
    }
};

axis make_axis(double lo, double hi, int cells) {
    axis a;
    a.origin = lo;
    a.cells = cells;
    a.scale = hi > lo ? cells / (hi - lo) : 0.0;
    return a;
}

} // namespace

struct kv_spatial_index {
    std::uint64_t serial = 0;          // kv_edit_serial when made or last brought up to date
    bool broken = false;               // an edit since could not be followed: made again
    kv_list head = nullptr;            // the element list's head at that count
    std::vector<kv_element*> elements; // by position in the list; null where one left it
    std::size_t first_live = 0;        // no element before this position
    std::vector<std::uint32_t> always; // positions of the candidates of every search
    // Elements whose bounds changed or that were added since the making: their positions and
    // bounds now. Their cells still name them where they were, which costs a test, no error.
    std::vector<std::pair<std::uint32_t, kv_rect>> moved;
    std::unordered_map<std::uint32_t, std::size_t> moved_at; // position -> index in `moved`
    // Positions added to `always` since the making, each once.
    std::vector<std::uint32_t> always_added;
    axis x;
    axis y;
    std::vector<std::uint32_t> cell_start; // per cell, where its positions start in `entries`
    std::vector<std::uint32_t> entries;    // positions per cell, ascending
    // The count of edits at which a search last found the grid out of date: the first search
    // after a change walks the list, the next one without a change between makes the grid.
    std::uint64_t asked = 0;
    // Room kept from one making to the next.
    std::vector<kv_rect> boxes;
    std::vector<std::uint32_t> boxed;
    // The last answer and the area it was asked for.
    std::vector<std::uint32_t> positions;
    std::vector<kv_element*> found;
    kv_rect found_area{};
    bool found_valid = false;
};

void spatial_index_free(kv_spatial_index* index) {
    delete index;
}

void spatial_index_configure(bool enabled, std::size_t min_elements) {
    index_enabled = enabled;
    index_min_elements = min_elements;
}

void spatial_index_reset() {
    spatial_index_configure(true, KV_INDEX_MIN_ELEMENTS);
}

kv_spatial_index_counts spatial_index_counts() {
    return index_counts;
}

bool kv_elem_source::covers(const kv_rect& box) const {
    if (candidates == nullptr)
        return true;
    const kv_rect b = elem_rect_ordered(box);
    return b.xmin >= area.xmin && b.ymin >= area.ymin && b.xmax <= area.xmax && b.ymax <= area.ymax;
}

namespace {

// Makes the grid of the drawing's element list: one walk, bounds asked once per element.
void index_build(kv_spatial_index& index, kv_drawing* drawing) {
    ++index_counts.made;
    index.serial = kv_edit_serial;
    index.broken = false;
    index.head = drawing->elements;
    index.found_valid = false;
    index.elements.clear();
    index.first_live = 0;
    index.always.clear();
    index.moved.clear();
    index.moved_at.clear();
    index.always_added.clear();
    std::vector<kv_rect>& boxes = index.boxes;
    std::vector<std::uint32_t>& boxed = index.boxed;
    boxes.clear();
    boxed.clear();
    kv_rect extent{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (kv_list_node* node = drawing->elements; node != nullptr; node = list_next(node)) {
        auto* e = reinterpret_cast<kv_element*>(list_value(node));
        const auto position = static_cast<std::uint32_t>(index.elements.size());
        index.elements.push_back(e);
        if (e == nullptr)
            continue;
        if (e->type < 0 || e->type >= KV_NTYPES ||
            !kv_bounds_from_geometry[static_cast<std::size_t>(e->type)]) {
            index.always.push_back(position);
            continue;
        }
        kv_rect b{};
        // No search takes an element without bounds.
        if (elem_bounds(e, drawing->view, &b) == 0)
            continue;
        b = elem_rect_ordered(b);
        if (!finite(b)) {
            index.always.push_back(position);
            continue;
        }
        extent = {std::min(extent.xmin, b.xmin), std::min(extent.ymin, b.ymin),
                  std::max(extent.xmax, b.xmax), std::max(extent.ymax, b.ymax)};
        boxes.push_back(b);
        boxed.push_back(position);
    }
    // About one cell per element, shaped like the extent.
    int nx = 1;
    int ny = 1;
    if (!boxes.empty()) {
        const double w = extent.xmax - extent.xmin;
        const double h = extent.ymax - extent.ymin;
        const auto n = static_cast<double>(boxes.size());
        double sx = 1.0;
        double sy = 1.0;
        if (w > 0.0 && h > 0.0) {
            sx = std::sqrt(n * w / h);
            sy = n / std::max(sx, 1.0);
        } else if (w > 0.0) {
            sx = n;
        } else if (h > 0.0) {
            sy = n;
        }
        nx = static_cast<int>(std::clamp(std::ceil(sx), 1.0, KV_INDEX_MAX_SIDE));
        ny = static_cast<int>(std::clamp(std::ceil(sy), 1.0, KV_INDEX_MAX_SIDE));
    }
    index.x = make_axis(extent.xmin, extent.xmax, nx);
    index.y = make_axis(extent.ymin, extent.ymax, ny);
    const std::size_t cells = static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny);
    // The cells an element's bounds cover; none when they cover too many.
    const auto spread = [&](const kv_rect& b, int& x0, int& y0, int& x1, int& y1) {
        x0 = index.x.cell(b.xmin);
        y0 = index.y.cell(b.ymin);
        x1 = index.x.cell(b.xmax);
        y1 = index.y.cell(b.ymax);
        return static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1) <=
               KV_INDEX_MAX_SPREAD;
    };
    // Counting sort: the count of each cell, summed up to the end of each cell's run, then the
    // runs filled from their ends with the positions from the last one down, so that each run
    // ends up ascending and cell_start[c] at its start.
    index.cell_start.assign(cells + 1, 0);
    std::size_t total = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!spread(boxes[i], x0, y0, x1, y1)) {
            index.always.push_back(boxed[i]);
            continue;
        }
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                ++index.cell_start[static_cast<std::size_t>(cy) * nx + cx];
    }
    std::sort(index.always.begin(), index.always.end());
    for (std::size_t c = 0; c < cells; ++c) {
        total += index.cell_start[c];
        index.cell_start[c] = static_cast<std::uint32_t>(total);
    }
    index.cell_start[cells] = static_cast<std::uint32_t>(total);
    index.entries.resize(total);
    for (std::size_t i = boxes.size(); i-- > 0;) {
        if (!spread(boxes[i], x0, y0, x1, y1))
            continue;
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                index.entries[--index.cell_start[static_cast<std::size_t>(cy) * nx + cx]] =
                    boxed[i];
    }
}

// The positions in the grid of the given elements (in ascending order), found in one pass over
// it: what lies outside their address range is passed over, the rest asked in a small table.
void find_positions(const kv_spatial_index& index, const std::vector<const kv_element*>& named,
                    std::unordered_map<const kv_element*, std::uint32_t>& where) {
    if (named.empty())
        return;
    const auto lo = reinterpret_cast<std::uintptr_t>(named.front());
    const std::uintptr_t span = reinterpret_cast<std::uintptr_t>(named.back()) - lo;
    const auto bits = static_cast<unsigned>(std::bit_width(named.size() * 4 - 1));
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    std::vector<const kv_element*> table(mask + 1, nullptr);
    const auto slot = [bits](const kv_element* e) {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(e) >> 4) *
                                            std::uint64_t{0x9E3779B97F4A7C15} >>
                                        (64 - bits));
    };
    for (const kv_element* e : named) {
        std::size_t s = slot(e);
        while (table[s] != nullptr)
            s = (s + 1) & mask;
        table[s] = e;
    }
    const std::size_t n = index.elements.size();
    for (std::size_t p = index.first_live; p < n; ++p) {
        const kv_element* e = index.elements[p];
        // Unsigned: below the range wraps beyond it; null lies below every element.
        if (reinterpret_cast<std::uintptr_t>(e) - lo > span)
            continue;
        for (std::size_t s = slot(e); table[s] != nullptr; s = (s + 1) & mask)
            if (table[s] == e) {
                where.emplace(e, static_cast<std::uint32_t>(p));
                break;
            }
    }
}

// Takes the element at the position out of the grid's answers, and out of the changed elements
// kept apart.
void index_drop(kv_spatial_index& index, std::uint32_t position) {
    index.elements[position] = nullptr;
    if (const auto at = index.moved_at.find(position); at != index.moved_at.end()) {
        const std::size_t i = at->second;
        index.moved_at.erase(at);
        if (i + 1 != index.moved.size()) {
            index.moved[i] = index.moved.back();
            index.moved_at[index.moved[i].first] = i;
        }
        index.moved.pop_back();
    }
    while (index.first_live < index.elements.size() && index.elements[index.first_live] == nullptr)
        ++index.first_live;
}

// Asks the bounds of the element at the position again, as index_build asks them.
void index_rebound(kv_spatial_index& index, kv_drawing* drawing, std::uint32_t position) {
    const kv_element* e = index.elements[position];
    if (e == nullptr)
        return;
    const auto always = [&index, position] {
        if (std::find(index.always_added.begin(), index.always_added.end(), position) ==
            index.always_added.end()) {
            index.always_added.push_back(position);
            index.always.push_back(position);
        }
    };
    if (e->type < 0 || e->type >= KV_NTYPES ||
        !kv_bounds_from_geometry[static_cast<std::size_t>(e->type)]) {
        always();
        return;
    }
    kv_rect b{};
    if (elem_bounds(e, drawing->view, &b) == 0)
        return;
    b = elem_rect_ordered(b);
    if (!finite(b)) {
        always();
        return;
    }
    const auto [at, fresh] = index.moved_at.emplace(position, index.moved.size());
    if (fresh)
        index.moved.emplace_back(position, b);
    else
        index.moved[at->second].second = b;
}

// Brings the grid up to the present count of edits by following the edits since its count in
// place; false when one of them is of a kind it cannot follow, the log no longer holds them all,
// or the grid kept too many changed elements apart. The grid must then be made again.
bool index_follow(kv_spatial_index& index, kv_drawing* drawing) {
    const std::uint64_t from = index.serial;
    const std::uint64_t to = kv_edit_serial;
    if (to - from >= KV_EDIT_LOG)
        return false;
    // The elements the edits name that may be in the grid: not those made since, which are not
    // in it before they are added.
    std::unordered_set<const kv_element*> made;
    std::vector<const kv_element*> named;
    for (std::uint64_t s = from + 1; s <= to; ++s) {
        const kv_edit_note& note = kv_edit_log[s % KV_EDIT_LOG];
        switch (note.kind) {
        case kv_edit_kind::any:
            return false;
        case kv_edit_kind::created:
            made.insert(note.element);
            break;
        case kv_edit_kind::unlinking:
            if (note.drawing != drawing)
                break;
            [[fallthrough]];
        case kv_edit_kind::shape:
        case kv_edit_kind::freed:
            if (note.element != nullptr && made.count(note.element) == 0)
                named.push_back(note.element);
            if (note.kind == kv_edit_kind::freed)
                made.erase(note.element);
            break;
        case kv_edit_kind::added:
            break;
        }
    }
    std::sort(named.begin(), named.end(), std::less<const kv_element*>{});
    named.erase(std::unique(named.begin(), named.end()), named.end());
    std::unordered_map<const kv_element*, std::uint32_t> where;
    find_positions(index, named, where);
    // The edits in their order. An element made since must have been added to some drawing's
    // list or freed by now; else it may sit in this list without the grid knowing.
    made.clear();
    std::vector<std::uint32_t> changed;
    for (std::uint64_t s = from + 1; s <= to; ++s) {
        const kv_edit_note& note = kv_edit_log[s % KV_EDIT_LOG];
        const auto it = where.find(note.element);
        switch (note.kind) {
        case kv_edit_kind::any:
            return false;
        case kv_edit_kind::created:
            made.insert(note.element);
            break;
        case kv_edit_kind::shape:
            if (it != where.end())
                changed.push_back(it->second);
            break;
        case kv_edit_kind::freed:
            made.erase(note.element);
            if (it != where.end()) {
                index_drop(index, it->second);
                where.erase(it);
            }
            break;
        case kv_edit_kind::unlinking:
            if (note.drawing != drawing)
                break;
            if (it == where.end())
                return false;
            index_drop(index, it->second);
            where.erase(it);
            break;
        case kv_edit_kind::added:
            made.erase(note.element);
            if (note.drawing != drawing)
                break;
            if (it != where.end() || index.elements.size() >= UINT32_MAX)
                return false;
            {
                const auto position = static_cast<std::uint32_t>(index.elements.size());
                index.elements.push_back(const_cast<kv_element*>(note.element));
                where.emplace(note.element, position);
                changed.push_back(position);
            }
            break;
        }
    }
    if (!made.empty())
        return false;
    for (const std::uint32_t position : changed)
        index_rebound(index, drawing, position);
    if (index.moved.size() + index.always_added.size() > KV_INDEX_MAX_MOVED)
        return false;
    // The list starts with the first element the grid holds.
    while (index.first_live < index.elements.size() && index.elements[index.first_live] == nullptr)
        ++index.first_live;
    if (drawing->elements == nullptr || index.first_live >= index.elements.size() ||
        reinterpret_cast<std::uintptr_t>(index.elements[index.first_live]) !=
            list_value(drawing->elements))
        return false;
    index.serial = to;
    index.head = drawing->elements;
    index.found_valid = false;
    ++index_counts.followed;
    return true;
}

bool same_rect(const kv_rect& a, const kv_rect& b) {
    return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

} // namespace

kv_elem_source drawing_candidates(kv_drawing* drawing, const kv_rect& asked) {
    if (drawing == nullptr)
        return kv_elem_source(nullptr);
    const kv_elem_source whole(drawing->elements);
    const kv_rect area = elem_rect_ordered(asked);
    if (!index_enabled || !finite(area) || drawing->elements == nullptr)
        return whole;
    kv_spatial_index* index = drawing->index;
    if (index != nullptr && !index->broken && index->serial != kv_edit_serial &&
        !index_follow(*index, drawing))
        index->broken = true;
    if (index == nullptr || index->broken || index->serial != kv_edit_serial ||
        index->head != drawing->elements) {
        // A short list is walked; counting it costs no more than the walk.
        if (index_min_elements > 0) {
            std::size_t n = 0;
            for (kv_list_node* node = drawing->elements; node != nullptr && n < index_min_elements;
                 node = list_next(node))
                ++n;
            if (n < index_min_elements)
                return whole;
        }
        if (index == nullptr) {
            index = new (std::nothrow) kv_spatial_index;
            if (index == nullptr)
                return whole;
            drawing->index = index;
        }
        // A search between two changes walks; making the grid pays from the second search on.
        if (index->asked != kv_edit_serial) {
            index->asked = kv_edit_serial;
            return whole;
        }
        index_build(*index, drawing);
    }
    if (index->found_valid && same_rect(index->found_area, area))
        return {drawing->elements, &index->found, area};
    const int x0 = index->x.cell(area.xmin);
    const int x1 = index->x.cell(area.xmax);
    const int y0 = index->y.cell(area.ymin);
    const int y1 = index->y.cell(area.ymax);
    const auto cells =
        static_cast<std::size_t>(x1 - x0 + 1) * static_cast<std::size_t>(y1 - y0 + 1);
    const std::size_t total = index->elements.size();
    // An area over a large part of the drawing is served as well by the walk.
    if (cells > total / 8 + 16)
        return whole;
    std::vector<std::uint32_t>& positions = index->positions;
    positions.assign(index->always.begin(), index->always.end());
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            const std::size_t c = static_cast<std::size_t>(cy) * index->x.cells + cx;
            positions.insert(positions.end(), index->entries.begin() + index->cell_start[c],
                             index->entries.begin() + index->cell_start[c + 1]);
        }
    for (const auto& [position, b] : index->moved)
        if (b.xmin <= area.xmax && b.xmax >= area.xmin && b.ymin <= area.ymax &&
            b.ymax >= area.ymin)
            positions.push_back(position);
    if (positions.size() > total / 2)
        return whole;
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    index->found.clear();
    for (const std::uint32_t p : positions)
        if (index->elements[p] != nullptr)
            index->found.push_back(index->elements[p]);
    index->found_area = area;
    index->found_valid = true;
    return {drawing->elements, &index->found, area};
}

} // namespace kelvo
