// The splash picture, the tip of the day at start-up and through its command, the about box.
#include <QCheckBox>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

#include "app/dialogs/info_dlg.h"
#include "app/dialogs/tip_des_tages_dlg.h"
#include "app/res/shell_resources.h"
#include "app/shell/splash_window.h"
#include "app_support.h"
#include "platform/appkit/bitmaps.h"
#include "platform/appkit/data_exchange.h"

namespace {

using app_test::AppTest;
using velmar::CSplashWindow;
namespace res = velmar::res;

// Answers the modal dialogs of a kind while it lives: counts them, unticks the tip's start-up
// box when asked, and presses OK.
template <class Dialog>
class DialogAnswerer {
public:
    // The timer repeats every 20 ms and also fires within the event loop of a modal dialog. An
    // answerer therefore has to exist before the call that opens the dialog.
    explicit DialogAnswerer(bool untick = false) : untick_(untick) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // With no modal widget open the pointer is null, both casts keep it null, and the tick
            // does nothing. A dialog of another kind is left open and not counted.
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dynamic_cast<Dialog*>(dlg) == nullptr)
                return;
            ++shown;
            // Unticks before accept(), so that the dialog closes with the box already cleared.
            if (untick_)
                if (auto* box = qobject_cast<QCheckBox*>(
                        platform::appkit::find_control(dlg, res::IDC_TIP_STARTUP)))
                    box->setChecked(false);
            dlg->accept();
        });
        timer_.start();
    }
    int shown = 0;

private:
    bool untick_;
    // As a member the timer ends with the object, so its lambda, which holds this, cannot run
    // later.
    QTimer timer_;
};

TEST_F(AppTest, APressHidesTheSplashAndStillRunsItsCommand) {
    ASSERT_TRUE(start_app({"-Automation"}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    EXPECT_EQ(CSplashWindow::Instance(), nullptr) << "the switch shows no splash";
    struct Press {
        bool key;
    };
    // One round with the keyboard and one with the mouse, each with a fresh splash.
    for (const Press p : {Press{true}, Press{false}}) {
        // The start with the switch left the splash disabled, so it has to be enabled before it
        // can be shown.
        CSplashWindow::EnableSplash(true);
        ASSERT_TRUE(CSplashWindow::ShowSplash(&frame()));
        ASSERT_NE(CSplashWindow::Instance(), nullptr);
        EXPECT_FALSE(CSplashWindow::ShowSplash(&frame())) << "one splash at a time";
        // file_dialogs keeps growing over both rounds, so the check below compares with the number
        // at this point: one more dialog for one press.
        const std::size_t dialogs = file_dialogs.size();
        settle();
        EXPECT_EQ(QApplication::activeWindow(), &frame()) << "the picture takes no keys";
        if (p.key) {
            QTest::keyClick(&frame(), Qt::Key_O, Qt::ControlModifier);
        } else {
            QWidget* open_button =
                frame().tool_bar(1)->widgetForAction(frame().actions().action(res::ID_FILE_OPEN));
            QTest::mouseClick(open_button, Qt::LeftButton);
        }
        settle();
        EXPECT_EQ(CSplashWindow::Instance(), nullptr) << p.key;
        EXPECT_EQ(file_dialogs.size(), dialogs + 1) << p.key;
    }
    // The setting is static and would otherwise stay on for the tests that follow.
    CSplashWindow::EnableSplash(false);
}

TEST_F(AppTest, WithoutItsPictureThereIsNoSplash) {
    // C++ has no arrays of length 0, so the array has one unused row and the span below takes none
    // of it.
    constexpr platform::appkit::BitmapResource kNone[] = {{1, nullptr}};
    platform::appkit::set_bitmap_table(std::span(kNone, 0));
    CSplashWindow::EnableSplash(true);
    QWidget parent;
    EXPECT_FALSE(CSplashWindow::ShowSplash(&parent));
    EXPECT_EQ(CSplashWindow::Instance(), nullptr);
    CSplashWindow::EnableSplash(false);
    // Replaces the empty table again, since it would outlast this test.
    res::install_pictures();
}

TEST_F(AppTest, TheTipAtStartUpUntilTheBoxIsUnticked) {
    {
        // An ordinary start: splash, then the tip; its box unticked.
        DialogAnswerer<velmar::CTipDesTagesDlg> answer(true);
        ASSERT_TRUE(start_app({}));
        EXPECT_EQ(answer.shown, 1);
        // In the profile 1 stands for no tip at start-up and 0 for showing it, the reverse of the
        // check box.
        EXPECT_EQ(platform::appkit::GetProfileInt("Tip", "StartUp", 0), 1);
        // The position in the tip file has moved on from 0.
        EXPECT_GT(platform::appkit::GetProfileInt("Tip", "FilePos", 0), 0);
        app->OnAppExit();
        settle();
        // Destroys the first program so that the next block starts a new one. The profile remains
        // and carries the unticked box over.
        app.reset();
    }
    {
        DialogAnswerer<velmar::CTipDesTagesDlg> answer;
        ASSERT_TRUE(start_app({}));
        EXPECT_EQ(answer.shown, 0) << "no tip at start-up any more";
        // "Ti&p des Tages..." shows it all the same.
        frame().router().route(res::ID_TIP_DES_TAGES);
        EXPECT_EQ(answer.shown, 1);
    }
    {
        // The switch shows no tip whatever the profile says.
        platform::appkit::WriteProfileInt("Tip", "StartUp", 0);
        DialogAnswerer<velmar::CTipDesTagesDlg> answer;
        ASSERT_TRUE(start_app({"-Embedding"}));
        EXPECT_EQ(answer.shown, 0);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}

TEST_F(AppTest, TheAboutBox) {
    ASSERT_TRUE(start_app({"-Automation"}));
    DialogAnswerer<velmar::CInfoDlg> answer;
    // The about box is modal: the answerer closes it from its timer, and only then does this call
    // return.
    frame().router().route(res::ID_APP_ABOUT);
    EXPECT_EQ(answer.shown, 1);
}

} // namespace
