#include "app/dialogs/canvas_ctrl.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace velmar {

CCanvasCtrl::CCanvasCtrl(QWidget* parent) : SurfaceWidget(parent) {
    // A picture, not an input field: the keys stay with the dialog (Return presses its default
    // button).
    setFocusPolicy(Qt::NoFocus);
}

void CCanvasCtrl::Redraw() {
    if (redraw_)
        redraw_();
}

void CCanvasCtrl::showEvent(QShowEvent* event) {
    SurfaceWidget::showEvent(event);
    Redraw();
}

void CCanvasCtrl::resizeEvent(QResizeEvent* event) {
    SurfaceWidget::resizeEvent(event);
    if (isVisible())
        Redraw();
}

} // namespace velmar
