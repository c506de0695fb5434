// The object information list on a drawing made through the workspace: its rows, texts and
// colour, and sorting by a click on a column header.
#include "object_totals_support.h"

#include "app/workspace_dialogs/objekt_info_dlg.h"
#include "platform/base/cp1252.h"

#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <clocale>
#include <functional>

namespace model_test {
namespace {

using velmar::CObjektInfoDlg;

std::string cp1252(const QString& text) {
    return platform::utf16_to_cp1252(text.toStdU16String());
}

class InfoListTest : public TotalsTest {
protected:
    void SetUp() override {
        TotalsTest::SetUp();
        make_drawing();
    }

    // Opens the list; act does what the user does while it shows, then OK closes it.
    void run(int area, const std::function<void(CObjektInfoDlg&, QTreeWidget&)>& act) {
        CObjektInfoDlg dlg(*ws, area);
        bool shown = false;
        QTimer::singleShot(0, [&] {
            shown = dlg.isVisible();
            auto* list = qobject_cast<QTreeWidget*>(dlg.GetDlgItem(1131));
            if (list != nullptr)
                act(dlg, *list);
            static_cast<QPushButton*>(dlg.GetDlgItem(1))->click();
        });
        EXPECT_EQ(dlg.DoModal(), platform::appkit::IDOK);
        EXPECT_TRUE(shown);
    }
    // The names shown, top to bottom, without their trailing blank.
    static std::vector<std::string> names(QTreeWidget& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts.push_back(cp1252(list.topLevelItem(i)->text(0).chopped(1)));
        return texts;
    }
    // A real click on the column's header.
    static void click_header(QTreeWidget& list, int column) {
        QHeaderView* header = list.header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
};

TEST_F(InfoListTest, RowsShowTheTotalsInDefinitionOrderInRed) {
    // Decimal points whatever the user's locale.
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    const QLocale locale;
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const int area : {0, 1}) {
        const std::vector<ExpectedTotal> expected = area != 0 ? area_rows() : line_rows();
        run(area, [&](CObjektInfoDlg& dlg, QTreeWidget& list) {
            EXPECT_EQ(dlg.windowTitle(),
                      area != 0 ? "Information Flächenobjekte" : "Information Streckenobjekte");
            const QTreeWidgetItem* header = list.headerItem();
            EXPECT_EQ(header->text(0), "Objektname");
            EXPECT_EQ(header->text(1), "Anzahl");
            EXPECT_EQ(header->text(2), area != 0 ? "Gesamtfläche" : "Gesamtlänge");
            EXPECT_EQ(list.columnWidth(0), 143);
            EXPECT_EQ(list.columnWidth(1), 80);
            EXPECT_EQ(list.columnWidth(2), 100);
            EXPECT_FALSE(list.isSortingEnabled());
            // "OK" alone.
            EXPECT_EQ(dlg.findChildren<QPushButton*>().size(), 1);
            ASSERT_EQ(list.topLevelItemCount(), static_cast<int>(expected.size()));
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                const QTreeWidgetItem* item = list.topLevelItem(i);
                const ExpectedTotal& row = expected[static_cast<std::size_t>(i)];
                EXPECT_EQ(cp1252(item->text(0)), row.name + " ");
                EXPECT_EQ(item->text(1).toStdString(), std::to_string(row.count));
                EXPECT_EQ(item->text(2), QString::number(row.total, 'f', 3));
                EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), i);
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(item->foreground(c).color(), QColor(255, 0, 0)) << i << c;
            }
        });
    }
    QLocale::setDefault(locale);
    std::setlocale(LC_ALL, "C");
    std::setlocale(LC_NUMERIC, numeric.c_str());
    // The list leaves the tables' current definitions and an empty selection.
    EXPECT_EQ(ws->line_objects.GetCurrentName(), "Linendef 1");
    EXPECT_EQ(ws->area_objects.GetCurrentName(), "Decke");
    EXPECT_EQ(selected_count(), 0);
}

TEST_F(InfoListTest, AHeaderClickSortsOnceAndTiesKeepDefinitionOrder) {
    const std::string umlaut = kUmlautName;
    run(1, [&](CObjektInfoDlg&, QTreeWidget& list) {
        const std::vector<std::string> defined = names(list);
        EXPECT_EQ(defined, (std::vector<std::string>{umlaut, "Decke", "Decke 2"}));
        // Names as unsigned bytes: "Ö" (0xD6) after the letters.
        click_header(list, 0);
        EXPECT_EQ(names(list), (std::vector<std::string>{"Decke", "Decke 2", umlaut}));
        // Counts 1, 2, 1: the two rows of count 1 in definition order.
        click_header(list, 1);
        EXPECT_EQ(names(list), (std::vector<std::string>{umlaut, "Decke 2", "Decke"}));
        click_header(list, 2);
        EXPECT_EQ(names(list), (std::vector<std::string>{"Decke 2", "Decke", umlaut}));
        // The column sorted last sorts nothing: the rows stay the very items they were.
        const QTreeWidgetItem* first = list.topLevelItem(0);
        click_header(list, 2);
        EXPECT_EQ(list.topLevelItem(0), first);
        // Back to a column sorted before.
        click_header(list, 0);
        EXPECT_EQ(names(list), (std::vector<std::string>{"Decke", "Decke 2", umlaut}));
    });
    run(0, [&](CObjektInfoDlg&, QTreeWidget& list) {
        // Counts 2, 2, 1, 3, 1.
        click_header(list, 1);
        EXPECT_EQ(names(list), (std::vector<std::string>{"Linendef 1", kLongName, "Mauer",
                                                         "Mauer 24", "Linendef 10"}));
    });
    // A new opening starts in definition order, and the column sorted last before sorts again.
    run(1, [&](CObjektInfoDlg&, QTreeWidget& list) {
        EXPECT_EQ(names(list), (std::vector<std::string>{umlaut, "Decke", "Decke 2"}));
        click_header(list, 0);
        EXPECT_EQ(names(list), (std::vector<std::string>{"Decke", "Decke 2", umlaut}));
    });
}

} // namespace
} // namespace model_test
