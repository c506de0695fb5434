// The settings sheet as the view's commands: the element properties of every element kind (OK
// writes the element, "Abbrechen" after edits leaves it and the change status), "&Element
// antippen", and "Einstellungen" with its extents, unit, grid and "&Berechnen".
#include "view_support.h"

#include "app/workspace_dialogs/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace shell_test {
namespace {

namespace appkit = platform::appkit;
namespace res = velmar::res;
using velmar::CElementInfo;
using velmar::CSettings;

// Each test queues a callback in sheets.answers before it opens a sheet. The callback plays the
// user: it gets the open CSettings, reads or edits its controls and ends it with accept or reject.
// Results the test needs later are copied out through captured variables.
class ViewSettingsSheetTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        start_view();
    }
    // A control of the sheet's active page.
    template <class W>
    static W* control(CSettings& sheet, int id) {
        // The search covers the active page alone, so a caller activates the page that holds the
        // id first. A wrong id and a control of another class both give null and are reported with
        // the id.
        auto* w = qobject_cast<W*>(appkit::find_control(sheet.GetActivePage(), id));
        EXPECT_NE(w, nullptr) << "control " << id;
        return w;
    }
    // Reads the only element of the drawing into the record.
    void read_only_element() {
        // The record is filled from a pick, so the whole drawing is picked and pick 1 read. A
        // failed ASSERT returns from this helper only: the record then keeps its former content
        // and the calling test goes on.
        int32_t s = 0;
        ASSERT_EQ(Kelvo_pick_all(1, &s), 0);
        ws().InquirePicked(1);
    }
    // Changes every control a user can change on every page of the sheet, then cancels.
    static void edit_everything_and_cancel(CSettings& sheet) {
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // The page must be active before its controls are collected, because isVisible() below
            // is false for line edits on a page that is not showing.
            ASSERT_TRUE(sheet.SetActivePage(i)) << i;
            QWidget* page = sheet.GetActivePage();
            for (auto* e : page->findChildren<QLineEdit*>())
                if (!e->isReadOnly() && e->isVisible())
                    e->setText(QStringLiteral("3"));
            // The new index always differs from the old one: 1 becomes 0, and anything else, such
            // as 0 or 4, becomes 1. The count check makes sure that index 1 exists.
            for (auto* l : page->findChildren<QComboBox*>())
                if (l->isEnabled() && l->count() > 1)
                    l->setCurrentIndex(l->currentIndex() == 1 ? 0 : 1);
            for (auto* c : page->findChildren<QCheckBox*>())
                c->toggle();
        }
        sheet.reject();
    }
};

