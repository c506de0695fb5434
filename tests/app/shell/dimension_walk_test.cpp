// A new user's walk through line definitions, quantities and dimensions in the running program:
// the shipped plan opened, a line definition "Mauer 24" made in "Linienobjekte" and taken by the
// object bar, three lines drawn with it, their count and length read in the information list,
// the definition turned blue and given to its lines, a dimension and a vertical chain drawn; the
// drawing saved as "Bilder/Bemassung.VLM", a new one begun, the file opened again, and the
// definition tables written when the program ends.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/workspace_dialogs/linienobjekte_dlg.h"
#include "app/workspace_dialogs/objekt_def_dlg.h"
#include "app/workspace_dialogs/objekt_info_dlg.h"
#include "kelvo.h"
#include "program_support.h"
#include "shell_support.h"

namespace {

namespace res = velmar::res;
using app_test::Element;

constexpr int kRed = 0x0000ff; // palette colours as the colour lists hold them (0x00bbggrr)
constexpr int kBlue = 0xff0000;
constexpr const char* kWall = "Mauer 24";

class DimensionWalkTest : public app_test::ProgramTest {
protected:
    // A window point at the fractions of the view's width and height.
    QPoint at(double fx, double fy) const {
        return {static_cast<int>(fx * view->width()), static_cast<int>(fy * view->height())};
    }
    // Works the line editor once it shows. The work runs from the event loop, so that a prompt
    // it opens ("&Neu") can be answered by the next step.
    std::function<bool()> in_line_editor(std::function<void(velmar::CObjektDefDlg&)> act) {
        return [act] {
            auto* dlg = dynamic_cast<velmar::CLinienobjekteDlg*>(QApplication::activeModalWidget());
            if (dlg == nullptr)
                return false;
            QTimer::singleShot(0, dlg, [dlg, act] { act(*dlg); });
            return true;
        };
    }
    static void choose_colour(velmar::CObjektDefDlg& dlg, int colour) {
        auto* list = static_cast<QComboBox*>(dlg.GetDlgItem(velmar::IDC_OBJDEF_COLOUR));
        const int position = list->findData(colour);
        ASSERT_GE(position, 0) << colour;
        list->setCurrentIndex(position);
    }
    static void ok(velmar::CObjektDefDlg& dlg) {
        static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
    }
    // The object bar's list of a kind.
    QComboBox* bar_list(int id) const { return frame().findChild<QComboBox*>(QString::number(id)); }

