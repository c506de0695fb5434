/*
 * Draws temporary figures straight onto a window's surface by inverting pixels, so that drawing a
 * figure a second time takes it away without repainting what lies beneath. Figures are kept in
 * numbered slots, and a change to a slot inverts only what has to vanish or appear. Slots that
 * Masked accepts gather their pixel changes in one mask, which is inverted tile by tile; the
 * others are redrawn figure by figure. The slots must match the surface: painting beneath the
 * figures belongs between Pause and Resume, and a surface drawn anew calls for Forget.
 */
#include "app/model/feedback_overlay.h"

#include "platform/gdi/gdi.h"
#include "platform/window/surface_widget.h"
#include "platform/window/window.h"

#include <QWidget>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>

namespace velmar {

namespace gdi = platform::gdi;

FeedbackOverlay& FeedbackOverlay::Of(platform::wnd::Window* window) {
    // Window records live for the whole run, and so do their overlays (kept reachable).
    static auto* overlays =
        new std::unordered_map<platform::wnd::Window*, std::unique_ptr<FeedbackOverlay>>;
    // Indexing adds an empty entry for a window not met before, which the test below fills. The
    // overlay itself lives on the heap, so the returned reference stays valid when the map grows.
    std::unique_ptr<FeedbackOverlay>& overlay = (*overlays)[window];
    if (!overlay)
        overlay.reset(new FeedbackOverlay(window));
    return *overlay;
}

// Null for a null view, for a widget of another class and for a surface without a window record,
// so callers must test the answer.
FeedbackOverlay* FeedbackOverlay::Of(QWidget* view) {
    auto* surface = dynamic_cast<platform::wnd::SurfaceWidget*>(view);
    if (surface == nullptr || surface->record() == nullptr)
        return nullptr;
    return &Of(surface->record());
}

void FeedbackOverlay::Draw(const Figure& f) const {
    gdi::Dc* dc = window_->dc();
    if (dc == nullptr)
        return;
    const bool line = f.shape == FigureShape::notxor_line;
    // Both pairs invert the pixel: xor with the white pen and not-xor with the black pen each turn
    // 123456 into edcba9, and a second pass turns it back.
    const int old_rop = gdi::set_rop2(dc, line ? gdi::RopNotXor : gdi::RopXor);
    gdi::Object* old_pen = gdi::select_object(
        dc, gdi::stock(line ? gdi::StockObject::BlackPen : gdi::StockObject::WhitePen));
    gdi::StockObject brush = gdi::StockObject::BlackBrush; // xor with black leaves the inside
    if (line)
        brush = gdi::StockObject::WhiteBrush;
    else if (f.shape == FigureShape::xor_ellipse)
        brush = gdi::StockObject::NullBrush;
    gdi::Object* old_brush = gdi::select_object(dc, gdi::stock(brush));
    switch (f.shape) {
    case FigureShape::xor_rectangle:
        // The corners may come in any order, so they are sorted first.
        gdi::rectangle(dc, std::min(f.x1, f.x2), std::min(f.y1, f.y2), std::max(f.x1, f.x2),
                       std::max(f.y1, f.y2));
        break;
    case FigureShape::notxor_line:
        gdi::move_to(dc, f.x1, f.y1);
        gdi::line_to(dc, f.x2, f.y2);
        break;
    case FigureShape::xor_ellipse:
        gdi::ellipse(dc, std::min(f.x1, f.x2), std::min(f.y1, f.y2), std::max(f.x1, f.x2),
                     std::max(f.y1, f.y2));
        break;
    case FigureShape::marker:
        gdi::ellipse(dc, f.x1 - 3, f.y1 - 3, f.x1 + 3, f.y1 + 3);
        break;
    }
    // The window's own dc is used, so pen, brush and raster operation must go back or later
    // painting would invert too.
    gdi::select_object(dc, old_brush);
    gdi::select_object(dc, old_pen);
    gdi::set_rop2(dc, old_rop);
}

void FeedbackOverlay::Draw(const std::vector<Figure>& figures) const {
    for (const Figure& f : figures)
        Draw(f);
}

void FeedbackOverlay::Show(int slot, const Figure& figure) {
    Show(slot, std::vector<Figure>{figure});
}

// Replaces everything the slot shows; an empty list hides it. While paused the new figures are
// only recorded, and the last Resume draws them.
void FeedbackOverlay::Show(int slot, std::vector<Figure> figures) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (figures.empty()) {
        Hide(slot);
        return;
    }
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (Masked(slot)) {
        // The old figures are taken off through the mask before it is cleared, as the mask is what
        // knows their pixels. During a pause they are off the surface already, and inverting would
        // bring them back.
        if (e.shown && pauses_ == 0)
            InvertMask();
        ClearMask();
        e.figures = std::move(figures);
        e.shown = true;
        for (const Figure& f : e.figures)
            DrawMasked(f);
        return;
    }
    if (pauses_ == 0) {
        if (e.shown)
            Draw(e.figures);
        // Must come before the move below, which leaves the parameter without its figures.
        Draw(figures);
    }
    e.figures = std::move(figures);
    e.shown = true;
}

