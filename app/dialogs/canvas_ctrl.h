// The window an engine view draws into, placed on the dialogs that show an engine preview.
//
// The engine draws into the control's window surface; a paint event only shows that surface. The
// dialog that binds an engine view to the control's window record gives it its redraw, which the
// control runs when it is shown and when its size changes; the dialog runs it after it changed
// the preview.
#pragma once

#include "include/kelvo.h"
#include "platform/window/surface_widget.h"

#include <functional>

namespace velmar {

class CCanvasCtrl : public platform::wnd::SurfaceWidget {
public:
    explicit CCanvasCtrl(QWidget* parent = nullptr);

    // The handle the engine view is formed and assigned on.
    kelvo_window Handle() const { return reinterpret_cast<kelvo_window>(record()); }
    // Draws the preview anew; empty: nothing is drawn (no view bound).
    void SetRedraw(std::function<void()> redraw) { redraw_ = std::move(redraw); }
    void Redraw();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> redraw_;
};

} // namespace velmar
