// The construction commands one after another in the running program, as a user gives them: a
// multiline, a guide line, a line and its parallel, a hexagon, an arc by three points, a text and
// a symbol from the chooser, every question answered on its real dialog; the drawing saved as
// "Bilder/Konstruktion.VLM", a new one begun and the file opened again.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs/text_eingabe_dlg.h"
#include "app/dialogs/wert_eingabe_dlg.h"
#include "app/shell/velmar_view.h"
#include "app/workspace_dialogs/symbolauswahl_dlg.h"
#include "kelvo.h"
#include "program_support.h"
#include "shell_support.h"

namespace {

namespace res = velmar::res;
using app_test::Element;

constexpr int kGuideLayer = 1111;

class ConstructionWalkTest : public app_test::ProgramTest {
protected:
    // A window point at the fractions of the view's width and height.
    QPoint at(double fx, double fy) const {
        return {static_cast<int>(fx * view->width()), static_cast<int>(fy * view->height())};
    }
    std::function<bool()> value(const char* text) { return answer_value(text); }
    std::function<bool()> text(const char* typed) { return answer_text(typed); }
    // Takes the symbol of the category from the chooser with OK.
    std::function<bool()> choose(const char* category, const char* file) {
        return [=] {
            auto* chooser =
                dynamic_cast<velmar::CSymbolauswahlDlg*>(QApplication::activeModalWidget());
            if (chooser == nullptr)
                return false;
            auto* categories =
                static_cast<QComboBox*>(chooser->GetDlgItem(res::IDC_SYMBOL_CATEGORY));
            categories->setCurrentIndex(categories->findText(QString::fromUtf8(category)));
            auto* list = static_cast<QListWidget*>(chooser->GetDlgItem(res::IDC_SYMBOL_LIST));
            const auto found = list->findItems(QString::fromUtf8(file), Qt::MatchExactly);
            if (found.isEmpty()) {
                ADD_FAILURE() << file << " is not listed under " << category;
                chooser->reject();
                return true;
            }
            list->setCurrentItem(found.front());
            static_cast<QPushButton*>(chooser->GetDlgItem(1))->click();
            return true;
        };
    }
};

TEST_F(ConstructionWalkTest, ConstructionsSaveAndOpenAgainWithTheirGroupsAndAssociations) {
    EXPECT_EQ(shell_test::element_count(), 0);
    const velmar::CObjMultTable& mult = ws().multiline_objects;
    int member_lines = 0, fills = 0;
    for (int i = 0; i < velmar::CObjMultTable::kMembers; ++i) {
        member_lines += mult.GetLineOn(i) != 0 ? 1 : 0;
        fills += i + 1 < velmar::CObjMultTable::kMembers && mult.GetFillType(i) != 0 ? 1 : 0;
    }
    ASSERT_GT(member_lines, 1);
    ASSERT_GT(fills, 0);
    const std::string mult_name = mult.GetCurrentName();

    // A multiline of two segments, left with the right button.
    command(res::ID_ERZEUGEN_MEHRFACHLINIE);
    for (const QPoint p : {at(0.15, 0.2), at(0.45, 0.2), at(0.45, 0.45)})
        press(p);
    press(at(0.45, 0.45), Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);

    // A horizontal guide line through a click inside the sheet.
    const double sheet_left = ws().sheet_x_min, sheet_right = ws().sheet_x_max;
    const QPoint guide = device((sheet_left + sheet_right) / 2, ws().sheet_y_min + 20);
    const kelvo_point guide_at = world(guide);
    command(res::ID_HILFSLINIE_HORIZONTAL, {click(guide), click(guide, Qt::RightButton)});

    // A line, and its parallel at 5 on the side clicked (below the line in the window).
    command(res::ID_ERZEUGEN_STRECKE);
    const QPoint line_start = at(0.6, 0.15), line_end = at(0.9, 0.15);
    press(line_start);
    press(line_end);
    press(line_end, Qt::RightButton);
    const kelvo_point line_a = world(line_start), line_b = world(line_end);
    command(res::ID_ERZEUGEN_PARALLELE, {value("5"), click(at(0.75, 0.15) + QPoint(0, 2)),
                                         click(at(0.75, 0.5), Qt::RightButton)});

    // A hexagon of radius 20.
    command(res::ID_N_ECK_RADIUS,
            {value("6"), value("20"), click(at(0.7, 0.6)), click(at(0.7, 0.6), Qt::RightButton)});

    // An arc through three points.
    command(res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE,
            {click(at(0.1, 0.7)), click(at(0.2, 0.6)), click(at(0.3, 0.7)),
             click(at(0.3, 0.7), Qt::RightButton)});

    // The text "Achse A" at one point.
    const kelvo_point text_at = world(at(0.5, 0.7));
    command(res::ID_ERZEUGEN_TEXT,
            {text("Achse A"), click(at(0.5, 0.7)), click(at(0.5, 0.7), Qt::RightButton)});
    EXPECT_EQ(prompts,
              (QStringList{"Abstand :", "Anzahl Seiten :", "radialer Abstand :", "Text :"}));

    // The tree from "Allgemein": it follows the mouse and stays at the click.
    command(res::ID_ERZEUGEN_SYMBOL, {choose("Allgemein", "BAUM.VLM")});
    ASSERT_EQ(view->interaction_state, 5);
    const QPoint tree = at(0.85, 0.85);
    velmar_test::send_mouse(view, QEvent::MouseMove, Qt::NoButton, at(0.8, 0.8));
    press(tree);
    EXPECT_EQ(view->interaction_state, 0);
    const kelvo_point tree_at = world(tree);
    const int made = shell_test::element_count();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" | ").toStdString();

