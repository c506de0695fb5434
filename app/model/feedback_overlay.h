// Inverting figures on a view's window surface: rubber bands and point markers.
//
// Figures are drawn with inverting raster operations straight onto the surface the engine draws
// on, so drawing one twice removes it without a redraw. Every figure of a window goes through
// the window's overlay, which knows what is shown, so no figure is ever left behind:
// - a figure lives in a slot; showing a slot erases its old figure first, hiding a slot that
//   shows nothing does nothing;
// - before the engine draws on the window an OverlayPause takes every figure off the surface;
//   when the outermost pause ends, the figures still shown are drawn again (a new element, a
//   blink or a drag leaves them in place). Figures shown during a pause are drawn at its end;
// - a full redraw (a repaint request, a resize, a scroll, a zoom) calls Forget: the figures went
//   with the old picture, their owners hear of it and draw anew at their next move;
// - the world markers' slot may hold very many small figures, added and removed one at a time.
//   Their pixels are also kept in a mask of the surface, in tiles: a pause inverts the tiles
//   the markers touched instead of drawing every marker twice.
#pragma once

#include <QImage>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace platform::gdi {
struct Dc;
}
namespace platform::wnd {
class Window;
}

namespace velmar {

enum class FigureShape {
    // The outline of the rectangle between the two points, inverted (xor, white pen); the
    // inside stays.
    xor_rectangle,
    // The line between the two points (not-xor, black pen), its last pixel left out.
    notxor_line,
    // The ellipse in the box between the two points (xor, white pen), the inside untouched.
    xor_ellipse,
    // The small inverting circle of a snap marker in the box (x - 3, y - 3, x + 3, y + 3) around
    // the first point (xor, white pen, black brush).
    marker,
};

struct Figure {
    FigureShape shape = FigureShape::marker;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // window points
    friend bool operator==(const Figure&, const Figure&) = default;
};

// The slots: one for each owner of a figure.
enum OverlaySlot : int {
    kSlotSelectBand = 0, // the selection loop's window
    kSlotInputMarker,    // the point input's marker on the reference line
    kSlotTrackBand,      // the view's rubber band
    kSlotTrackMarker,    // the view's marker on the reference line
    kSlotMarker,         // the marker drawn by DrawMarker
    kSlotWorldMarkers,   // the markers held by DrawWorldMarker
    kSlotCount
};

class FeedbackOverlay {
public:
    // The overlay of a window record; it lives as long as the record (the whole run).
    static FeedbackOverlay& Of(platform::wnd::Window* window);
    // The overlay of a view widget's window, or null when the widget backs no window record.
    static FeedbackOverlay* Of(QWidget* view);

    // Erases the slot's shown figure and draws the new one (at the end of a running pause).
    void Show(int slot, const Figure& figure);
    // The same for a figure made of several shapes (an empty list hides the slot).
    void Show(int slot, std::vector<Figure> figures);
    // Adds one figure to the slot's shown figures and draws only it (at the end of a running
    // pause).
    void Add(int slot, const Figure& figure);
    // Erases the slot's figure at index, one of Count(slot), and moves the last figure into its
    // place.
    void RemoveAt(int slot, std::size_t index);
    // The number of figures the slot shows (0 when hidden).
    std::size_t Count(int slot) const;
    // Erases the slot's figure when one is shown.
    void Hide(int slot);
    bool IsShown(int slot) const;
    // The slot's shown figure (the first shape of several); meaningful only while IsShown.
    const Figure& Shown(int slot) const;
    // Erases every shown figure.
    void HideAll();
    // The picture was drawn anew: every figure is gone without being erased; the owners of
    // shown figures are told (their listeners run).
    void Forget();
    // Called when Forget drops the slot's shown figure; an empty function for none.
    void SetForgetListener(int slot, std::function<void()> listener);

    bool Paused() const { return pauses_ > 0; }

private:
    friend class OverlayPause;
    explicit FeedbackOverlay(platform::wnd::Window* window) : window_(window) {}
    void Draw(const Figure& figure) const;
    void Draw(const std::vector<Figure>& figures) const;
    // Inverts every shown figure: takes them off the surface or puts them back.
    void DrawShown();
    void Pause();
    void Resume();
    // Draws a figure of the masked slot and adds its pixels to the mask; while paused the
    // figure is drawn a second time, so that the surface stays without it.
    void DrawMasked(const Figure& figure);
    // Inverts the mask's touched tiles on the surface: the masked slot's figures leave it or
    // come back.
    void InvertMask();
    // Forgets the mask's figures (none touches the surface).
    void ClearMask();
    bool Masked(int slot) const { return slot == kSlotWorldMarkers; }

    struct Entry {
        std::vector<Figure> figures;
        bool shown = false;
        std::function<void()> on_forget;
    };
    platform::wnd::Window* window_;
    std::array<Entry, kSlotCount> slots_{};
    int pauses_ = 0;

    // The masked slot's pixels: each pixel the xor of what its figures changed there; tiles of
    // kTile x kTile pixels, listed once when a figure first touches them.
    static constexpr int kTile = 16;
    QImage mask_;
    std::vector<std::uint8_t> tile_touched_;
    std::vector<int> touched_tiles_;
    // A memory context over a surface-sized bitmap that inverted tiles are copied from.
    platform::gdi::Dc* scratch_dc_ = nullptr;
    QImage* scratch_ = nullptr;
};

// Takes the figures of a window off its surface while the engine draws, and puts those still
// shown back at the end of the outermost pause. Never hold one across a modal loop: the loop's
// own figures would not be drawn until it ends.
class OverlayPause {
public:
    explicit OverlayPause(FeedbackOverlay* overlay);
    explicit OverlayPause(QWidget* view) : OverlayPause(FeedbackOverlay::Of(view)) {}
    ~OverlayPause();
    OverlayPause(const OverlayPause&) = delete;
    OverlayPause& operator=(const OverlayPause&) = delete;

private:
    FeedbackOverlay* overlay_;
};

} // namespace velmar
