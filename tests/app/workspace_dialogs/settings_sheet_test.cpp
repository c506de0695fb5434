// The settings sheet and its pages on element records: which pages a kind shows and the values
// they show, what goes back into the record, what the pages keep that they cannot show, and the
// range checks.
#include "palette_support.h"
#include "workspace_support.h"

#include "app/dialogs/fill_pattern_slot.h"
#include "app/model/element_info.h"
#include "app/workspace_dialogs/settings.h"
#include "platform/appkit/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace model_test {
namespace {

namespace appkit = platform::appkit;
using velmar::CElementInfo;
using velmar::CSettings;

// Five points: d0..d9 = 10, 20, 30, 40, 50, 60, 70, pi/2, pi, 0.5.
CElementInfo record_of(int kind) {
    CElementInfo r;
    // These values are read through the flattened points, so each coordinate d0 to d9 is a
    // different number. A page that took a neighbouring index would show a visibly wrong text.
    r.kind = kind;
    r.points = {{10.0, 20.0},
                {30.0, 40.0},
                {50.0, 60.0},
                {70.0, std::numbers::pi / 2},
                {std::numbers::pi, 0.5}};
    r.point_count = 5;
    // Area and length do not follow from the points. For kind 2 the points (10, 20) and (30, 40)
    // lie about 28.28 apart, yet the page is expected to show 45.5, so the stored numbers are
    // shown and nothing is computed from the coordinates.
    r.area = 123.25;
    r.length = 45.5;
    r.direction = std::numbers::pi / 4;
    r.layer = 7;
    r.name = "Wand";
    r.id = 4711;
    r.object_name = "Haus";
    r.line_color = 2;
    r.line_type = 3;
    r.line_width = 4;
    r.fill_color = 5;
    r.fill_pattern = 6;
    r.text_color = 1;
    r.font = 3;
    r.frame = 1;
    r.background = 3;
    r.text = "Hallo";
    r.base_height = 1.5;
    r.object_height = 2.5;
    return r;
}

// Drives one sheet through its modal loop. A test loads a record, calls show with a callback that
// edits and closes the sheet, and then calls StoreRecord to bring the page values into the record.
class SettingsSheetTest : public WorkspaceTest {
protected:
    void SetUp() override {
        WorkspaceTest::SetUp();
        // The base set-up runs first, so this palette is the last one written here. Expected
        // positions such as 5 for the fill colour need more than the fixture's four entries. The
        // sheet is a member and already constructed by now, but nothing has been shown yet.
        write_palette(start.dir.path());
    }
    // Shows the sheet with the pages of the kind; answer runs once the sheet's loop runs and
    // closes it. The sheet's result.
    int show(int kind, const std::function<void()>& answer) {
        // Show blocks until the sheet closes, so the callback has to be queued beforehand. The
        // zero timer fires from the sheet's own event loop, and a callback must end with accept or
        // reject for Show to return.
        QTimer::singleShot(0, &sheet, answer);
        return sheet.Show(QString::fromUtf8(CSettings::ElementTitle(kind)),
                          sheet.ElementPages(kind));
    }
    // The text of a control of the active page: an edit's text, a list's position.
    std::string value(int id) {
        // The search starts at the active page because ids repeat between pages. 1028 is the layer
        // on "Allgemein" but the text itself on the geometry page of kind 8, and 1020 is the line
        // colour on one page and the background on another. Activate the right page before asking.
        QWidget* w = appkit::find_control(sheet.GetActivePage(), id);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text().toStdString();
        // A list with nothing selected gives "#-1".
        if (auto* l = qobject_cast<QComboBox*>(w))
            return "#" + std::to_string(l->currentIndex());
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text().toStdString();
        // Reached for a missing control as well as for another widget type, since qobject_cast
        // passes null through. The mismatch then appears in the comparison.
        return "<none>";
    }
    // Null unless the active page has a line edit with this id; list below works the same way for
    // combo boxes.
    QLineEdit* edit(int id) {
        return qobject_cast<QLineEdit*>(appkit::find_control(sheet.GetActivePage(), id));
    }
    QComboBox* list(int id) {
        return qobject_cast<QComboBox*>(appkit::find_control(sheet.GetActivePage(), id));
    }
    // Only useful inside a callback: the pages are taken off when the showing ends, and the result
    // would then be empty.
    std::vector<std::string> page_titles() {
        std::vector<std::string> titles;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            titles.push_back(sheet.GetPage(i)->title().toStdString());
        return titles;
    }
    // Activates every page of the showing in turn.
    void visit_all() {
        // Each switch leaves the page before it, which runs that page's check, so a value the
        // check refuses would hold the sheet there.
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            ASSERT_TRUE(sheet.SetActivePage(i)) << i;
    }

