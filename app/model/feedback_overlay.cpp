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
    std::unique_ptr<FeedbackOverlay>& overlay = (*overlays)[window];
    if (!overlay)
        overlay.reset(new FeedbackOverlay(window));
    return *overlay;
}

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

void FeedbackOverlay::Show(int slot, std::vector<Figure> figures) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (figures.empty()) {
        Hide(slot);
        return;
    }
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (pauses_ == 0) {
        if (e.shown)
            Draw(e.figures);
        Draw(figures);
    }
    e.figures = std::move(figures);
    e.shown = true;
}

void FeedbackOverlay::Hide(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    Entry& e = slots_[static_cast<std::size_t>(slot)];
    if (!e.shown)
        return;
    if (pauses_ == 0)
        Draw(e.figures);
    e.shown = false;
}

bool FeedbackOverlay::IsShown(int slot) const {
    return slot >= 0 && slot < kSlotCount && slots_[static_cast<std::size_t>(slot)].shown;
}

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

void FeedbackOverlay::DrawShown() const {
    for (const Entry& e : slots_) {
        if (e.shown)
            Draw(e.figures);
    }
}

void FeedbackOverlay::Pause() {
    if (pauses_++ == 0)
        DrawShown();
}

void FeedbackOverlay::Resume() {
    if (pauses_ > 0 && --pauses_ == 0)
        DrawShown();
}

OverlayPause::OverlayPause(FeedbackOverlay* overlay) : overlay_(overlay) {
    if (overlay_ != nullptr)
        overlay_->Pause();
}

OverlayPause::~OverlayPause() {
    if (overlay_ != nullptr)
        overlay_->Resume();
}

} // namespace velmar