// Every kind goes through the same round: make one element, read it, mark the drawing unchanged,
// edit and cancel its sheet, then read the element again and compare.
TEST_F(ViewSettingsSheetTest, CancelAfterEditsOnEveryPageLeavesEveryKindAsItWas) {
    using W = velmar::CDrawingWorkspace;
    const kelvo_point square[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    const kelvo_point pie[3] = {{0, 0}, {30, 0}, {0, 30}};
    const struct Case {
        int kind;
        std::function<void(W&)> make;
    } cases[] = {
        {2, [](W& w) { w.CreateLine(0, 0, 50, 20, 1); }},
        {3, [&](W& w) { w.CreatePolyline(square, 4, 1); }},
        {4, [](W& w) { w.CreateArcByAngle(0, 0, 30, 0.0, std::numbers::pi / 2, 1); }},
        {5, [](W& w) { w.CreateCircle(0, 0, 30, 0, 1); }},
        {6, [](W& w) { w.CreateRectangle(0, 0, 40, 30); }},
        {7, [&](W& w) { w.CreateArea(square, 4, 1); }},
        {8, [](W& w) { w.CreateText(0, 0, "Probe", 1); }},
        {9, [&](W& w) { w.CreatePieFromPoints(pie); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        clear_drawing();
        c.make(ws());
        read_only_element();
        // A copy, not a reference: the second read_only_element() overwrites ws().element, and a
        // reference would compare the record with itself.
        const CElementInfo before = ws().element;
        ASSERT_EQ(before.kind, c.kind);
        int32_t s = 0;
        // Clears the change status after the element was made, so that a change seen further down
        // can only come from the sheet.
        Kelvo_drawing_status_set(1, &s);
        ASSERT_FALSE(drawing_changed());
        const int shown = sheets.shown;
        sheets.answers.push_back(edit_everything_and_cancel);
        view->ShowElementProperties();
        // Proves that the callback had a sheet to edit. If none had opened, the element would be
        // unchanged as well and the comparisons below would pass without testing anything.
        EXPECT_EQ(sheets.shown, shown + 1);
        EXPECT_FALSE(drawing_changed());
        // Reads from the drawing again, since edits written there would not have to show in the
        // record left from before the sheet.
        read_only_element();
        const CElementInfo& after = ws().element;
        EXPECT_EQ(after.layer, before.layer);
        EXPECT_EQ(after.line_color, before.line_color);
        EXPECT_EQ(after.line_type, before.line_type);
        EXPECT_EQ(after.line_width, before.line_width);
        EXPECT_EQ(after.fill_color, before.fill_color);
        EXPECT_EQ(after.fill_pattern, before.fill_pattern);
        EXPECT_EQ(after.text_color, before.text_color);
        EXPECT_EQ(after.background, before.background);
        EXPECT_EQ(after.font, before.font);
        EXPECT_EQ(after.text, before.text);
        EXPECT_EQ(after.base_height, before.base_height);
        EXPECT_EQ(after.object_height, before.object_height);
    }
    // A kind without a sheet shows none.
    ws().element.kind = KELVO_SYMBOL;
    // Only the kind in the record is replaced; the drawing still holds the pie of the last case.
    // No answer is queued, as no sheet is expected.
    const int shown = sheets.shown;
    view->ShowElementProperties();
    EXPECT_EQ(sheets.shown, shown);
}

TEST_F(ViewSettingsSheetTest, OkWritesTheLineAndTheDoubleClickOpensItsSheet) {
    add_lines(3, 100.0);
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    const std::uint32_t drawn = line_pixel(0);
    std::string title;
    std::vector<std::string> pages;
    // Layer 7 is typed without choosing a page, because the sheet opens on its first one. Colour
    // and width are on page 1, which has to be activated before control() can find them. The
    // chosen list indexes, 2 and 4, are the values expected in the element afterwards.
    sheets.answers.push_back([&](CSettings& sheet) {
        title = sheet.windowTitle().toStdString();
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            pages.push_back(sheet.GetPage(i)->title().toStdString());
        control<QLineEdit>(sheet, 1028)->setText(QStringLiteral("7"));
        ASSERT_TRUE(sheet.SetActivePage(1));
        control<QComboBox>(sheet, 1020)->setCurrentIndex(2);
        control<QComboBox>(sheet, 1021)->setCurrentIndex(4); // "0.50 mm"
        sheet.accept();
    });
    const kelvo_device_point on_line = device(50.0, 0.0);
    view->OnLButtonDblClk(0, QPoint(on_line.x, on_line.y));
    settle();
    // Taken before the full redraw further down, so that comparing the two pixels shows whether OK
    // alone already brought the picture up to date.
    const std::uint32_t after_ok = line_pixel(0);
    EXPECT_EQ(title, "Parameter: Strecke");
    EXPECT_EQ(pages, (std::vector<std::string>{"Allgemein", "Linienparameter", "Geometrie",
                                               "3D-Information"}));
    EXPECT_TRUE(drawing_changed());
    // The drawing holds three lines here; pick 1 is the first of them, the one that was
    // double-clicked.
    read_only_element();
    EXPECT_EQ(ws().element.layer, 7);
    EXPECT_EQ(ws().element.line_color, 2);
    EXPECT_EQ(ws().element.line_width, 4);
    int32_t count = -1, s = 0;
    // read_only_element() has picked all the lines. Without this the count at the end of the test
    // could not tell what the double click itself leaves selected.
    Kelvo_pick_clear(&s);
    view->OnBildNeuZeichnen();
    settle();
    // The picture after OK is the one a full redraw gives: the line in its new colour.
    const std::uint32_t recoloured = line_pixel(0);
    EXPECT_NE(recoloured, drawn);
    EXPECT_EQ(recoloured, 0xff0000u);
    EXPECT_EQ(after_ok, recoloured);

    // Every showing starts on its first page; "Abbrechen" leaves the picture.
    int first_page = -1;
    sheets.answers.push_back([&](CSettings& sheet) {
        // Must be read before the edits, which walk through the pages. The first showing was left
        // on page 1, so 0 here means that the page was set anew.
        first_page = sheet.GetActiveIndex();
        edit_everything_and_cancel(sheet);
    });
    view->OnLButtonDblClk(0, QPoint(on_line.x, on_line.y));
    settle();
    EXPECT_EQ(first_page, 0);
    EXPECT_EQ(line_pixel(0), recoloured);
    Kelvo_pick_get_count(&count, &s);
    EXPECT_EQ(s == 0 ? count : 0, 0); // the double click leaves nothing selected
}

// The command returns only when its loop has ended, so the test cannot press anything after
// calling it. A timer started beforehand makes the presses from inside that loop, one per tick.
TEST_F(ViewSettingsSheetTest, ElementAntippenGoesOnAfterAKindWithoutSheetUntilTheRightButton) {
    add_lines(1, 100.0);
    int32_t s = 0;
    const kelvo_point dot{50.0, -40.0};
    ASSERT_EQ(Kelvo_element_new(KELVO_POINT, 1, &dot, 0, nullptr, nullptr, &s), 0);
    Kelvo_pick_clear(&s);
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    const kelvo_device_point on_line = device(50.0, 0.0);
    const kelvo_device_point on_dot = device(dot.x, dot.y);
    std::vector<int> states;
    std::vector<int> shown;
    std::vector<int> kinds; // the record when each step begins
    std::size_t step = 0;
    const auto press = [this](kelvo_device_point at, Qt::MouseButton button) {
        QTest::mouseMove(view, QPoint(at.x, at.y));
        QTest::mouseClick(view, button, {}, QPoint(at.x, at.y));
    };
    const std::vector<std::function<void()>> steps = {
        [&] { press(on_dot, Qt::LeftButton); },
        [&] { press(on_line, Qt::LeftButton); },
        [&] { press(on_line, Qt::RightButton); },
    };
    QTimer ticks;
    ticks.setInterval(10);
    int idle = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // While a sheet is open the script waits, so the next press goes to the view's loop and
        // not into the time of the sheet.
        if (QApplication::activeModalWidget() != nullptr)
            return;
        if (step == steps.size()) {
            // A loop still waiting after the script: ended, so the test reports, not hangs.
            if (++idle > 100)
                QTest::mouseClick(view, Qt::RightButton, {}, QPoint(5, 5));
            return;
        }
        // Recorded before the press, so each entry shows the outcome of the step before it:
        // shown[1] is 0 after the point, shown[2] is 1 after the line.
        states.push_back(view->interaction_state);
        shown.push_back(sheets.shown);
        kinds.push_back(ws().element.kind);
        // The index moves on before the press runs, so no step is made twice.
        steps[step++]();
    });
    ticks.start();
    ASSERT_TRUE(view->OnCmdMsg(res::ID_INFO_ELEMENT_ANTIPPEN, nullptr));
    ticks.stop();
    EXPECT_EQ(step, steps.size());
    EXPECT_EQ(states, (std::vector<int>{2, 2, 2}));
    // The point showed no sheet; the line showed one, then the right button ended the loop.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1}));
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[1], KELVO_POINT);
    EXPECT_EQ(kinds[2], KELVO_LINE);
    EXPECT_EQ(view->interaction_state, 0);
}

