#include "app/res/layer_icons.h"

#include <QPainter>
#include <QPixmap>

namespace velmar::res {

namespace {

// A sheet seen at a slant, filled when the layer is on and left pale with a stroke through it
// when it is off.
QIcon paint_layer_icon(bool on) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF sheet = {QPointF(1.5, 10.5), QPointF(6.5, 5.5), QPointF(14.5, 5.5),
                             QPointF(9.5, 10.5)};
    p.setPen(QPen(on ? QColor(0, 0, 0) : QColor(128, 128, 128), 1));
    p.setBrush(on ? QColor(255, 220, 60) : QColor(235, 235, 235));
    p.drawPolygon(sheet);
    if (!on) {
        p.setPen(QPen(QColor(192, 0, 0), 1.5));
        p.drawLine(QPointF(3, 13.5), QPointF(13, 2.5));
    }
    return QIcon(pixmap);
}

} // namespace

const QIcon& layer_state_icon(int image) {
    static const QIcon on = paint_layer_icon(true);
    static const QIcon off = paint_layer_icon(false);
    return image == 0 ? on : off;
}

} // namespace velmar::res
