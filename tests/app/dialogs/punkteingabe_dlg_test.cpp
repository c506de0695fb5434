// The coordinate entry dialog: its texts from both constructors, and what OK does with the two
// fields (numbers with a decimal point only, also under a German locale).
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "app/dialogs/punkteingabe_dlg.h"
#include "app/res/resource_ids.h"
#include "app/res/shell_resources.h"
#include "german_locale.h"
#include "platform/appkit/application.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/resources.h"
#include "qt_app.h"

using velmar::CPunkteingabeDlg;
namespace appkit = platform::appkit;

namespace {

inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

constexpr int kGroup = 1031;
constexpr int kFirstLabel = 1116;
constexpr int kFirstValue = 1030;
constexpr int kSecondLabel = 1009;
constexpr int kSecondValue = 1008;

// Reads the group title, a label or an edit through one id. qobject_cast gives null for a widget
// of another class and for a null pointer, so an unmatched id falls through to the marker text.
std::string text_of(CPunkteingabeDlg& dlg, int id) {
    QWidget* w = dlg.GetDlgItem(id);
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    return "(kein Feld)";
}

QPushButton* button(CPunkteingabeDlg& dlg, int id) {
    return qobject_cast<QPushButton*>(dlg.GetDlgItem(id));
}

class PunkteingabeDialog : public ::testing::Test {
protected:
    void SetUp() override {
        velmar::res::install_resources();
        // The hook writes into this fixture's messages and answers at once, so the modal run is
        // not held up by a box. It must not outlive the fixture.
        previous_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text.toStdString());
            return appkit::IDOK;
        });
    }
    void TearDown() override { appkit::set_message_box_hook(previous_); }

    // A snapshot of one opening. kept_open, focus and, for a dialog left open, accepted are taken
    // between OK and the cancel that follows; result and message are filled in after DoModal has
    // returned.
    struct Outcome {
        int result;
        bool kept_open;      // OK left the dialog open
        int focus;           // control id of the focus after OK
        std::string message; // the box OK showed, "" for none
        int accepted;
    };

    // Opens the dialog, types the two fields, presses OK and, when the dialog stays open,
    // cancels it.
    Outcome run(CPunkteingabeDlg& dlg, const char* first, const char* second) {
        messages.clear();
        // -1 for accepted is neither of the two values the rows expect, so a value that was never
        // read cannot pass for one.
        Outcome out{0, false, 0, "", -1};
        // Has to be queued before DoModal, which blocks: the lambda runs in the dialog's event
        // loop and is the only thing that closes the dialog again.
        QTimer::singleShot(0, &dlg, [&] {
            qobject_cast<QLineEdit*>(dlg.GetDlgItem(kFirstValue))->setText(first);
            qobject_cast<QLineEdit*>(dlg.GetDlgItem(kSecondValue))->setText(second);
            button(dlg, 1)->click();
            out.kept_open = dlg.isVisible();
            if (out.kept_open) {
                // Read while the refused dialog is still open. 0 stands for no focus here, and
                // also for a dialog that closed, which no control id in the rows uses.
                out.focus = dlg.focusWidget() ? appkit::control_id(dlg.focusWidget()) : 0;
                out.accepted = dlg.m_accepted;
                button(dlg, 2)->click();
            }
        });
        out.result = dlg.DoModal();
        // When OK closed the dialog, the flag is read only now, after DoModal has finished.
        // Reading it in both cases at this point would hide a flag that was wrongly set while the
        // dialog stayed open.
        if (!out.kept_open)
            out.accepted = dlg.m_accepted;
        if (!messages.empty())
            out.message = messages.front();
        // Makes sure that keeping just the first message loses nothing: one OK may show one box at
        // most, even if both fields are bad.
        EXPECT_LE(messages.size(), 1u);
        return out;
    }

    // Every row on one dialog object, opened again per row.
    void check_fields() {
        struct Row {
            const char* first;
            const char* second;
            int result;
            int focus; // 0: the dialog closed
            bool message;
            double x;
            double y;
        };
        // The fields are taken in order and the first bad one stops the exchange. With "2,5" and
        // "7" both values stay 0 although the second field is valid; with "1" and "2,5" the first
        // is already stored as 1 and the second is still 0. The focus goes to the field that was
        // refused.
        const Row rows[] = {
            {"12.5", " 7 ", appkit::IDOK, 0, false, 12.5, 7},
            {"1e3", "-0.25", appkit::IDOK, 0, false, 1000, -0.25},
            {"2,5", "7", appkit::IDCANCEL, kFirstValue, true, 0, 0},
            {"1", "2,5", appkit::IDCANCEL, kSecondValue, true, 1, 0},
            {"", "7", appkit::IDCANCEL, kFirstValue, true, 0, 0},
            {"inf", "7", appkit::IDCANCEL, kFirstValue, true, 0, 0},
            {"1", "nan", appkit::IDCANCEL, kSecondValue, true, 1, 0},
        };
        // Reusing one object also tests the reset between openings: the third row expects 0 and 0
        // right after a row that left 1000 and -0.25.
        CPunkteingabeDlg dlg;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.first) + " | " + row.second);
            const Outcome out = run(dlg, row.first, row.second);
            EXPECT_EQ(out.result, row.result);
            EXPECT_EQ(out.kept_open, row.focus != 0);
            EXPECT_EQ(out.focus, row.focus);
            EXPECT_EQ(out.message, row.message ? "Bitte eine Zahl eingeben." : "");
            // Accepted only after both fields were taken, also not while the dialog stays open
            // and not after the cancel that follows.
            EXPECT_EQ(out.accepted, row.result == appkit::IDOK ? 1 : 0);
            EXPECT_EQ(dlg.m_accepted, row.result == appkit::IDOK ? 1 : 0);
            // Checked after the refused rows too, since a refusal may leave the first value
            // changed. m_accepted is what says whether the pair counts.
            EXPECT_EQ(dlg.m_firstValue, row.x);
            EXPECT_EQ(dlg.m_secondValue, row.y);
        }
    }

    std::vector<std::string> messages;

