// Plot dialog: its state on opening whatever was preset, the scale field following the fit box,
// what OK takes, and the fields it refuses (also under a German locale).
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/plotten_dlg.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "german_locale.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "qt_app.h"

using velmar::CPlottenDlg;
namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// Registered during static initialisation, so the Qt environment is set up before the first dialog
// is made. GoogleTest owns and deletes it.
inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

template <class W>
W* control(CPlottenDlg& dlg, int id) {
    // Gives null when the id belongs to another kind of widget. The callers use the result without
    // a check, so the type asked for must fit the id.
    return qobject_cast<W*>(dlg.GetDlgItem(id));
}

class PlotDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The resources are installed before fresh() makes the first dialog.
        velmar::res::install_resources();
        previous_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text.toStdString());
            return appkit::IDOK;
        });
        fresh();
    }
    // A new dialog preset as the print command presets it, as every opening makes one.
    void fresh() {
        // Assigning the new dialog destroys the previous one, so pointers to its controls must not
        // be kept across a call. Frame and fit are preset to 0, the opposite of what the dialog
        // shows on opening, which lets the tests tell the two apart.
        dlg = std::make_unique<CPlottenDlg>();
        dlg->m_windowX = 100;
        dlg->m_windowY = 50;
        dlg->m_length = 200;
        dlg->m_height = 150;
        dlg->m_scale = 1000;
        dlg->m_fitToSheet = 0;
        dlg->m_frame = 0;
        dlg->m_unit = 1;
    }
    // The hook captures the fixture and must be gone before the fixture is.
    void TearDown() override { appkit::set_message_box_hook(previous_); }

    // Opens the dialog, runs the steps in it, presses OK and, when the dialog stays open,
    // notes the focus and cancels.
    int run(const std::function<void()>& steps, int* focus = nullptr) {
        // Each run starts from a new dialog with the preset values, so nothing typed in an earlier
        // run remains.
        fresh();
        // DoModal blocks, so the steps are queued first and run once its event loop turns.
        // Capturing by reference works because run() does not return before DoModal does. The
        // dialog is the timer's context, so the steps are dropped if it is destroyed first.
        QTimer::singleShot(0, dlg.get(), [&] {
            steps();
            control<QPushButton>(*dlg, appkit::IDOK)->click();
            // An accepted OK has already hidden the dialog here. If it is still visible a field
            // was refused, and the focus is read before Cancel because it is meaningful only while
            // the dialog is open.
            if (dlg->isVisible()) {
                if (focus != nullptr)
                    *focus = dlg->focusWidget() ? appkit::control_id(dlg->focusWidget()) : 0;
                // Without this click a refused dialog would stay open and DoModal would never
                // return, so the test would hang.
                control<QPushButton>(*dlg, appkit::IDCANCEL)->click();
            }
        });
        return dlg->DoModal();
    }
    // Shared by two tests, so the same fields are checked with and without a German locale.
    void check_refusals();

    std::unique_ptr<CPlottenDlg> dlg;
    std::vector<std::string> messages;

private:
    appkit::MessageBoxHook previous_;
};

TEST_F(PlotDialog, OpensWithLineFrameAndFitWhateverWasPreset) {
    QTimer::singleShot(0, dlg.get(), [this] {
        EXPECT_EQ(dlg->windowTitle(), "Plotten");
        EXPECT_TRUE(control<QRadioButton>(*dlg, IDC_PLOT_FRAME_LINE)->isChecked());
        EXPECT_TRUE(control<QCheckBox>(*dlg, IDC_PLOT_FIT)->isChecked());
        auto* scale = control<QLineEdit>(*dlg, IDC_PLOT_SCALE);
        // Read-only although the preset had the fit off: the dialog ticks the box on opening, and
        // the box locks the field.
        EXPECT_TRUE(scale->isReadOnly());
        EXPECT_EQ(scale->text(), "1000");
        EXPECT_EQ(control<QLineEdit>(*dlg, IDC_PLOT_WINDOW_X)->text(), "100");
        EXPECT_EQ(control<QLineEdit>(*dlg, IDC_PLOT_HEIGHT)->text(), "150");
        auto* unit = control<QComboBox>(*dlg, IDC_PLOT_UNIT);
        // The preset unit is taken over, unlike frame and fit: index 1 of the three entries is cm.
        EXPECT_EQ(unit->currentText(), "cm");
        EXPECT_EQ(unit->count(), 3);
        EXPECT_EQ(control<QPushButton>(*dlg, appkit::IDCANCEL)->text(), "&Abbruch");
        // The box decides over the scale field both ways.
        auto* fit = control<QCheckBox>(*dlg, IDC_PLOT_FIT);
        fit->click();
        EXPECT_FALSE(scale->isReadOnly());
        fit->click();
        EXPECT_TRUE(scale->isReadOnly());
        // Must stay the last step, since it ends the modal loop.
        control<QPushButton>(*dlg, appkit::IDCANCEL)->click();
    });
    EXPECT_EQ(dlg->DoModal(), appkit::IDCANCEL);
    // Cancel leaves the members as preset.
    EXPECT_EQ(dlg->m_frame, 0);
    // The box was ticked while the dialog was open, yet the member is still 0, so what the
    // controls show reaches the members only on OK.
    EXPECT_EQ(dlg->m_fitToSheet, 0);
    EXPECT_EQ(dlg->m_unit, 1);
}

