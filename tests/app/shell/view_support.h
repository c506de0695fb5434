// A view on an offscreen 800 x 600 pane with a status bar, in a temporary start directory, its
// message boxes and file dialogs answered by the test.
#pragma once

#include "shell_support.h"
#include "widget_input.h"

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/model/value_prompt.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "app/shell/velmar_doc.h"
#include "app/shell/velmar_view.h"
#include "platform/appkit/resources.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace shell_test {

// The texts the coordinate dialog showed when it opened.
struct DialogSeen {
    bool shown = false;
    std::string group, first_label, second_label;
};

inline std::string control_text(QWidget* w) {
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    return "(kein Feld)";
}

// Answers the next coordinate dialog: the two texts and OK, or Cancel when x is null.
inline void answer_point_dialog(DialogSeen& seen, const char* x, const char* y) {
    QTimer::singleShot(0, [&seen, x, y] {
        auto* dlg = dynamic_cast<velmar::CPunkteingabeDlg*>(QApplication::activeModalWidget());
        if (dlg == nullptr)
            return;
        seen.shown = true;
        seen.group = control_text(dlg->GetDlgItem(velmar::res::IDC_PUNKT_GROUP));
        seen.first_label = control_text(dlg->GetDlgItem(velmar::res::IDC_PUNKT_FIRST_LABEL));
        seen.second_label = control_text(dlg->GetDlgItem(velmar::res::IDC_PUNKT_SECOND_LABEL));
        if (x == nullptr) {
            dlg->reject();
            return;
        }
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(velmar::res::IDC_PUNKT_FIRST_VALUE))->setText(x);
        qobject_cast<QLineEdit*>(dlg->GetDlgItem(velmar::res::IDC_PUNKT_SECOND_VALUE))->setText(y);
        qobject_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
    });
}

// Installs a value prompt that answers value, or cancels when ok is false (and keeps the prompts
// it was shown).
class ValuePromptAnswer {
public:
    explicit ValuePromptAnswer(double value, bool ok = true) {
        previous_ = velmar::SetValuePrompt([this, value, ok](const QString& prompt, double& v) {
            prompts.push_back(prompt.toStdString());
            if (ok)
                v = value;
            return ok;
        });
    }
    ~ValuePromptAnswer() { velmar::SetValuePrompt(previous_); }
    ValuePromptAnswer(const ValuePromptAnswer&) = delete;
    ValuePromptAnswer& operator=(const ValuePromptAnswer&) = delete;

    std::vector<std::string> prompts;

private:
    velmar::ValuePrompt previous_;
};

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
    // The view started on count lines of add_lines, the whole drawing shown.
    void start_on_lines(int count) {
        start_view();
        add_lines(count, 100.0);
        ws().FitDrawingBounds();
        view->OnZoomenOriginal();
        settle();
    }
    void move(QPoint at) { velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, at); }
    // A move to the point, then a press and its release there.
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        move(at);
        velmar_test::send_mouse(view, QEvent::MouseButtonPress, button, at);
        velmar_test::send_mouse(view, QEvent::MouseButtonRelease, button, at);
    }
    void close_view() {
        if (view != nullptr)
            delete view->Pane();
        view = nullptr;
    }
    velmar::CDrawingWorkspace& ws() { return view->Workspace(); }
    // Whether the view enables (checks) the command's item.
    bool enabled(int id) {
        platform::appkit::CmdUI ui(id);
        return view->OnCmdMsg(id, &ui) && ui.enabled;
    }
    bool checked(int id) {
        platform::appkit::CmdUI ui(id);
        return view->OnCmdMsg(id, &ui) && ui.checked;
    }
    // World point of a window point.
    static kelvo_point world(int x, int y) {
        kelvo_point w{0.0, 0.0};
        int32_t status = 0;
        Kelvo_view_to_world(x, y, &w, &status);
        return w;
    }
    // The picture on the view's window, and the colour of one of its pixels (0xRRGGBB).
    QImage surface() const { return view->record()->surface().copy(); }
    std::uint32_t pixel(int x, int y) const {
        return view->record()->surface().pixel(x, y) & 0xffffffu;
    }
    // The points, each within the tolerance of the expected one.
    static void expect_points(const std::vector<kelvo_point>& got,
                              const std::vector<kelvo_point>& expected, double tolerance = 1e-6) {
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, tolerance) << i;
            EXPECT_NEAR(got[i].y, expected[i].y, tolerance) << i;
        }
    }
    // Window point of a world point.
    static kelvo_device_point device(double x, double y) {
        kelvo_device_point p{};
        int32_t status = 0;
        Kelvo_world_to_view(x, y, &p, &status);
        return p;
    }
    // Lets the posted events, paints and the work they post run.
    static void settle() {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    // Counts the looks of the drawing break and runs hook(look) before the view's own test.
    void count_looks() {
        ws().progress.SetBreakTest([this] {
            ++looks;
            if (hook)
                hook(looks);
            return view->BreakTest();
        });
    }
    // The colour of the surface under the middle of line i of add_lines (0xRRGGBB).
    std::uint32_t line_pixel(int i, double length = 100.0) {
        kelvo_device_point p{};
        int32_t status = 0;
        EXPECT_EQ(Kelvo_world_to_view(length / 2, -i * 1.0, &p, &status), 0);
        return pixel(p.x, p.y);
    }
    // Adds lines horizontal lines of the width and a diagonal down to
    // (width, -height), then fits the extents to the drawing.
    void add_plan(int lines, double width, double height) {
        add_lines(lines, width);
        const kelvo_point diagonal[2] = {{0.0, 0.0}, {width, -height}};
        int32_t status = 0;
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, diagonal, 0, nullptr, nullptr, &status), 0);
        ws().FitDrawingBounds();
    }
    // Saves the current drawing under Bilder/name past the view.
    void save_plan(const std::string& name) {
        ASSERT_EQ(ws().SaveDrawingTo((start / "Bilder").string() + "/", name), 1);
    }

    Messages messages;
    FileDialogs dialogs;
    // The settings sheets ("&Neu" ends in one): answered, "Abbrechen" unless queued.
    SheetAnswers sheets;
    StartDir start;
    velmar::CVelmarDoc doc;
    std::unique_ptr<QStatusBar> status_bar;
    QLabel* panes[2] = {};
    velmar::CVelmarView* view = nullptr;
    int looks = 0;
    std::function<void(int)> hook;
};

} // namespace shell_test
