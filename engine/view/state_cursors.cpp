// The cursors of the input state machine: four standard shapes and fourteen of our own drawing,
// each a 32 x 32 picture of black strokes with a white outline, so that it shows on any
// background, turned into AND and XOR masks.
#include "engine/view/state_internal.h"

#include "platform/window/window.h"

#include <cmath>
#include <cstdlib>

namespace kelvo {

namespace {

// Pictures of the made cursors (kv_cursor_entry::mask).
enum kv_cursor_picture : int {
    PIC_THIN_CROSS,
    PIC_LOWER_LEFT,
    PIC_LOWER_RIGHT,
    PIC_UPPER_LEFT,
    PIC_UPPER_RIGHT,
    PIC_LEFT,
    PIC_RIGHT,
    PIC_UPPER,
    PIC_LOWER,
    PIC_MOVE,
    PIC_ROTATE,
    PIC_THICK_CROSS,
    PIC_SMALL_POINTER,
    PIC_LARGE_POINTER,
};

} // namespace

const std::array<kv_cursor_entry, KV_NCURSORS> kv_state_cursors = {{
    {1, 0, 0, 0},
    {0, PIC_THIN_CROSS, 15, 15},
    {0, PIC_LOWER_LEFT, 14, 17},
    {0, PIC_LOWER_RIGHT, 17, 17},
    {0, PIC_UPPER_LEFT, 14, 14},
    {0, PIC_UPPER_RIGHT, 17, 15},
    {0, PIC_LEFT, 13, 15},
    {0, PIC_RIGHT, 18, 16},
    {0, PIC_UPPER, 16, 13},
    {0, PIC_LOWER, 16, 18},
    {0, PIC_MOVE, 15, 15},
    {0, PIC_ROTATE, 16, 16},
    {0, PIC_THICK_CROSS, 15, 15},
    {1, 1, 0, 0},
    {1, 0, 0, 0},
    {0, PIC_SMALL_POINTER, 20, 10},
    {1, 0, 0, 0},
    {0, PIC_LARGE_POINTER, 21, 10},
}};
static_assert(std::size(kv_state_cursors) == KV_NCURSORS);

namespace {

constexpr int KV_CURSOR_SIZE = 32;

// A picture: 0 transparent, 1 black.
struct picture {
    std::array<std::array<std::uint8_t, KV_CURSOR_SIZE>, KV_CURSOR_SIZE> px{};