    CSettings sheet;
    Messages messages;
};

// Every case is cancelled, so this test covers loading alone. The values are gathered inside the
// callback and compared after it, when the sheet has no pages left.
TEST_F(SettingsSheetTest, EveryKindShowsItsPagesWithTheValuesOfItsIndices) {
    using Values = std::map<int, std::string>;
    const std::string area = "123.25";
    const std::string length = "45.5";
    const struct Case {
        int kind;
        const char* title;
        std::vector<std::string> pages;
        Values geometry; // the values of the page after the attribute pages
    } cases[] = {
        {2,
         "Parameter: Strecke",
         {"Allgemein", "Linienparameter", "Geometrie", "3D-Information"},
         {{1037, "10"},
          {1038, "20"},
          {1040, "30"},
          {1041, "40"},
          {1044, length},
          {1045, "45.0000007676173"}}},
        {3,
         "Parameter: Polyline",
         {"Allgemein", "Linienparameter", "Geometrie", "3D-Information"},
         {{1055, area}, {1056, length}}},
        {4,
         "Parameter: Kreisbogen",
         {"Allgemein", "Linienparameter", "Geometrie"},
         {{1052, "10"},
          {1053, "20"},
          {1047, "70"},
          {1048, "90.0000015352345"},
          {1051, "180.000003070469"},
          {1050, area},
          {1049, length}}},
        {5,
         "Parameter: Vollkreis",
         {"Allgemein", "Linienparameter", "Füllparameter", "Geometrie"},
         {{1046, "10"}, {1045, "20"}, {1041, "50"}, {1042, area}, {1043, length}}},
        {6,
         "Parameter: Rechteck",
         {"Allgemein", "Linienparameter", "Füllparameter", "Geometrie", "3D-Information"},
         {{1066, "10"}, {1067, "20"}, {1069, "50"}, {1070, "60"}, {1072, area}, {1073, length}}},
        {7,
         "Parameter: Fläche",
         {"Allgemein", "Linienparameter", "Füllparameter", "Geometrie", "3D-Information"},
         {{1055, area}, {1056, length}}},
        {8,
         "Parameter: Text",
         {"Allgemein", "Textparameter", "Geometrie"},
         {{1028, "Hallo"}, {1063, "10"}, {1064, "20"}, {1062, "1718.87341471329"}}},
        {9,
         "Parameter: Kreissegment",
         {"Allgemein", "Linienparameter", "Füllparameter", "Geometrie"},
         {{1052, "10"}, {1047, "70"}, {1048, "90.0000015352345"}, {1050, area}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CElementInfo record = record_of(c.kind);
        sheet.LoadRecord(&record);
        std::vector<std::string> titles;
        Values general, line, fill, text, geometry;
        const int result = show(c.kind, [&] {
            titles = page_titles();
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                ASSERT_TRUE(sheet.SetActivePage(i));
                const std::string page = sheet.GetActivePage()->title().toStdString();
                // The expected ids decide what is read, so a geometry control that a case does not
                // list goes unchecked. Angles come in radians and are shown in degrees with a
                // factor matching 180 / 3.1415926: pi/2 gives 90.0000015352345 instead of 90, and
                // 30 for the text gives 1718.87341471329.
                for (const auto& [id, shown] : c.geometry)
                    if (page == "Geometrie")
                        geometry[id] = value(id);
                if (page == "Allgemein")
                    general = {{1028, value(1028)}, {1029, value(1029)}};
                if (page == "Linienparameter")
                    line = {{1020, value(1020)}, {1019, value(1019)}, {1021, value(1021)}};
                if (page == "Füllparameter")
                    fill = {{1036, value(1036)}, {1035, value(1035)}};
                if (page == "Textparameter")
                    text = {{1018, value(1018)},
                            {1020, value(1020)},
                            {1017, value(1017)},
                            {1013, value(1013)}};
            }
            sheet.reject();
        });
        EXPECT_EQ(result, int(appkit::IDCANCEL));
        EXPECT_EQ(sheet.windowTitle().toStdString(), c.title);
        EXPECT_EQ(titles, c.pages);
        EXPECT_EQ(sheet.GetPageCount(), 0); // taken off again
        EXPECT_EQ(geometry, c.geometry);
        EXPECT_EQ(general, (Values{{1028, "7"}, {1029, "Wand"}}));
        // Background 3 is position 3 of the list with "Ohne"; font 3 is slot 2.
        if (c.kind != 8) {
            // Here positions equal the stored numbers: colour 2, type 3 and width 4 need no shift.
            EXPECT_EQ(line, (Values{{1020, "#2"}, {1019, "#3"}, {1021, "#4"}}));
        } else {
            // 1013 shows d3, which is 40. The text colour 1 is position 1, without the shift by
            // one that the font has.
            EXPECT_EQ(text, (Values{{1018, "#1"}, {1020, "#3"}, {1017, "#2"}, {1013, "40"}}));
        }
        // Only these kinds have the page "Füllparameter"; for the others the map stays empty. The
        // pattern is read from a button's caption, hence "(6)" and not a position.
        if (c.kind == 5 || c.kind == 6 || c.kind == 7 || c.kind == 9) {
            EXPECT_EQ(fill, (Values{{1036, "#5"}, {1035, "(6)"}}));
        }
    }
    EXPECT_EQ(CSettings::ElementTitle(15), nullptr); // a symbol shows nothing
    EXPECT_TRUE(sheet.ElementPages(1).empty());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SettingsSheetTest, FewerPointsReadZeroAndASecondShowingShowsTheNewRecord) {
    CElementInfo arc = record_of(4);
    arc.points.resize(2); // d0..d3 only
    // Kept in step with the shortened vector, so both say that two points exist.
    arc.point_count = 2;
    sheet.LoadRecord(&arc);
    std::vector<std::string> shown;
    // The object name and its label stay hidden at every showing.
    int hidden = 0;
    const auto count_hidden = [&] {
        // isHidden is true only for a widget hidden explicitly, whereas isVisible would also be
        // false for a control on a page that is not in front. Two ids over two showings add up to
        // the 4 expected at the end.
        for (const int id : {1030, 1209})
            hidden += appkit::find_control(&sheet.m_general, id)->isHidden() ? 1 : 0;
    };
    show(4, [&] {
        count_hidden();
        ASSERT_TRUE(sheet.SetActivePage(2));
        // 1052 takes d0 and still reads 10. The other three take d6, d7 and d8, which lie past the
        // last point and read 0.
        shown = {value(1052), value(1047), value(1048), value(1051)};
        sheet.reject();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "0", "0", "0"}));

    CElementInfo other = record_of(4);
    other.layer = 12;
    // This is d0, so the second showing must replace the 10 left in the field by the first.
    other.points[0].x = -3.5;
    sheet.LoadRecord(&other);
    show(4, [&] {
        count_hidden();
        shown = {value(1028)};
        ASSERT_TRUE(sheet.SetActivePage(2));
        shown.push_back(value(1052));
        sheet.reject();
    });
    EXPECT_EQ(shown, (std::vector<std::string>{"12", "-3.5"}));
    EXPECT_EQ(hidden, 4);
}

TEST_F(SettingsSheetTest, StoringWritesThePagesBackButNeitherGeometryNorWhatIsOnlyShown) {
    // Nothing remembered: storing and loading null change nothing.
    sheet.StoreRecord();
    EXPECT_EQ(sheet.Record(), nullptr);
    CElementInfo text = record_of(8);
    sheet.LoadRecord(&text);
    // Loading null does not forget the record. The sheet keeps the caller's address, not a copy,
    // so the record has to live until the last StoreRecord.
    sheet.LoadRecord(nullptr);
    EXPECT_EQ(sheet.Record(), &text);

    const int result = show(8, [&] {
        // The first page is active when the sheet opens, so this 1028 is the layer. After the
        // switch to page 2 below, the same id is the text.
        edit(1028)->setText(QStringLiteral("5"));
        ASSERT_TRUE(sheet.SetActivePage(1));
        list(1020)->setCurrentIndex(0); // "Ohne"
        // Fonts count from 1 and positions from 0, so position 4 is stored as font 5.
        list(1017)->setCurrentIndex(4);
        edit(1013)->setText(QStringLiteral("99")); // shown only
        ASSERT_TRUE(sheet.SetActivePage(2));
        edit(1028)->setText(QStringLiteral("Grüße"));
        edit(1063)->setText(QStringLiteral("99")); // shown only
        sheet.accept();
    });
    ASSERT_EQ(result, int(appkit::IDOK));
    // Copied after OK but before the store, so the comparisons with it measure what StoreRecord
    // itself changes.
    const CElementInfo before = text;
    sheet.StoreRecord();
    EXPECT_EQ(text.layer, 5);
    EXPECT_EQ(text.background, 0);
    EXPECT_EQ(text.font, 5);
    // The text is stored as single bytes, FC for "ü" and DF for "ß". The literal is split because
    // a hex escape takes every hex digit that follows, and "\xdfe" would be one escape too large
    // for a char.
    EXPECT_EQ(text.text, "Gr\xfc\xdf"
                         "e");
    // record_of leaves text_size alone, so the 40 reaches the record through the sheet, and the 99
    // typed into 1013 does not.
    EXPECT_EQ(text.text_size, 40.0); // the letter height as loaded (d3)
    EXPECT_EQ(text.frame, 1);
    EXPECT_EQ(text.id, 4711);
    EXPECT_EQ(text.object_name, "Haus");
    EXPECT_EQ(text.points[0].x, before.points[0].x);
    EXPECT_EQ(text.area, before.area);

    // Background position 3 stores 3 (colour 2).
    show(8, [&] {
        ASSERT_TRUE(sheet.SetActivePage(1));
        list(1020)->setCurrentIndex(3);
        sheet.accept();
    });
    // There was no LoadRecord before this second showing; the sheet still writes to the record it
    // remembered.
    sheet.StoreRecord();
    EXPECT_EQ(text.background, 3);
}

TEST_F(SettingsSheetTest, PagesKeepWhatTheyCannotShow) {
    CElementInfo line = record_of(2);
    line.line_type = 12;  // beyond the ten styles
    line.line_color = 25; // beyond the palette's 20 colours
    line.line_width = -1;
    line.name = std::string(150, 'N'); // longer than the field ever showed
    CElementInfo text = record_of(8);
    // Font 1 sits at position 0, so font 0 would need position -1 and has no entry.
    text.font = 0;
    text.text_color = 40;
    // "Ohne" takes position 0 and the 20 colours take 1 to 20, so 30 lies past the end of the
    // list.
    text.background = 30;
    text.text = std::string(150, 'T');
    for (CElementInfo* record : {&line, &text}) {
        SCOPED_TRACE(record->kind);
        const CElementInfo before = *record;
        sheet.LoadRecord(record);
        std::string name_shown;
        ASSERT_EQ(show(record->kind,
                       [&] {
                           name_shown = value(1029);
                           // Every page is brought to the front before OK, so a page that
                           // overwrote an unshowable value merely by being visited would be caught
                           // too.
                           visit_all();
                           sheet.accept();
                       }),
                  int(appkit::IDOK));
        sheet.StoreRecord();
        EXPECT_EQ(name_shown, before.name);
        EXPECT_EQ(record->name, before.name);
        EXPECT_EQ(record->line_type, before.line_type);
        EXPECT_EQ(record->line_color, before.line_color);
        EXPECT_EQ(record->line_width, before.line_width);
        EXPECT_EQ(record->font, before.font);
        EXPECT_EQ(record->text_color, before.text_color);
        EXPECT_EQ(record->background, before.background);
        EXPECT_EQ(record->text, before.text);
    }
    // Font 20 has no slot either; a picked entry is taken.
    text.font = 20;
    sheet.LoadRecord(&text);
    show(8, [&] {
        ASSERT_TRUE(sheet.SetActivePage(1));
        // No selection means there is nothing to store, and the record's 20 survives OK.
        EXPECT_EQ(list(1017)->currentIndex(), -1);
        sheet.accept();
    });
    sheet.StoreRecord();
    EXPECT_EQ(text.font, 20);
    show(8, [&] {
        ASSERT_TRUE(sheet.SetActivePage(1));
        list(1017)->setCurrentIndex(0);
        sheet.accept();
    });
    sheet.StoreRecord();
    EXPECT_EQ(text.font, 1);
    EXPECT_TRUE(messages.texts.empty());

    // An edited text may have at most 100 characters: the page stays until it is shortened.
    int kept_page = -1;
    show(8, [&] {
        ASSERT_TRUE(sheet.SetActivePage(2));
        // The 150 characters loaded earlier passed OK unedited, so the limit applies to a changed
        // text only. 101 is the first length refused and 100 the last accepted; the first accept
        // leaves the sheet open and the second closes it.
        edit(1028)->setText(QString(101, QLatin1Char('x')));
        sheet.accept();
        kept_page = sheet.GetActiveIndex();
        EXPECT_TRUE(sheet.isVisible());
        edit(1028)->setText(QString(100, QLatin1Char('x')));
        sheet.accept();
    });
    sheet.StoreRecord();
    EXPECT_EQ(kept_page, 2);
    EXPECT_EQ(messages.texts,
              std::vector<std::string>{"Bitte nicht mehr als 100 Zeichen eingeben."});
    EXPECT_EQ(text.text, std::string(100, 'x'));
}

TEST_F(SettingsSheetTest, PatternButtonAsksTheChooserWithTheChosenColourPosition) {
    std::vector<std::pair<int, int>> asked; // pattern, colour position
    // The setter hands back the chooser it replaces. The new one refers to the local vector, so
    // the old one must be put back before the test ends.
    const velmar::FillPatternChooser previous =
        velmar::SetFillPatternChooser([&](QWidget*, int pattern, int colour_position) {
            asked.emplace_back(pattern, colour_position);
            return 11;
        });
    CElementInfo rect = record_of(6);
    sheet.LoadRecord(&rect);
    std::vector<std::string> captions;
    show(6, [&] {
        ASSERT_TRUE(sheet.SetActivePage(2));
        captions.push_back(value(1035));
        // Changed before the click so that the two candidates differ: the record holds colour 5,
        // and the chooser must be given the position now selected, 3.
        list(1036)->setCurrentIndex(3);
        qobject_cast<QAbstractButton*>(appkit::find_control(sheet.GetActivePage(), 1035))->click();
        captions.push_back(value(1035));
        sheet.accept();
    });
    sheet.StoreRecord();
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{6, 3}}));
    EXPECT_EQ(captions, (std::vector<std::string>{"(6)", "(11)"}));
    EXPECT_EQ(rect.fill_pattern, 11);
    EXPECT_EQ(rect.fill_color, 3);
    // Restores the chooser for whatever runs next; the lambda must not outlive the vector it
    // fills.
    velmar::SetFillPatternChooser(previous);
}

