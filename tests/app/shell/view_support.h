// A view on an offscreen 800 x 600 pane with a status bar, in a temporary start directory, its
// message boxes and file dialogs answered by the test.
#pragma once

#include "shell_support.h"

#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "platform/appkit/resources.h"

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <memory>

namespace shell_test {

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        status_bar = std::make_unique<QStatusBar>();
        for (auto& pane : panes) {
            pane = new QLabel(QStringLiteral("CAPS"), status_bar.get());
            status_bar->addPermanentWidget(pane);
        }
    }
    void TearDown() override {
        close_view();
        status_bar.reset();
        // The cursors made for the view go with their table.
        platform::appkit::set_cursor_table({});
    }

    // Builds the view and runs its first update with the command-line file.
    void start_view(const QString& command_file = QString()) {
        view = new velmar::CVelmarView(doc);
        view->SetBreakTestInterval(0);
        view->Pane()->resize(800, 600);
        view->Pane()->show();
        QApplication::processEvents();
        view->OnInitialUpdate(command_file, {status_bar.get(), {panes[0], panes[1]}, nullptr});
        QApplication::processEvents();
    }
    void close_view() {
        if (view != nullptr)
            delete view->Pane();
        view = nullptr;
    }
    velmar::CDrawingWorkspace& ws() { return view->Workspace(); }
    // World point of a window point.
    static kelvo_point world(int x, int y) {
        kelvo_point w{0.0, 0.0};
        int32_t status = 0;
        Kelvo_view_to_world(x, y, &w, &status);
        return w;
    }
    // Saves the current drawing under Bilder/name past the view.
    void save_plan(const std::string& name) {
        ASSERT_EQ(ws().SaveDrawingTo((start / "Bilder").string() + "/", name), 1);
    }

    Messages messages;
    FileDialogs dialogs;
    StartDir start;
    velmar::CVelmarDoc doc;
    std::unique_ptr<QStatusBar> status_bar;
    QLabel* panes[2] = {};
    velmar::CVelmarView* view = nullptr;
};

} // namespace shell_test
