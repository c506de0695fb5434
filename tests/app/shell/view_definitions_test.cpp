// The object-definition commands: each editor runs inside one engine call, and the object bar's
// list of its kind shows the table afterwards, whichever button closed the editor.
#include "view_support.h"

#include "app/workspace_dialogs/objekt_def_dlg.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <array>
#include <string>

namespace shell_test {
namespace {

namespace res = velmar::res;

class ViewDefinitionsTest : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // The object bar's six lists, as the frame makes them.
        auto* layout = new QVBoxLayout(&bar);
        for (int id = res::IDC_OBJ_LINE; id <= res::IDC_OBJ_POINT; ++id) {
            auto* box = new QComboBox;
            box->setObjectName(QString::number(id));
            layout->addWidget(box);
        }
        view = new velmar::CVelmarView(doc);
        view->SetBreakTestInterval(0);
        view->Pane()->resize(800, 600);
        view->Pane()->show();
        QApplication::processEvents();
        view->OnInitialUpdate(QString(), {status_bar.get(), {panes[0], panes[1]}, &bar});
        QApplication::processEvents();
    }
    QComboBox* list(int id) { return bar.findChild<QComboBox*>(QString::number(id)); }

    // Runs the command; act works the editor once it shows.
    void run(int command, const std::function<void(velmar::CObjektDefDlg&)>& act) {
        shown = false;
        QTimer::singleShot(0, [this, act] {
            auto* dlg = dynamic_cast<velmar::CObjektDefDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            shown = true;
            in_call = view->InEngineCall();
            act(*dlg);
        });
        ASSERT_TRUE(view->OnCmdMsg(command, nullptr));
        settle();
        EXPECT_TRUE(shown);
        EXPECT_TRUE(in_call);
    }

    QWidget bar;
    bool shown = false;
    bool in_call = false;
};

TEST_F(ViewDefinitionsTest, TheObjectBarShowsTheTableAfterOkAndAfterCancel) {
    struct Case {
        int command;
        int list;
        std::function<velmar::CObjDefTable&(velmar::CDrawingWorkspace&)> table;
    };
    using W = velmar::CDrawingWorkspace;
    using T = velmar::CObjDefTable;
    const Case cases[] = {
        {res::ID_OBJDEF_STRECKEN, res::IDC_OBJ_LINE, [](W& w) -> T& { return w.line_objects; }},
        {res::ID_OBJDEF_MULTILINIEN, res::IDC_OBJ_MULT,
         [](W& w) -> T& { return w.multiline_objects; }},
        {res::ID_OBJDEF_FLAECHEN, res::IDC_OBJ_AREA, [](W& w) -> T& { return w.area_objects; }},
        {res::ID_OBJDEF_BEMASSUNG, res::IDC_OBJ_DIM,
         [](W& w) -> T& { return w.dimension_objects; }},
        {res::ID_OBJDEF_TEXTE, res::IDC_OBJ_TEXT, [](W& w) -> T& { return w.text_objects; }},
        {res::ID_OBJDEF_PUNKTE, res::IDC_OBJ_POINT, [](W& w) -> T& { return w.point_objects; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(enabled(c.command));
        view->SetInteractionState(2); // a command's point loop runs
        EXPECT_FALSE(enabled(c.command));
        view->SetInteractionState(0);

        const model_test::TextPrompts prompts({{true, "Mauer 24"}, {true, "Mauer 30"}});
        // "&Neu", then OK: the new definition is the bar's.
        run(c.command, [](velmar::CObjektDefDlg& dlg) {
            static_cast<QPushButton*>(dlg.GetDlgItem(3))->click();
            dlg.accept();
        });
        EXPECT_EQ(list(c.list)->count(), 6);
        EXPECT_EQ(list(c.list)->currentText(), "Mauer 24");
        // "&Neu", then a selection, then Abbrechen: both stored all the same.
        run(c.command, [](velmar::CObjektDefDlg& dlg) {
            static_cast<QPushButton*>(dlg.GetDlgItem(3))->click();
            static_cast<QComboBox*>(dlg.GetDlgItem(1027))->setCurrentIndex(1);
            dlg.reject();
        });
        EXPECT_EQ(list(c.list)->count(), 7);
        EXPECT_EQ(list(c.list)->itemText(6), "Mauer 30");
        EXPECT_EQ(list(c.list)->currentIndex(), 1);
        EXPECT_EQ(c.table(ws()).GetCurrentIndex(), 1);
    }
    EXPECT_FALSE(view->InEngineCall());
    EXPECT_TRUE(messages.texts.empty());
}

// A changed line definition given to its lines: the view shows them in the new colour once the
// editor has closed.
TEST_F(ViewDefinitionsTest, YesRedrawsTheLinesOfTheDefinition) {
    add_lines(3, 100.0);
    ws().FitDrawingBounds();
    view->OnZoomenOriginal();
    settle();
    // The lines carry the current line definition's name, as the line command gives it.
    model_test::for_each_element([this] { ws().SetObjectAssociation(2); });
    view->OnBildNeuZeichnen();
    settle();
    const std::uint32_t before = line_pixel(0);
    messages.answers = {platform::appkit::IDYES};
    run(res::ID_OBJDEF_STRECKEN, [](velmar::CObjektDefDlg& dlg) {
        auto* colour = static_cast<QComboBox*>(dlg.GetDlgItem(1020));
        colour->setCurrentIndex(colour->currentIndex() == 2 ? 3 : 2);
        dlg.accept();
    });
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Objekte ändern ?"});
    EXPECT_NE(line_pixel(0), before);
}

} // namespace
} // namespace shell_test
