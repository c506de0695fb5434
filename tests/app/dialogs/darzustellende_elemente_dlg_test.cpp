// The element-kind dialog: which box shows which value, the boxes' order on the dialog, and what
// OK and cancel leave in the values.
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/dialogs/darzustellende_elemente_dlg.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"

namespace {

inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

using Kinds = std::array<int, 6>;

struct Seen {
    std::vector<std::string> texts; // the boxes from top to bottom
    std::vector<bool> checked;      // and their states
};

// Runs the dialog on the values; while it shows, records the boxes, toggles the ones with the
// given ids and presses button (1 OK, 2 cancel).
Seen run(velmar::CDarzustellendeElementeDlg& dlg, const std::vector<int>& toggles, int button,
         int& answer) {
    Seen seen;
    QTimer::singleShot(0, &dlg, [&] {
        QList<QCheckBox*> boxes = dlg.findChildren<QCheckBox*>();
        std::sort(boxes.begin(), boxes.end(),
                  [](QCheckBox* a, QCheckBox* b) { return a->y() < b->y(); });
        for (QCheckBox* box : boxes) {
            seen.texts.push_back(box->text().toStdString());
            seen.checked.push_back(box->isChecked());
        }
        for (const int id : toggles)
            qobject_cast<QCheckBox*>(dlg.GetDlgItem(id))->click();
        qobject_cast<QPushButton*>(dlg.GetDlgItem(button))->click();
    });
    answer = dlg.DoModal();
    return seen;
}

TEST(KindFilterDialog, ShowsEachValueInItsBoxInTheDialogsOrder) {
    velmar::CDarzustellendeElementeDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Darzustellende Elemente"));
    EXPECT_EQ(dlg.m_kinds, (Kinds{0, 0, 0, 0, 0, 0}));
    dlg.m_kinds = {1, 1, 1, 0, 1, 1};
    int answer = 0;
    const Seen seen = run(dlg, {}, platform::appkit::IDOK, answer);
    EXPECT_EQ(answer, platform::appkit::IDOK);
    EXPECT_EQ(seen.texts, (std::vector<std::string>{"Strecken", "Texte", "Flächen", "Pixelbilder",
                                                    "Symbole", "Kreise u. Kreisbögen"}));
    EXPECT_EQ(seen.checked, (std::vector<bool>{false, true, true, true, true, true}));
    EXPECT_EQ(dlg.m_kinds, (Kinds{1, 1, 1, 0, 1, 1}));
}

TEST(KindFilterDialog, OkTakesTheBoxesAndCancelKeepsTheValues) {
    // Each box toggled alone lands in its own value.
    const std::array<int, 6> boxes{1034, 1031, 1032, 1029, 1030, 1033};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        velmar::CDarzustellendeElementeDlg dlg;
        dlg.m_kinds = {1, 1, 1, 1, 1, 1};
        int answer = 0;
        run(dlg, {boxes[i]}, platform::appkit::IDOK, answer);
        Kinds expected{1, 1, 1, 1, 1, 1};
        expected[i] = 0;
        EXPECT_EQ(dlg.m_kinds, expected) << boxes[i];
    }
    velmar::CDarzustellendeElementeDlg dlg;
    dlg.m_kinds = {1, 0, 1, 0, 1, 0};
    int answer = 0;
    run(dlg, {1034, 1031, 1029, 1033}, platform::appkit::IDCANCEL, answer);
    EXPECT_EQ(answer, platform::appkit::IDCANCEL);
    EXPECT_EQ(dlg.m_kinds, (Kinds{1, 0, 1, 0, 1, 0}));
}

} // namespace
