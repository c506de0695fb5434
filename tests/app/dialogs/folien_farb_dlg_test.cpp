// The layer colour dialog: paging through the layers keeps every choice, OK takes the shown
// ones, and the file buttons read and write layer colour files through the file dialog.
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/folien_farb_dlg.h"
#include "app/dialogs/palette_file.h"
#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/file_dialog.h"
#include "platform/appkit/message_box.h"
#include "qt_app.h"
#include "temp_dir.h"

using velmar::CFolienFarbDlg;
namespace appkit = platform::appkit;
using namespace velmar::res;

namespace {

// GoogleTest takes ownership of the registered environment, so nothing here deletes it. The
// variable exists to make the registration happen during static initialisation, before the tests
// are run.
inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

// The dialog is a member, so it is constructed before SetUp runs, and only its show() comes after
// the palette file and the hooks are in place. Anything the dialog needs from the start directory
// must therefore not be required in its constructor.
class FolienFarbDlg : public ::testing::Test {
protected:
    void SetUp() override {
        appkit::set_start_directory(start.path());
        std::filesystem::create_directories(start / "INIT");
        std::string palette;
        // Each line has the five fields a palette line needs, for example "5 Farbe 5 0 0", and
        // line i gives entry i. The 128 lines match the 128 entries the first test expects in a
        // list.
        for (int i = 0; i < 128; ++i)
            palette += std::to_string(i) + " Farbe " + std::to_string(i) + " 0 0\r\n";
        std::ofstream(start / "INIT" / "colors.txt", std::ios::binary) << palette;
        // The hook answers in place of a real box, which would wait for a user, and keeps the text
        // so that tests can compare messages in the order they came.
        previous_box_ = appkit::set_message_box_hook([this](const appkit::MessageBoxRequest& r) {
            messages.push_back(r.text.toStdString());
            return appkit::IDOK;
        });
        // The request is stored before the answer is given, so requests.back() is the latest call
        // even when the answer is a cancel.
        previous_file_ = appkit::set_file_dialog_hook([this](const appkit::FileDialogRequest& r) {
            requests.push_back(r);
            return answer;
        });
        // The dialog is shown without a modal loop, so the test body goes on and drives the
        // controls directly.
        dlg.show();
    }
    // Both hooks capture this fixture, so the previous ones must be back before it is destroyed;
    // otherwise a later dialog would call into a dead object.
    void TearDown() override {
        appkit::set_message_box_hook(previous_box_);
        appkit::set_file_dialog_hook(previous_file_);
        appkit::set_start_directory({});
    }
    // Row 0 to 9. The list ids are consecutive, so the row is added to the first one; the cast is
    // unchecked and relies on the id belonging to a colour list.
    velmar::CFarbComboBox* list(int row) {
        return static_cast<velmar::CFarbComboBox*>(dlg.GetDlgItem(IDC_LAYER_COLOUR_LIST + row));
    }
    // The number labels are looked up in an id table instead of being counted up from a first id.
    std::string number(int row) {
        return static_cast<QLabel*>(dlg.GetDlgItem(kLayerColourNumberIds[row]))
            ->text()
            .toStdString();
    }
    // QPushButton::click() runs the connected handlers before it returns, so the result can be
    // checked on the next line.
    void click(int id) { static_cast<QPushButton*>(dlg.GetDlgItem(id))->click(); }

