// The cursors of the snap modes: a cross hair with a mark of the mode in its lower right corner;
// those of the selection kinds: a pick box with a mark of the kind (the window selection a cross
// hair with a dashed frame). All drawn black with a white rim so that they show on light and
// dark drawings alike.
#include <array>
#include <cstdint>

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "platform/appkit/resources.h"

namespace velmar::res {

namespace {

enum class Mark {
    None,
    End,
    Middle,
    Diamond,
    SymbolRef,
    TextRef,
    Cross,
    Circle,
    Along,
    Area,
    Window
};

// What the hot spot shows: a cross hair for points, a pick box for elements.
enum class Base { CrossHair, PickBox };

constexpr int kSize = 32;
constexpr int kHot = 15; // the cross hair's centre

struct Masks {
    std::array<std::uint8_t, 128> and_mask{};
    std::array<std::uint8_t, 128> xor_mask{};
};

constexpr int iabs(int v) {
    return v < 0 ? -v : v;
}

constexpr bool cross_hair(int x, int y) {
    const int dx = iabs(x - kHot);
    const int dy = iabs(y - kHot);
    return (x == kHot && dy >= 2 && dy <= 12) || (y == kHot && dx >= 2 && dx <= 12);
}

// A hollow square of 7 pixels around the hot spot with short arms outside it.
constexpr bool pick_box(int x, int y) {
    const int dx = iabs(x - kHot);
    const int dy = iabs(y - kHot);
    const bool square = (dx == 3 && dy <= 3) || (dy == 3 && dx <= 3);
    return square || (x == kHot && dy >= 6 && dy <= 10) || (y == kHot && dx >= 6 && dx <= 10);
}

// The mark, in a 9 x 9 box whose centre is (u, v) = (0, 0).
constexpr bool mark_pixel(Mark mark, int u, int v) {
    if (iabs(u) > 4 || iabs(v) > 4)
        return false;
    switch (mark) {
    case Mark::None:
        return false;
    case Mark::End: // a line ending in a filled square
        return (v == 3 && u <= 0) || (u >= 1 && u <= 3 && v >= 2 && v <= 4);
    case Mark::Middle: // a line with a tick in its middle
        return v == 2 || (u == 0 && v >= -1);
    case Mark::Diamond:
        return iabs(u) + iabs(v) == 3;
    case Mark::SymbolRef: // a square with its reference dot
        return iabs(u) == 3 || iabs(v) == 3 || (u == 0 && v == 0);
    case Mark::TextRef: // a "T" with the dot at its foot
        return v == -4 || (u == 0 && v <= 2) || (iabs(u) <= 1 && v == 4);
    case Mark::Cross: // two lines crossing
        return u == v || u == -v;
    case Mark::Circle: // a circle and its centre
        return (u == 0 && v == 0) || iabs(u * u + v * v - 12) <= 3;
    case Mark::Along: // a slanted line
        return u == -v || u == -v + 1;
    case Mark::Area: // a filled triangle
        return v >= -3 && 2 * iabs(u) <= v + 4;
    case Mark::Window: // a dashed frame
        return (iabs(u) == 4 || iabs(v) == 4) && (u + v) % 2 == 0;
    }
    return false;
}

constexpr bool black(Mark mark, Base base, int x, int y) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return false;
    const bool hot = base == Base::CrossHair ? cross_hair(x, y) : pick_box(x, y);
    return hot || mark_pixel(mark, x - 25, y - 25);
}

constexpr bool rim(Mark mark, Base base, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (black(mark, base, x + dx, y + dy))
                return true;
    return false;
}

// AND 1 / XOR 0 leaves the screen, AND 0 / XOR 0 is black, AND 0 / XOR 1 is white; the most
// significant bit is the leftmost pixel.
constexpr Masks draw(Mark mark, Base base = Base::CrossHair) {
    Masks m;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const auto byte = static_cast<std::size_t>(y * 4 + x / 8);
            const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
            if (black(mark, base, x, y))
                continue;
            if (rim(mark, base, x, y))
                m.xor_mask[byte] |= bit;
            else
                m.and_mask[byte] |= bit;
        }
    return m;
}

constexpr Masks kCursor = draw(Mark::None);
constexpr Masks kEnd = draw(Mark::End);
constexpr Masks kMiddle = draw(Mark::Middle);
constexpr Masks kMode3 = draw(Mark::Diamond);
constexpr Masks kSymbolRef = draw(Mark::SymbolRef);
constexpr Masks kTextRef = draw(Mark::TextRef);
constexpr Masks kIntersection = draw(Mark::Cross);
constexpr Masks kCentre = draw(Mark::Circle);
constexpr Masks kAlong = draw(Mark::Along);
constexpr Masks kSelectAny = draw(Mark::None, Base::PickBox);
constexpr Masks kSelectSymbol = draw(Mark::SymbolRef, Base::PickBox);
constexpr Masks kSelectArea = draw(Mark::Area, Base::PickBox);
constexpr Masks kSelectText = draw(Mark::TextRef, Base::PickBox);
constexpr Masks kSelectLine = draw(Mark::Along, Base::PickBox);
constexpr Masks kSelectCircle = draw(Mark::Circle, Base::PickBox);
constexpr Masks kSelectWindow = draw(Mark::Window);

constexpr platform::appkit::CursorResource cursor(int id, const Masks& m) {
    return {id, kHot, kHot, m.and_mask.data(), m.xor_mask.data()};
}

constexpr platform::appkit::CursorResource kCursors[] = {
    cursor(IDC_SNAP_CURSOR, kCursor),
    cursor(IDC_SNAP_END, kEnd),
    cursor(IDC_SNAP_MIDDLE, kMiddle),
    cursor(IDC_SNAP_MODE3, kMode3),
    cursor(IDC_SNAP_SYMBOL_REF, kSymbolRef),
    cursor(IDC_SNAP_TEXT_REF, kTextRef),
    cursor(IDC_SNAP_INTERSECTION, kIntersection),
    cursor(IDC_SNAP_CENTRE, kCentre),
    cursor(IDC_SNAP_ALONG_LINE, kAlong),
    cursor(IDC_SELECT_ANY, kSelectAny),
    cursor(IDC_SELECT_SYMBOL, kSelectSymbol),
    cursor(IDC_SELECT_AREA, kSelectArea),
    cursor(IDC_SELECT_TEXT, kSelectText),
    cursor(IDC_SELECT_LINE, kSelectLine),
    cursor(IDC_SELECT_CIRCLE, kSelectCircle),
    cursor(IDC_SELECT_WINDOW, kSelectWindow),
};

} // namespace

void install_cursors() {
    platform::appkit::set_cursor_table(kCursors);
}

} // namespace velmar::res