private:
    appkit::MessageBoxHook previous_;
};

} // namespace

TEST_F(PunkteingabeDialog, TextsOfBothConstructors) {
    EXPECT_EQ(velmar::res::punkteingabe_template().id, 163);
    // The texts are checked here as literals before the constructors below receive them by id, so
    // a wrong resource is told apart from a dialog that shows its text wrongly.
    EXPECT_EQ(appkit::load_string(59082).toStdString(), "Koordinaten (relativ)");
    EXPECT_EQ(appkit::load_string(59084).toStdString(), "Koordinaten (polar)");
    EXPECT_EQ(appkit::load_string(59085).toStdString(), "Winkel :");
    EXPECT_EQ(appkit::load_string(59086).toStdString(), "Länge :");

    struct Row {
        const char* name;
        std::vector<std::string> shown; // group, first label, second label
    };
    CPunkteingabeDlg absolute;
    CPunkteingabeDlg relative(appkit::load_string(59082), "X:", "Y:");
    CPunkteingabeDlg polar(appkit::load_string(59084), appkit::load_string(59085),
                           appkit::load_string(59086));
    // Holds pointers, because widgets cannot be copied; the three dialogs above have to outlive
    // the loop. Built without texts, the dialog has a group title of its own and two empty labels.
    const std::pair<CPunkteingabeDlg*, Row> cases[] = {
        {&absolute, {"absolut", {"Punkteingabe (Absolut)", "", ""}}},
        {&relative, {"relativ", {"Koordinaten (relativ)", "X:", "Y:"}}},
        {&polar, {"polar", {"Koordinaten (polar)", "Winkel :", "Länge :"}}},
    };
    for (const auto& [dlg, row] : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dlg->m_firstValue, 0.0);
        EXPECT_EQ(dlg->m_secondValue, 0.0);
        EXPECT_EQ(dlg->m_accepted, 0);
        // Shown without DoModal, so the loop can read the controls directly and needs no timer to
        // close the dialog.
        dlg->show();
        EXPECT_EQ((std::vector<std::string>{text_of(*dlg, kGroup), text_of(*dlg, kFirstLabel),
                                            text_of(*dlg, kSecondLabel)}),
                  row.shown);
        EXPECT_EQ(text_of(*dlg, kFirstValue), "0");
        EXPECT_EQ(text_of(*dlg, kSecondValue), "0");
        // Without a caption of its own it carries the program's title.
        EXPECT_EQ(dlg->windowTitle(), appkit::app_title());
        EXPECT_EQ(button(*dlg, 1)->text(), "OK");
        EXPECT_EQ(button(*dlg, 2)->text(), "A&bbrechen");
        // The labels and fields lie inside the group box.
        const QRect group = dlg->GetDlgItem(kGroup)->geometry();
        // geometry() is relative to the parent widget, so the comparison only means something
        // while the controls and the group box have the same parent. contains() asks for the whole
        // rectangle to lie inside.
        for (int id : {kFirstLabel, kFirstValue, kSecondLabel, kSecondValue})
            EXPECT_TRUE(group.contains(dlg->GetDlgItem(id)->geometry())) << id;
        dlg->hide();
    }
}

TEST_F(PunkteingabeDialog, OkTakesNumbersWithADecimalPointOnly) {
    check_fields();
}

TEST_F(PunkteingabeDialog, TheSameUnderAGermanLocale) {
    // A named object, so that it lives until check_fields() has run; a temporary would be
    // destroyed at the end of its own statement.
    const velmar_test::GermanLocale german;
    // Without the locale the rows would only repeat the test above, so the test reports itself as
    // skipped instead of passing. GTEST_SKIP returns from the test body.
    if (!german.installed())
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
    check_fields();
}

// Every opening starts from 0, 0 and not accepted, as the caller reads the values only after an
// accepted opening.
TEST_F(PunkteingabeDialog, EachOpeningStartsAfresh) {
    CPunkteingabeDlg dlg(appkit::load_string(59082), "X:", "Y:");
    // The first opening has to be accepted, or there would be no values for the second one to
    // reset. Hence ASSERT and not EXPECT.
    ASSERT_EQ(run(dlg, "100", "50").result, appkit::IDOK);
    EXPECT_EQ(dlg.m_firstValue, 100.0);
    std::vector<std::string> shown;
    // Does not use run(), which would overwrite the fields before they could be read. The texts
    // are copied while the dialog is open, then it is cancelled.
    QTimer::singleShot(0, &dlg, [&] {
        shown = {text_of(dlg, kFirstValue), text_of(dlg, kSecondValue)};
        button(dlg, 2)->click();
    });
    EXPECT_EQ(dlg.DoModal(), appkit::IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(dlg.m_accepted, 0);
    // The 100 of the accepted opening is gone although the second one was only cancelled: the
    // reset belongs to the opening, not to OK.
    EXPECT_EQ(dlg.m_firstValue, 0.0);
    // The caller's texts stay.
    EXPECT_EQ(text_of(dlg, kGroup), "Koordinaten (relativ)");
    EXPECT_EQ(text_of(dlg, kFirstLabel), "X:");
}
