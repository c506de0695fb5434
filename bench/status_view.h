// A started view of 1920 x 1080 above a status bar, which shows the progress bar of long
// openings and imports, as the program's frame holds them.
#pragma once

#include <QApplication>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>

#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"

namespace velmar_bench {

struct StatusView {
    QWidget* window = nullptr; // owns the view and the status bar
    velmar::CVelmarView* view = nullptr;
    QStatusBar* status_bar = nullptr;
};

inline StatusView make_status_view(velmar::CVelmarDoc& doc) {
    StatusView v;
    v.window = new QWidget;
    auto* column = new QVBoxLayout(v.window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    v.view = new velmar::CVelmarView(doc, v.window);
    v.view->Pane()->setFixedSize(1920, 1080);
    column->addWidget(v.view->Pane());
    v.status_bar = new QStatusBar(v.window);
    column->addWidget(v.status_bar);
    v.window->show();
    QApplication::processEvents();
    v.view->OnInitialUpdate(QString(), {v.status_bar, {}, nullptr});
    QApplication::processEvents();
    if (v.view->record()->client_rect().right != 1920)
        std::abort();
    return v;
}

} // namespace velmar_bench
