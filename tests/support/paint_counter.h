// Counts the paints of the widgets it is installed on.
#pragma once

#include <QEvent>
#include <QObject>

namespace velmar_test {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace velmar_test