TEST_F(PlotDialog, OkTakesFrameUnitAndFields) {
    const int answer = run([this] {
        // The box is ticked on opening, so one click turns the fit off and frees the scale field.
        control<QCheckBox>(*dlg, IDC_PLOT_FIT)->click();
        control<QRadioButton>(*dlg, IDC_PLOT_FRAME_MULTILINE)->click();
        control<QComboBox>(*dlg, IDC_PLOT_UNIT)->setCurrentIndex(2);
        control<QLineEdit>(*dlg, IDC_PLOT_SCALE)->setText("100");
        control<QLineEdit>(*dlg, IDC_PLOT_LENGTH)->setText("12");
        control<QLineEdit>(*dlg, IDC_PLOT_HEIGHT)->setText("9");
        // Window and origin take negative numbers and 0; the range applies only to scale, length
        // and height.
        control<QLineEdit>(*dlg, IDC_PLOT_WINDOW_X)->setText("-3.5");
        control<QLineEdit>(*dlg, IDC_PLOT_WINDOW_Y)->setText("0");
        control<QLineEdit>(*dlg, IDC_PLOT_ORIGIN_X)->setText("20");
        control<QLineEdit>(*dlg, IDC_PLOT_ORIGIN_Y)->setText("25.25");
    });
    ASSERT_EQ(answer, appkit::IDOK);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dlg->m_frame, 2);
    EXPECT_EQ(dlg->m_unit, 2);
    EXPECT_EQ(dlg->m_fitToSheet, 0);
    EXPECT_EQ(dlg->m_scale, 100.0);
    EXPECT_EQ(dlg->m_length, 12.0);
    EXPECT_EQ(dlg->m_height, 9.0);
    EXPECT_EQ(dlg->m_windowX, -3.5);
    EXPECT_EQ(dlg->m_windowY, 0.0);
    EXPECT_EQ(dlg->m_originX, 20.0);
    EXPECT_EQ(dlg->m_originY, 25.25);

    // Covers the two frame values the first run left out. The fit box is not touched here, so OK
    // turns the preset 0 into 1. The id is captured by an initialiser because a structured binding
    // cannot be captured by name before C++20.
    for (const auto& [id, frame] : {std::pair{IDC_PLOT_FRAME_NONE, 0}, {IDC_PLOT_FRAME_LINE, 1}}) {
        ASSERT_EQ(run([this, id = id] { control<QRadioButton>(*dlg, id)->click(); }), appkit::IDOK);
        EXPECT_EQ(dlg->m_frame, frame);
        EXPECT_EQ(dlg->m_fitToSheet, 1);
    }
}

// A field that holds no number, or a scale, length or height outside its range, keeps the
// dialog open with the message and the focus on the field.
void PlotDialog::check_refusals() {
    const std::string number = "Bitte eine Zahl eingeben.";
    const std::string range = "Bitte eine Zahl zwischen 1e-06 und 1000000000000 eingeben.";
    struct Row {
        int id;
        const char* text;
        const std::string& message;
    };
    // "2,5" is refused as no number, not read as 2. The range cases lie on both sides of the
    // limits: 0, -5 and 0.0000001 are below 1e-06, and 1e13 is above 1e12.
    const Row rows[] = {
        {IDC_PLOT_WINDOW_X, "abc", number},    {IDC_PLOT_ORIGIN_Y, "2,5", number},
        {IDC_PLOT_SCALE, "2,5", number},       {IDC_PLOT_SCALE, "0", range},
        {IDC_PLOT_LENGTH, "-5", range},        {IDC_PLOT_HEIGHT, "1e13", range},
        {IDC_PLOT_HEIGHT, "0.0000001", range},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.id) + " " + row.text);
        // Cleared for each row, so the comparison also shows that a refusal gives exactly one
        // message.
        messages.clear();
        int focus = 0;
        const int answer = run(
            [&] {
                // The fit is turned off first, so the scale is refused as a field the user can
                // edit.
                control<QCheckBox>(*dlg, IDC_PLOT_FIT)->click();
                control<QLineEdit>(*dlg, row.id)->setText(row.text);
            },
            &focus);
        // run() cancels only a dialog that OK did not close, so this answer shows the refusal.
        EXPECT_EQ(answer, appkit::IDCANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{row.message});
        EXPECT_EQ(focus, row.id);
    }
    // At the edges of the range the fields pass; the decimal point is a point in any locale.
    messages.clear();
    const int answer = run(
        [&] {
            // The fit stays on in this run. QLineEdit's read-only state stops typing but not
            // setText(), and OK still checks and takes the scale.
            control<QLineEdit>(*dlg, IDC_PLOT_SCALE)->setText("0.000001");
            control<QLineEdit>(*dlg, IDC_PLOT_LENGTH)->setText("1e12");
            control<QLineEdit>(*dlg, IDC_PLOT_HEIGHT)->setText("2.5");
        },
        nullptr);
    EXPECT_EQ(answer, appkit::IDOK);
    EXPECT_TRUE(messages.empty());
    // Compared exactly: the text must be read as the same double that the compiler makes of the
    // literal.
    EXPECT_EQ(dlg->m_scale, 0.000001);
    EXPECT_EQ(dlg->m_length, 1e12);
    EXPECT_EQ(dlg->m_height, 2.5);
}

TEST_F(PlotDialog, RefusesFieldsWithoutANumberOrOutOfRange) {
    check_refusals();
}

TEST_F(PlotDialog, TheSameUnderAGermanLocale) {
    // The German locale uses a comma as its decimal sign, so reading by locale would take "2,5"
    // and stop at the point in "2.5". The object is kept in scope until the checks are done.
    const velmar_test::GermanLocale german;
    if (!german.installed())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    check_refusals();
}

} // namespace