void FeedbackOverlay::Add(int slot, const Figure& figure) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (!e.shown) {
        // Hide and Forget leave the old figures in the list; without this they would come back
        // with the new one.
        e.figures.clear();
        if (Masked(slot))
            ClearMask();
    }
    e.figures.push_back(figure);
    e.shown = true;
    if (Masked(slot))
        DrawMasked(figure);
    else if (pauses_ == 0)
        Draw(figure);
}

void FeedbackOverlay::RemoveAt(int slot, std::size_t index) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (!e.shown || index >= e.figures.size())
        return;
    // Inverting: the figure drawn again at its place goes away.
    if (Masked(slot))
        DrawMasked(e.figures[index]);
    else if (pauses_ == 0)
        Draw(e.figures[index]);
    // The last figure takes the freed place, so removal is quick but changes the order: removing 1
    // of 0..3 moves figure 3 to place 1. A caller with a parallel list must make the same move.
    e.figures[index] = e.figures.back();
    e.figures.pop_back();
    if (e.figures.empty()) {
        e.shown = false;
        if (Masked(slot))
            ClearMask();
    }
}

std::size_t FeedbackOverlay::Count(int slot) const {
    // A hidden slot may still hold its old figures, so the flag decides and not the list.
    if (!IsShown(slot))
        return 0;
    return slots_[static_cast<std::size_t>(slot)].figures.size();
}

void FeedbackOverlay::Hide(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (!e.shown)
        return;
    if (Masked(slot)) {
        if (pauses_ == 0)
            InvertMask();
        ClearMask();
    } else if (pauses_ == 0) {
        Draw(e.figures);
    }
    // Only the flag drops; the figures stay listed until Add clears or Show replaces them.
    e.shown = false;
}

bool FeedbackOverlay::IsShown(int slot) const {
    return slot >= 0 && slot < kSlotCount && slots_[static_cast<std::size_t>(slot)].shown;
}

// The slot is clamped into range, so -1 answers for slot 0. A hidden slot still answers its last
// first figure; a default figure comes back only for an empty list.
const Figure& FeedbackOverlay::Shown(int slot) const {
    static const Figure kNone;
    const Entry& e = slots_[static_cast<std::size_t>(std::clamp(slot, 0, kSlotCount - 1))];
    return e.figures.empty() ? kNone : e.figures.front();
}

void FeedbackOverlay::HideAll() {
    for (int slot = 0; slot < kSlotCount; ++slot)
        Hide(slot);
}

void FeedbackOverlay::Forget() {
    // Listeners may show figures again; they are told after every slot is cleared.
    std::array<bool, kSlotCount> dropped{};
    // Nothing is inverted here: the figures are already gone from the surface, and drawing them
    // would put them back.
    ClearMask();
    for (std::size_t i = 0; i < slots_.size(); ++i)
        dropped[i] = std::exchange(slots_[i].shown, false);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (dropped[i] && slots_[i].on_forget)
            slots_[i].on_forget();
    }
}

void FeedbackOverlay::SetForgetListener(int slot, std::function<void()> listener) {
    if (slot >= 0 && slot < kSlotCount)
        slots_[static_cast<std::size_t>(slot)].on_forget = std::move(listener);
}

// Inverts every shown slot once, which takes the figures off when they are on the surface and puts
// them on when they are not. Pause and Resume both rely on this.
void FeedbackOverlay::DrawShown() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Entry& e = slots_[static_cast<std::size_t>(slot)];
        if (!e.shown)
            continue;
        if (Masked(slot))
            InvertMask();
        else
            Draw(e.figures);
    }
}