    velmar_test::TempDir start;
    CFolienFarbDlg dlg;
    std::vector<std::string> messages;
    std::vector<appkit::FileDialogRequest> requests;
    // What the file dialog hook returns: a path as if chosen, or no value for a cancelled dialog.
    // It starts without a value, so a test has to set it before a file button can do its work.
    std::optional<QString> answer;

private:
    appkit::MessageBoxHook previous_box_;
    appkit::FileDialogHook previous_file_;
};

TEST_F(FolienFarbDlg, PagesStopAtTheEnds) {
    ASSERT_EQ(list(0)->count(), 128);
    EXPECT_EQ(number(0), "  1");
    EXPECT_EQ(number(9), " 10");
    // BACK and AHEAD move by 100 layers, PREV and NEXT by 10, and the low end is 1. The high ends
    // differ: NEXT stops at 990, so 985 gives 990, but AHEAD stops at 900, so 850 gives 900 and
    // 901 even goes down to 900.
    const struct {
        int first;
        int button;
        int expected;
    } cases[] = {
        {1, IDC_LAYER_COLOUR_BACK, 1},      {1, IDC_LAYER_COLOUR_PREV, 1},
        {55, IDC_LAYER_COLOUR_BACK, 1},     {105, IDC_LAYER_COLOUR_BACK, 5},
        {1, IDC_LAYER_COLOUR_NEXT, 11},     {1, IDC_LAYER_COLOUR_AHEAD, 101},
        {901, IDC_LAYER_COLOUR_AHEAD, 900}, {985, IDC_LAYER_COLOUR_NEXT, 990},
        {990, IDC_LAYER_COLOUR_NEXT, 990},  {850, IDC_LAYER_COLOUR_AHEAD, 900},
    };
    for (const auto& c : cases) {
        // Setting the member does not refresh the rows; the click does, which is why the labels
        // are read only after it.
        dlg.m_first = c.first;
        click(c.button);
        EXPECT_EQ(dlg.m_first, c.expected) << c.first << " by " << c.button;
        EXPECT_EQ(number(0), QString::asprintf("%3d", c.expected).toStdString());
        // The tenth row shows the first layer plus 9, so the last page, starting at 990, ends with
        // layer 999.
        EXPECT_EQ(number(9), QString::asprintf("%3d", c.expected + 9).toStdString());
    }
}

TEST_F(FolienFarbDlg, ChoicesSurvivePagingAndOkTakesTheShownOnes) {
    list(0)->setCurrentIndex(5); // layer 1
    click(IDC_LAYER_COLOUR_AHEAD);
    list(9)->setCurrentIndex(127); // layer 110
    click(IDC_LAYER_COLOUR_BACK);
    EXPECT_EQ(list(0)->currentIndex(), 5);
    // Row 0 still shows entry 5 of layer 1 while the member already says 901. AHEAD then goes to
    // 900, which puts layer 900 in row 0 and layer 901 in row 1. Row 1 is set to 3 below, so
    // whatever the jump left for layer 901 does not reach the final check.
    dlg.m_first = 901;
    click(IDC_LAYER_COLOUR_AHEAD);
    EXPECT_EQ(list(0)->currentIndex(), 0) << "layer 900 keeps entry 0";
    list(1)->setCurrentIndex(3); // layer 901, on the page only until OK
    // 1 is the id of the OK button, as the dialog result on the next line confirms.
    click(1);
    EXPECT_EQ(dlg.result(), appkit::IDOK);
    EXPECT_EQ(dlg.m_colours[1], 5);
    EXPECT_EQ(dlg.m_colours[110], 127);
    EXPECT_EQ(dlg.m_colours[901], 3);
    // Counting the entries that are not 0 shows that nothing but layers 1, 110 and 901 was
    // changed, which the three single checks could not show.
    int set = 0;
    for (const int entry : dlg.m_colours)
        set += entry != 0 ? 1 : 0;
    EXPECT_EQ(set, 3);
}

TEST_F(FolienFarbDlg, FilesThroughTheFileDialog) {
    // Written: the shown choice stored first, the 4000 bytes of the table.
    list(2)->setCurrentIndex(42); // layer 3
    answer = QString::fromStdString((start / "a.COL").string());
    click(IDC_LAYER_COLOUR_WRITE);
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_FALSE(requests[0].open);
    EXPECT_EQ(requests[0].default_suffix, "COL");
    std::ifstream in(start / "a.COL", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The expected bytes are made from the dialog's own table after the click, so this matches
    // only if the shown 42 went into the table as well as into the file.
    EXPECT_EQ(bytes, velmar::LayerColourFileBytes(dlg.m_colours));
    EXPECT_EQ(dlg.m_colours[3], 42);

    // Read back into a changed table: the rows show the file.
    list(2)->setCurrentIndex(7);
    // Row and table are both moved away from 42, so a read that refreshed only one of them would
    // be noticed.
    dlg.m_colours[3] = 7;
    click(IDC_LAYER_COLOUR_READ);
    EXPECT_TRUE(requests.back().open);
    EXPECT_EQ(list(2)->currentIndex(), 42);
    EXPECT_TRUE(messages.empty());

    // Refused files: a message, table and rows as they were.
    std::ofstream(start / "short.COL", std::ios::binary) << bytes.substr(0, 3999);
    list(2)->setCurrentIndex(9);
    // The copy is taken after the row was set to 9. The comparison below therefore fails both when
    // a refused read takes file bytes and when it stores the shown row.
    const velmar::LayerColourTable before = dlg.m_colours;
    for (const char* name : {"short.COL", "missing.COL"}) {
        answer = QString::fromStdString((start / name).string());
        click(IDC_LAYER_COLOUR_READ);
    }
    // The order follows the loop: the short file opens but holds 3999 bytes instead of 4000, the
    // missing one fails on opening.
    EXPECT_EQ(messages, (std::vector<std::string>{"read error !", "open error !"}));
    EXPECT_EQ(dlg.m_colours, before);
    EXPECT_EQ(list(2)->currentIndex(), 9);

    // A target nobody may write keeps its bytes.
    std::filesystem::permissions(start / "a.COL", std::filesystem::perms::owner_read);
    answer = QString::fromStdString((start / "a.COL").string());
    click(IDC_LAYER_COLOUR_WRITE);
    EXPECT_EQ(messages.back(), "write error !");
    std::ifstream again(start / "a.COL", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), bytes);

    // Cancelled file dialogs do nothing.
    answer.reset();
    // Earlier steps have already left messages, so the count is compared instead of asking for an
    // empty list.
    const std::size_t shown = messages.size();
    click(IDC_LAYER_COLOUR_READ);
    click(IDC_LAYER_COLOUR_WRITE);
    EXPECT_EQ(messages.size(), shown);
}

} // namespace