    // A row of the information list: name, count, total as shown.
    struct Row {
        QString name, count, total;
        bool red = false;
        bool operator==(const Row&) const = default;
    };
};

TEST_F(DimensionWalkTest, DefinitionQuantitiesAndDimensionsSaveAndOpenAgain) {
    // The shipped plan.
    chosen = {QString::fromStdString((start.path() / "Bilder" / "Grundriss.VLM").string())};
    frame().actions().action(res::ID_FILE_OPEN)->trigger();
    settle();
    const int plan = shell_test::element_count();
    ASSERT_GT(plan, 0);
    // The groups holding a text named by the dimension definition, from the elements listed.
    std::vector<Element> all;
    const auto dimension_groups = [&](const std::string& name) {
        std::map<int, std::vector<const Element*>> groups;
        all = elements();
        for (const Element& e : all)
            if (e.group != 0)
                groups[e.group].push_back(&e);
        std::vector<std::vector<const Element*>> found;
        for (const auto& [group, members] : groups)
            for (const Element* e : members)
                if (e->info.kind == KELVO_TEXT && e->assoz[5] == name)
                    found.push_back(members);
        return found;
    };
    // The dimension definition the object bar shows (its name as the engine stores it).
    const velmar::CObjBemTable& dims = ws().dimension_objects;
    ASSERT_EQ(bar_list(res::IDC_OBJ_DIM)->currentIndex(), dims.GetCurrentIndex());
    const std::string dim_name = dims.GetCurrentName();
    ASSERT_FALSE(dim_name.empty());
    const std::size_t plan_dimensions = dimension_groups(dim_name).size();

    // "Linienobjekte": "&Neu" asks for the name, the new definition gets red; OK.
    const velmar::CObjLineTable& lines = ws().line_objects;
    const int definitions = lines.GetCount();
    command(res::ID_OBJDEF_STRECKEN,
            {in_line_editor([](velmar::CObjektDefDlg& dlg) {
                 static_cast<QPushButton*>(dlg.GetDlgItem(velmar::IDC_OBJDEF_NEW))->click();
             }),
             answer_text(kWall), in_line_editor([](velmar::CObjektDefDlg& dlg) {
                 choose_colour(dlg, kRed);
                 ok(dlg);
             })});
    EXPECT_EQ(prompts, QStringList{"Objektname"});
    EXPECT_EQ(lines.GetCount(), definitions + 1);
    EXPECT_EQ(lines.GetCurrentName(), kWall);
    EXPECT_EQ(lines.GetLineColor(), 2);
    EXPECT_EQ(bar_list(res::IDC_OBJ_LINE)->currentText(), kWall);

    // Three walls: a line command takes a start and an end per line, the right button ends it.
    const QPoint a = at(0.2, 0.3), b = at(0.5, 0.3), c = at(0.5, 0.6), d = at(0.2, 0.6);
    command(res::ID_ERZEUGEN_STRECKE);
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}}) {
        press(from);
        press(to);
    }
    press(d, Qt::RightButton);
    EXPECT_EQ(view->interaction_state, 0);
    ASSERT_EQ(shell_test::element_count(), plan + 3);
    double length = 0.0;
    for (const Element& e : elements())
        if (e.assoz[2] == kWall)
            length += std::hypot(e.info.points[1].x - e.info.points[0].x,
                                 e.info.points[1].y - e.info.points[0].y);

    // The information list: the wall definition's row in red with its count and total length.
    std::vector<Row> rows;
    QString caption;
    command(res::ID_INFO_STRECKENOBJEKTE, {[&] {
                auto* dlg =
                    dynamic_cast<velmar::CObjektInfoDlg*>(QApplication::activeModalWidget());
                if (dlg == nullptr)
                    return false;
                caption = dlg->windowTitle();
                const auto* tree =
                    static_cast<QTreeWidget*>(dlg->GetDlgItem(res::IDC_OBJEKT_INFO_LIST));
                for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem* item = tree->topLevelItem(i);
                    rows.push_back({item->text(0), item->text(1), item->text(2),
                                    item->foreground(0).color() == QColor(Qt::red)});
                }
                static_cast<QPushButton*>(dlg->GetDlgItem(1))->click();
                return true;
            }});
    EXPECT_EQ(caption, "Information Streckenobjekte");
    char total[32];
    std::snprintf(total, sizeof total, "%.3f", length);
    const Row wall{QString(kWall) + ' ', "3", total, true};
    EXPECT_NE(std::find(rows.begin(), rows.end(), wall), rows.end())
        << "no row \"Mauer 24 \", 3, " << total;
    EXPECT_EQ(lines.GetCurrentName(), kWall);

    // Blue, OK, "Objekte ändern ?" Ja: the walls turn blue.
    messages.clear();
    answers = {platform::appkit::IDYES};
    command(res::ID_OBJDEF_STRECKEN, {in_line_editor([](velmar::CObjektDefDlg& dlg) {
                choose_colour(dlg, kBlue);
                ok(dlg);
            })});
    EXPECT_EQ(messages, QStringList{"Objekte ändern ?"});
    EXPECT_EQ(lines.GetLineColor(), 4);

    // A dimension of the top wall above it, then a vertical chain over the right wall and its
    // middle, right of it; the right button ends each command.
    const QPoint middle = at(0.5, 0.45);
    command(res::ID_STRECKE_BEMASSEN,
            {click(a), click(b), click(at(0.35, 0.2)), click(a, Qt::RightButton)});
    command(res::ID_KETTENBEMASSUNG_VERTIKAL,
            {click(at(0.65, 0.45)), click(b), click(middle), click(c), click(c, Qt::RightButton)});
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(shell_test::element_count(), plan + 3 + 3 * 6);
    EXPECT_EQ(messages, QStringList{"Objekte ändern ?"});

    // Saved, begun anew, opened again.
    EXPECT_EQ(save_new_open("Bemassung.VLM"), plan + 3 + 3 * 6);

    // Each dimension: six elements in one group, only its text carrying the dimension
    // definition's name.
    const auto made = dimension_groups(dim_name);
    ASSERT_EQ(made.size(), plan_dimensions + 3);
    for (std::size_t i = plan_dimensions; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made[i].size(), 6u);
        int named = 0;
        for (const Element* e : made[i])
            named += e->assoz[5].empty() ? 0 : 1;
        EXPECT_EQ(named, 1);
    }
    // The walls: blue, named by their definition.
    int walls = 0;
    for (const Element& e : elements()) {
        if (e.assoz[2] != kWall)
            continue;
        ++walls;
        EXPECT_EQ(e.info.kind, KELVO_LINE);
        EXPECT_EQ(e.info.line_color, 4);
    }
    EXPECT_EQ(walls, 3);

    // The program ends: the line definition file holds the new definition.
    frame().close();
    settle();
    app->ExitInstance();
    std::ifstream file(start.path() / "OBJ_LINE.DEF", std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(written.find(kWall), std::string::npos);
}

} // namespace