TEST_F(ViewSettingsSheetTest, EinstellungenOkAppliesExtentsUnitAndGridAndCancelNothing) {
    add_lines(3, 100.0);
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    // The order of this list is the order of the expected values after OK: left, bottom, right,
    // top, unit, the two grid switches, the two grid steps.
    const auto state = [this] {
        const auto& w = ws();
        return std::vector<double>{
            w.sheet_x_min,        w.sheet_y_min,          w.sheet_x_max,
            w.sheet_y_max,        double(w.drawing_unit), double(w.grid_snap),
            double(w.grid_shown), w.grid_step_x,          w.grid_step_y};
    };
    const std::vector<double> before = state();
    const QImage picture = surface();
    // Edits on both pages, then "Abbrechen": nothing applied.
    const auto edit = [](CSettings& sheet, bool ok) {
        control<QLineEdit>(sheet, 1022)->setText(QStringLiteral("-10"));
        control<QLineEdit>(sheet, 1023)->setText(QStringLiteral("-60"));
        control<QLineEdit>(sheet, 1024)->setText(QStringLiteral("110"));
        control<QLineEdit>(sheet, 1025)->setText(QStringLiteral("10"));
        control<QComboBox>(sheet, 1026)->setCurrentIndex(1);
        ASSERT_TRUE(sheet.SetActivePage(1));
        control<QCheckBox>(sheet, 1123)->setChecked(true);
        control<QCheckBox>(sheet, 1029)->setChecked(true);
        control<QLineEdit>(sheet, 1124)->setText(QStringLiteral("10"));
        control<QLineEdit>(sheet, 1125)->setText(QStringLiteral("10"));
        if (ok)
            sheet.accept();
        else
            sheet.reject();
    };
    bool compute_enabled = false;
    sheets.answers.push_back([&](CSettings& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Einstellungen"));
        compute_enabled = control<QPushButton>(sheet, 1129)->isEnabled();
        edit(sheet, false);
    });
    ASSERT_TRUE(view->OnCmdMsg(res::ID_EINSTELLUNGEN_PARAMETER, nullptr));
    settle();
    EXPECT_TRUE(compute_enabled);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(surface(), picture);

    sheets.answers.push_back([&](CSettings& sheet) { edit(sheet, true); });
    ASSERT_TRUE(view->OnCmdMsg(res::ID_EINSTELLUNGEN_PARAMETER, nullptr));
    settle();
    EXPECT_EQ(state(), (std::vector<double>{-10, -60, 110, 10, 1, 1, 1, 10, 10}));
    // The grid shows: a grid point away from the lines is drawn now.
    const kelvo_device_point grid_point = device(50.0, -30.0);
    bool grid_drawn = false;
    // The grid point may be rounded to a neighbouring pixel, so a 3 x 3 square is searched for a
    // difference from the earlier picture. The mask removes the alpha byte of QImage::pixel().
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            grid_drawn =
                grid_drawn || pixel(grid_point.x + dx, grid_point.y + dy) !=
                                  (picture.pixel(grid_point.x + dx, grid_point.y + dy) & 0xffffffu);
    EXPECT_TRUE(grid_drawn);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(ViewSettingsSheetTest, NewDrawingShowsComputeDisabledAndComputeFitsOrReports) {
    // "&Neu" ends in "Einstellungen" with "&Berechnen" greyed.
    int compute_enabled = -1;
    // The start value -1 stays if no sheet opens, so the 0 expected below means both that "&Neu"
    // showed the sheet and that the button was disabled.
    sheets.answers.push_back([&](CSettings& sheet) {
        compute_enabled = control<QPushButton>(sheet, 1129)->isEnabled() ? 1 : 0;
        sheet.reject();
    });
    messages.answers = {appkit::IDNO};
    view->OnFileNew();
    EXPECT_EQ(compute_enabled, 0);

    // On an empty drawing: the message, the fields as they were.
    std::vector<std::string> fields;
    // Cancels after reading, so the computed extents are seen in the fields only and the second
    // use starts from the same settings. The list is cleared because both uses share it.
    const auto compute = [&](CSettings& sheet) {
        control<QPushButton>(sheet, 1129)->click();
        fields.clear();
        for (const int id : {1022, 1023, 1024, 1025})
            fields.push_back(control<QLineEdit>(sheet, id)->text().toStdString());
        sheet.reject();
    };
    messages.texts.clear();
    sheets.answers.push_back(compute);
    ASSERT_TRUE(view->OnCmdMsg(res::ID_EINSTELLUNGEN_PARAMETER, nullptr));
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Keine Bildelemente vorhanden !"});
    // The missing decimals also show that the fields were not rewritten: a successful computation
    // writes "0.00", not "0".
    EXPECT_EQ(fields, (std::vector<std::string>{"0", "0", "210", "297"}));

    // On the plan: its extents with two decimals, nothing left selected.
    add_plan(3, 400.5, 300.25);
    messages.texts.clear();
    sheets.answers.push_back(compute);
    ASSERT_TRUE(view->OnCmdMsg(res::ID_EINSTELLUNGEN_PARAMETER, nullptr));
    EXPECT_TRUE(messages.texts.empty());
    // Order is left, bottom, right, top. The plan extends downwards from y = 0, so its height of
    // 300.25 appears as the bottom -300.25 with the top at 0.00.
    EXPECT_EQ(fields, (std::vector<std::string>{"0.00", "-300.25", "400.50", "0.00"}));
    int32_t count = 0, s = 0;
    Kelvo_pick_get_count(&count, &s);
    EXPECT_EQ(s == 0 ? count : 0, 0);
}

} // namespace
} // namespace shell_test
