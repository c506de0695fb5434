// Counts the events of one type that reach the objects it is installed on.
#pragma once

#include <QEvent>
#include <QObject>

namespace velmar_test {

class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type) : type_(type) {}
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            ++count;
        return false;
    }

private:
    QEvent::Type type_;
};

} // namespace velmar_test