// Draws one figure and records what it changed by comparing the surface before and after, so the
// mask needs no knowledge of shapes.
void FeedbackOverlay::DrawMasked(const Figure& f) {
    const QImage& surface = window_->surface();
    if (window_->dc() == nullptr || surface.format() != QImage::Format_RGB32)
        return;
    if (mask_.size() != surface.size()) {
        // A new surface: nothing of the old mask's figures is on it.
        mask_ = QImage(surface.size(), QImage::Format_RGB32);
        mask_.fill(0u);
        const int columns = (surface.width() + kTile - 1) / kTile;
        const int rows = (surface.height() + kTile - 1) / kTile;
        tile_touched_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
        touched_tiles_.clear();
    }
    // Every pixel a figure can change lies within 4 pixels of its points (a marker's circle
    // within 3 of its centre).
    const QRect box = QRect(QPoint(std::min(f.x1, f.x2) - 4, std::min(f.y1, f.y2) - 4),
                            QPoint(std::max(f.x1, f.x2) + 4, std::max(f.y1, f.y2) + 4))
                          .intersected(surface.rect());
    if (box.isEmpty()) {
        Draw(f);
        if (pauses_ > 0)
            Draw(f);
        return;
    }
    const QImage before = surface.copy(box);
    Draw(f);
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const auto* now = reinterpret_cast<const QRgb*>(surface.constScanLine(y)) + box.left();
        // The copy starts at row 0, so surface row y is its row y - box.top().
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y - box.top()));
        auto* mask = reinterpret_cast<QRgb*>(mask_.scanLine(y)) + box.left();
        for (int x = 0; x < box.width(); ++x)
            mask[x] ^= now[x] ^ was[x];
    }
    const int columns = (mask_.width() + kTile - 1) / kTile;
    for (int ty = box.top() / kTile; ty <= box.bottom() / kTile; ++ty) {
        for (int tx = box.left() / kTile; tx <= box.right() / kTile; ++tx) {
            const auto tile = static_cast<std::size_t>(ty * columns + tx);
            // Each tile is listed once; listed twice, it would be inverted twice by InvertMask and
            // so look unchanged.
            if (tile_touched_[tile] == 0) {
                tile_touched_[tile] = 1;
                touched_tiles_.push_back(static_cast<int>(tile));
            }
        }
    }
    // While paused the surface stays without the figure: drawn twice it leaves every pixel.
    if (pauses_ > 0)
        Draw(f);
}

// Applies the mask to the surface by xor, so one call shows the masked figures and the next
// removes them. A mask of another size belongs to an earlier surface and is left unused.
void FeedbackOverlay::InvertMask() {
    gdi::Dc* dc = window_->dc();
    const QImage& surface = window_->surface();
    if (dc == nullptr || touched_tiles_.empty() || mask_.size() != surface.size())
        return;
    if (scratch_ == nullptr || scratch_->size() != surface.size()) {
        if (scratch_dc_ == nullptr)
            scratch_dc_ = gdi::dc_create_memory();
        gdi::Bitmap* bitmap = gdi::bitmap_create(surface.width(), surface.height());
        if (scratch_dc_ == nullptr || bitmap == nullptr)
            return;
        // Selecting the new bitmap answers the one it replaces, which is deleted only once it is
        // out of the dc.
        gdi::object_delete(gdi::select_object(scratch_dc_, bitmap));
        scratch_ = &bitmap->image;
    }
    // Each tile is inverted in the scratch image and copied onto the surface, which reports the
    // changed area once.
    const int columns = (mask_.width() + kTile - 1) / kTile;
    gdi::dc_hold_damage(dc);
    for (const int tile : touched_tiles_) {
        // Tiles are numbered by rows: with 3 columns, tile 7 is column 1 of row 2. Tiles at the
        // right and bottom edges may reach past the surface and are cut.
        const QRect area = QRect((tile % columns) * kTile, (tile / columns) * kTile, kTile, kTile)
                               .intersected(surface.rect());
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* on = reinterpret_cast<const QRgb*>(surface.constScanLine(y)) + area.left();
            const auto* mask = reinterpret_cast<const QRgb*>(mask_.constScanLine(y)) + area.left();
            auto* to = reinterpret_cast<QRgb*>(scratch_->scanLine(y)) + area.left();
            for (int x = 0; x < area.width(); ++x)
                to[x] = on[x] ^ mask[x];
        }
        gdi::bit_blt(dc, area.left(), area.top(), area.width(), area.height(), scratch_dc_,
                     area.left(), area.top());
    }
    gdi::dc_release_damage(dc);
}

// Wipes only the touched tiles, so the cost follows the figures and not the window size.
void FeedbackOverlay::ClearMask() {
    const int columns = (mask_.width() + kTile - 1) / kTile;
    for (const int tile : touched_tiles_) {
        const QRect area = QRect((tile % columns) * kTile, (tile / columns) * kTile, kTile, kTile)
                               .intersected(mask_.rect());
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(mask_.scanLine(y)) + area.left(), area.width(), 0u);
        tile_touched_[static_cast<std::size_t>(tile)] = 0;
    }
    touched_tiles_.clear();
}

// Pauses nest: only the first takes the figures off and only the matching last Resume puts them
// back. A Resume without a Pause does nothing.
void FeedbackOverlay::Pause() {
    if (pauses_++ == 0)
        DrawShown();
}

void FeedbackOverlay::Resume() {
    if (pauses_ > 0 && --pauses_ == 0)
        DrawShown();
}

// Holds a pause for the life of the object, so every way out of a scope resumes. A null overlay is
// allowed, which lets the answer of Of for a view be passed on untested.
OverlayPause::OverlayPause(FeedbackOverlay* overlay) : overlay_(overlay) {
    if (overlay_ != nullptr)
        overlay_->Pause();
}

OverlayPause::~OverlayPause() {
    if (overlay_ != nullptr)
        overlay_->Resume();
}

} // namespace velmar