    void set(int x, int y) {
        if (x >= 0 && x < KV_CURSOR_SIZE && y >= 0 && y < KV_CURSOR_SIZE)
            px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = 1;
    }
    void line(int x0, int y0, int x1, int y1) {
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1;
        const int sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0);
            if (x0 == x1 && y0 == y1)
                return;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A line from (x0, y0) to the tip (x1, y1) with a head of the given length at the tip.
    void arrow(int x0, int y0, int x1, int y1, double head) {
        line(x0, y0, x1, y1);
        head_at(x1, y1, std::atan2(y1 - y0, x1 - x0), head);
    }
    void head_at(int x, int y, double direction, double head) {
        for (const double side : {0.75 * KV_PI, -0.75 * KV_PI})
            line(x, y, x + static_cast<int>(std::lround(head * std::cos(direction + side))),
                 y + static_cast<int>(std::lround(head * std::sin(direction + side))));
    }
};

// A corner handle: a bracket round the corner at the hot spot and an arrow into it; (dx, dy)
// points from the middle of the box towards the corner.
picture corner(int hx, int hy, int dx, int dy) {
    picture p;
    p.line(hx, hy, hx, hy - 10 * dy);
    p.line(hx, hy, hx - 10 * dx, hy);
    p.arrow(hx - 11 * dx, hy - 11 * dy, hx - 3 * dx, hy - 3 * dy, 4);
    return p;
}

// An edge handle: a bar through the hot spot across (dx, dy) and an arrow pointing to it.
picture edge(int hx, int hy, int dx, int dy) {
    picture p;
    p.line(hx - 7 * dy, hy - 7 * dx, hx + 7 * dy, hy + 7 * dx);
    p.arrow(hx - 12 * dx, hy - 12 * dy, hx - 2 * dx, hy - 2 * dy, 4);
    return p;
}

picture cross(int half_width) {
    picture p;
    for (int w = -half_width; w <= half_width; ++w) {
        p.line(15 + w, 3, 15 + w, 27);
        p.line(3, 15 + w, 27, 15 + w);
    }
    return p;
}

picture drawn(int which) {
    switch (which) {
    case PIC_THIN_CROSS:
        return cross(0);
    case PIC_THICK_CROSS:
        return cross(1);
    case PIC_LOWER_LEFT:
        return corner(14, 17, -1, 1);
    case PIC_LOWER_RIGHT:
        return corner(17, 17, 1, 1);
    case PIC_UPPER_LEFT:
        return corner(14, 14, -1, -1);
    case PIC_UPPER_RIGHT:
        return corner(17, 15, 1, -1);
    case PIC_LEFT:
        return edge(13, 15, -1, 0);
    case PIC_RIGHT:
        return edge(18, 16, 1, 0);
    case PIC_UPPER:
        return edge(16, 13, 0, -1);
    case PIC_LOWER:
        return edge(16, 18, 0, 1);
    case PIC_MOVE: {
        picture p;
        p.arrow(15, 15, 15, 3, 4);
        p.arrow(15, 15, 15, 27, 4);
        p.arrow(15, 15, 3, 15, 4);
        p.arrow(15, 15, 27, 15, 4);
        return p;
    }
    case PIC_ROTATE: {
        // Two arcs round the hot spot, each ending in a head that turns counter-clockwise.
        picture p;
        constexpr double r = 10.0;
        for (const double from : {0.2, KV_PI + 0.2}) {
            const double to = from + KV_PI - 0.6;
            int lx = 0;
            int ly = 0;
            for (int i = 0; i <= 24; ++i) {
                const double a = from + (to - from) * i / 24.0;
                const int x = 16 + static_cast<int>(std::lround(r * std::cos(a)));
                const int y = 16 - static_cast<int>(std::lround(r * std::sin(a)));
                if (i > 0)
                    p.line(lx, ly, x, y);
                lx = x;
                ly = y;
            }
            p.head_at(lx, ly, -(to + KV_PI_2), 4);
        }
        return p;
    }
    case PIC_SMALL_POINTER:
        return [] {
            picture p;
            p.arrow(10, 20, 20, 10, 4);
            return p;
        }();
    case PIC_LARGE_POINTER:
        return [] {
            picture p;
            p.arrow(5, 26, 21, 10, 7);
            return p;
        }();
    default:
        return {};
    }
}

// AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent; the white outline is every
// transparent pixel next to a black one.
const wnd::Cursor* make_cursor(const kv_cursor_entry& entry) {
    const picture p = drawn(entry.mask);
    std::array<std::uint8_t, 128> and_mask{};
    std::array<std::uint8_t, 128> xor_mask{};
    and_mask.fill(0xFF);
    for (int y = 0; y < KV_CURSOR_SIZE; ++y)
        for (int x = 0; x < KV_CURSOR_SIZE; ++x) {
            bool black = p.px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] != 0;
            bool near = false;
            for (int ny = y - 1; ny <= y + 1; ++ny)
                for (int nx = x - 1; nx <= x + 1; ++nx)
                    if (nx >= 0 && nx < KV_CURSOR_SIZE && ny >= 0 && ny < KV_CURSOR_SIZE &&
                        p.px[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)] != 0)
                        near = true;
            if (!black && !near)
                continue;
            const auto byte = static_cast<std::size_t>(4 * y + x / 8);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            and_mask[byte] = static_cast<std::uint8_t>(and_mask[byte] & ~bit);
            if (!black)
                xor_mask[byte] = static_cast<std::uint8_t>(xor_mask[byte] | bit);
        }
    return wnd::cursor_create(entry.hot_x, entry.hot_y, and_mask, xor_mask);
}

} // namespace

void state_cursors_make(kv_state* state) {
    for (std::size_t i = 0; i < kv_state_cursors.size(); ++i) {
        const kv_cursor_entry& entry = kv_state_cursors[i];
        if (entry.standard != 0)
            state->cursors[i] = wnd::cursor_standard(entry.mask == 1 ? wnd::StandardCursor::IBeam
                                                                     : wnd::StandardCursor::Arrow);
        else
            state->cursors[i] = make_cursor(entry);
    }
}

void state_cursors_free(kv_state* state) {
    for (std::size_t i = 0; i < kv_state_cursors.size(); ++i) {
        if (kv_state_cursors[i].standard == 0)
            wnd::cursor_destroy(const_cast<wnd::Cursor*>(state->cursors[i]));
        state->cursors[i] = nullptr;
    }
}

} // namespace kelvo