TEST_F(SettingsSheetTest, RangeChecksKeepThePageAndFocusTheField) {
    const std::string layer_range = "Bitte eine ganze Zahl zwischen 1 und 1000 eingeben.";
    const std::string step_range = "Bitte eine Zahl zwischen 0.01 und 9999999.99 eingeben.";
    // The cases sit on both sides of each limit: 0 and 1, 1000 and 1001, 0.0099 and 0.01,
    // 9999999.99 and 10000000. The exponent form 1e7 is refused like the number written out.
    const struct Case {
        int id;
        const char* text;
        bool refused;
    } cases[] = {
        {1028, "0", true},           {1028, "1", false},     {1028, "1000", false},
        {1028, "1001", true},        {1124, "0.0099", true}, {1124, "0.01", false},
        {1124, "9999999.99", false}, {1124, "1e7", true},    {1124, "10000000", true},
        {1125, "0.0099", true},      {1125, "0.01", false},  {1125, "9999999.99", false},
        {1125, "10000000", true},    {1124, "-5", true},
    };
    CElementInfo line = record_of(2);
    sheet.LoadRecord(&line);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.text);
        messages.texts.clear();
        const bool general = c.id == 1028;
        // The page object is reused from case to case, so both steps start at a valid 10 and only
        // the field under test can be refused.
        sheet.m_page6.m_step_x = sheet.m_page6.m_step_y = 10.0;
        bool visible_after = false;
        int page_after = -1;
        QWidget* focused = nullptr;
        QWidget* field = nullptr;
        const auto answer = [&] {
            // Looked up before the switch, because edit searches the active page and would look on
            // page 1 once the switch succeeds.
            field = edit(c.id);
            ASSERT_NE(field, nullptr);
            edit(c.id)->setText(QString::fromLatin1(c.text));
            // Leaving the page runs the same check as OK.
            sheet.SetActivePage(1);
            page_after = sheet.GetActiveIndex();
            // For a window, focusWidget names the child that holds or would get the focus, so this
            // works even if the window is not the active one.
            focused = sheet.focusWidget();
            visible_after = sheet.isVisible();
            // Cancelling closes the sheet even while a refused value is still in the field.
            sheet.reject();
        };
        // Queued by hand because show takes its pages from an element kind, and the step fields
        // are on a page shown here with its own list. A second page is included there so that
        // index 1 exists to switch to.
        QTimer::singleShot(0, &sheet, answer);
        if (general)
            sheet.Show(QStringLiteral("Parameter: Strecke"), sheet.ElementPages(2));
        else
            sheet.Show(QStringLiteral("Einstellungen"), {&sheet.m_page6, &sheet.m_page1});
        EXPECT_TRUE(visible_after);
        if (c.refused) {
            // Exactly one message is expected: the attempted switch reports the value once, and
            // the reject that follows adds nothing.
            EXPECT_EQ(messages.texts, std::vector<std::string>{general ? layer_range : step_range});
            EXPECT_EQ(page_after, 0);
            EXPECT_EQ(focused, field);
        } else {
            EXPECT_TRUE(messages.texts.empty());
            EXPECT_EQ(page_after, 1);
        }
    }
}

} // namespace
} // namespace model_test