    // Saved under the new name, begun anew and opened again.
    EXPECT_EQ(save_new_open("Konstruktion.VLM"), made);

    const std::vector<Element> all = elements();
    std::map<int, std::vector<const Element*>> by_group;
    for (const Element& e : all)
        by_group[e.group].push_back(&e);

    // The multiline: its axis, first in the list, names the group its pieces share; two
    // segments of member lines and fills, each piece with the object's name.
    ASSERT_FALSE(all.empty());
    const Element& axis = all.front();
    EXPECT_EQ(axis.info.kind, KELVO_POLYLINE);
    EXPECT_EQ(axis.info.point_count, 3);
    EXPECT_NE(axis.group, 0);
    EXPECT_EQ(axis.assoz[6], mult_name);
    const std::vector<const Element*>& multiline = by_group[axis.group];
    EXPECT_EQ(static_cast<int>(multiline.size()), 1 + 2 * (member_lines + fills));
    int lines = 0, areas = 0;
    for (const Element* e : multiline) {
        EXPECT_EQ(e->assoz[6], mult_name);
        if (e == &axis)
            continue;
        if (e->info.kind == KELVO_LINE)
            ++lines;
        else if (e->info.fill_pattern != 0)
            ++areas;
    }
    EXPECT_EQ(lines, 2 * member_lines);
    EXPECT_EQ(areas, 2 * fills);

    // The guide line on 1111 across the sheet; nothing else on that layer.
    std::vector<const Element*> guides;
    for (const Element& e : all)
        if (e.info.layer == kGuideLayer)
            guides.push_back(&e);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_EQ(guides[0]->info.kind, KELVO_LINE);
    EXPECT_NEAR(guides[0]->info.points[0].x, sheet_left, 1e-6);
    EXPECT_NEAR(guides[0]->info.points[1].x, sheet_right, 1e-6);
    EXPECT_NEAR(guides[0]->info.points[0].y, guide_at.y, 1e-6);
    EXPECT_NEAR(guides[0]->info.points[1].y, guide_at.y, 1e-6);

    // The line and its parallel 5 below it.
    const auto line_at = [&](double dy) {
        int count = 0;
        for (const Element& e : all)
            if (e.info.kind == KELVO_LINE && e.info.layer != kGuideLayer &&
                std::fabs(e.info.points[0].x - line_a.x) < 1e-6 &&
                std::fabs(e.info.points[0].y - (line_a.y + dy)) < 1e-6 &&
                std::fabs(e.info.points[1].x - line_b.x) < 1e-6 &&
                std::fabs(e.info.points[1].y - (line_b.y + dy)) < 1e-6)
                ++count;
        return count;
    };
    EXPECT_EQ(line_at(0.0), 1);
    EXPECT_EQ(line_at(-5.0), 1);

    // The hexagon: six lines of side 20 in a group of their own.
    int hexagons = 0;
    for (const auto& [group, members] : by_group) {
        if (group == 0 || group == axis.group)
            continue;
        ++hexagons;
        ASSERT_EQ(members.size(), 6u) << group;
        for (const Element* e : members) {
            EXPECT_EQ(e->info.kind, KELVO_LINE);
            EXPECT_NEAR(std::hypot(e->info.points[1].x - e->info.points[0].x,
                                   e->info.points[1].y - e->info.points[0].y),
                        20.0, 1e-5);
        }
    }
    EXPECT_EQ(hexagons, 1);

    // The arc, the text and the tree with association 8 "BAUM".
    std::multiset<int> kinds;
    for (const Element& e : all)
        kinds.insert(e.info.kind);
    EXPECT_EQ(kinds.count(KELVO_ARC), 1u);
    EXPECT_EQ(kinds.count(KELVO_TEXT), 1u);
    EXPECT_EQ(kinds.count(KELVO_SYMBOL), 1u);
    for (const Element& e : all) {
        if (e.info.kind == KELVO_TEXT) {
            EXPECT_EQ(e.info.text, "Achse A");
            EXPECT_NEAR(e.info.points[0].x, text_at.x, 1e-6);
            EXPECT_NEAR(e.info.points[0].y, text_at.y, 1e-6);
        }
        if (e.info.kind == KELVO_SYMBOL) {
            EXPECT_EQ(e.assoz[8], "BAUM");
            EXPECT_NEAR(e.info.points[0].x, tree_at.x, 1e-6);
            EXPECT_NEAR(e.info.points[0].y, tree_at.y, 1e-6);
        }
    }
}

} // namespace
