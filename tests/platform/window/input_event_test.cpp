// Input events of window records: the rules deliver() applies for both backends, and the
// widget's translation of Qt's mouse, key, enter and leave events.
#include "app.h"
#include "platform/window/surface_widget.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace wnd = platform::wnd;
using wnd::InputEvent;
using wnd::InputKind;

// What a handler saw, as text: kind letter, point and key, e.g. "E5,5 M5,5 K37@5,5".
std::string text_of(const InputEvent& e) {
    // The kind's numeric value is the index, so the order here must follow the enumerators of
    // InputKind; a kind added or moved there without a change here would give wrong letters or
    // read past the twelve entries.
    static const char* const names[] = {"L", "Mi", "R", "LU", "MiU", "RU",
                                        "M", "K",  "C", "KU", "E",   "X"};
    std::string s = names[static_cast<int>(e.kind)];
    if (e.kind == InputKind::KeyDown || e.kind == InputKind::Char || e.kind == InputKind::KeyUp)
        s += std::to_string(e.key) + "@";
    return s + std::to_string(e.point.x) + "," + std::to_string(e.point.y);
}

// Collects the delivered events of one window as text. The handler holds the address of this
// object, so a Recorder must stay where it is, uncopied, while its window still delivers events.
struct Recorder {
    std::vector<std::string> seen;
    explicit Recorder(wnd::Window* w) {
        w->set_input_handler([this](const InputEvent& e) { seen.push_back(text_of(e)); });
    }
    // Joins what came since the last call with single spaces and empties the list, so each check
    // sees its own step alone. No events give an empty string.
    std::string take() {
        std::string s;
        for (const std::string& t : seen)
            s += (s.empty() ? "" : " ") + t;
        seen.clear();
        return s;
    }
};

// Point, key and repeat may be left out; a key event or a leave sent with 0,0 shows whether
// delivery puts in the pointer's last place.
InputEvent ev(InputKind kind, int x = 0, int y = 0, int key = 0, bool repeat = false) {
    return {kind, {x, y}, 0, key, repeat};
}

// The delivery rules, on a 40 x 30 headless window.
TEST(InputEventTest, HeadlessDeliveryRules) {
    struct Case {
        const char* what;
        std::vector<InputEvent> sent;
        const char* delivered;
    };
    // The window covers x 0 to 39 and y 0 to 29, so 40,5 and 5,30 are just outside and 39,29 is
    // the last pixel inside. Where a sent point differs from the delivered one, delivery has
    // replaced it: the key sent at 70,70 arrives at 8,9, and the leave sent without a point
    // arrives at 3,3, the place of the last motion.
    const Case cases[] = {
        {"enter goes before the first pointer event inside",
         {ev(InputKind::Motion, 5, 6), ev(InputKind::Motion, 7, 6)},
         "E5,6 M5,6 M7,6"},
        {"a press also enters", {ev(InputKind::LeftDown, 3, 4)}, "E3,4 L3,4"},
        {"motion outside leaves and is dropped, back in enters again",
         {ev(InputKind::Motion, 5, 5), ev(InputKind::Motion, 40, 5), ev(InputKind::Motion, -1, 9),
          ev(InputKind::Motion, 39, 29)},
         "E5,5 M5,5 X40,5 E39,29 M39,29"},
        {"a release outside arrives after the leave, a press outside does not",
         {ev(InputKind::LeftDown, 5, 5), ev(InputKind::Motion, 5, 30),
          ev(InputKind::RightDown, 5, 31), ev(InputKind::LeftUp, 5, 31)},
         "E5,5 L5,5 X5,30 LU5,31"},
        {"the backend's enter and leave count once",
         {ev(InputKind::Enter, 2, 2), ev(InputKind::Motion, 3, 3), ev(InputKind::Enter, 3, 3),
          ev(InputKind::Leave), ev(InputKind::Leave)},
         "E2,2 M3,3 X3,3"},
        {"keys and characters carry the pointer's last place",
         {ev(InputKind::Motion, 8, 9), ev(InputKind::KeyDown, 70, 70, 37),
          ev(InputKind::Char, 0, 0, 46), ev(InputKind::KeyUp, 0, 0, 37)},
         "E8,9 M8,9 K37@8,9 C46@8,9 KU37@8,9"},
        {"repeated key-downs are kept, repeated key-ups dropped",
         {ev(InputKind::KeyDown, 0, 0, 32), ev(InputKind::KeyUp, 0, 0, 32, true),
          ev(InputKind::KeyDown, 0, 0, 32, true), ev(InputKind::KeyUp, 0, 0, 32)},
         "K32@0,0 K32@0,0 KU32@0,0"},
    };
    // A new window for each case, since the inside state and the last pointer place live on
    // between events and would change the next case's result.
    for (const Case& c : cases) {
        wnd::Window* w = wnd::HeadlessWindow::create({40, 30});
        Recorder r(w);
        for (const InputEvent& e : c.sent)
            wnd::HeadlessWindow::of(w)->send(e);
        EXPECT_EQ(r.take(), c.delivered) << c.what;
    }
}

// A warp during a delivery brings its motion after that delivery; without one at once.
TEST(InputEventTest, WarpDeliversAMotion) {
    wnd::Window* w = wnd::HeadlessWindow::create({40, 30});
    wnd::HeadlessWindow* h = wnd::HeadlessWindow::of(w);
    // Warps are given in screen coordinates, events in client ones. With this origin the warp to
    // 112,60 becomes a motion at 12,10.
    h->client_origin = {100, 50};
    std::vector<std::string> seen;
    w->set_input_handler([&](const InputEvent& e) {
        seen.push_back(text_of(e));
        if (e.kind == InputKind::KeyDown) {
            w->warp_pointer({112, 60});
            // Noted right after the warp returns: a motion delivered from within the call would
            // stand before this entry.
            seen.push_back("warped");
        }
    });
    h->send(ev(InputKind::Motion, 5, 5));
    h->send(ev(InputKind::KeyDown, 0, 0, 39));
    EXPECT_EQ(seen, (std::vector<std::string>{"E5,5", "M5,5", "K39@5,5", "warped", "M12,10"}));
    EXPECT_EQ(h->pointer, (wnd::Point{112, 60}));
    seen.clear();
    // No delivery is running now, so the motion is there when the call returns: 101,51 less the
    // origin 100,50 is 1,1. The pointer was inside already, hence no second enter.
    w->warp_pointer({101, 51});
    EXPECT_EQ(seen, (std::vector<std::string>{"M1,1"}));
}

// A handler set while the pointer is inside gets an enter before its first pointer event.
TEST(InputEventTest, NewHandlerGetsAnEnter) {
    wnd::Window* w = wnd::HeadlessWindow::create({40, 30});
    // Nobody listens yet, but the window now takes the pointer to be inside. Without a fresh start
    // for the new handler, the motion below would arrive with no enter before it.
    wnd::HeadlessWindow::of(w)->send(ev(InputKind::Motion, 5, 5));
    Recorder r(w);
    wnd::HeadlessWindow::of(w)->send(ev(InputKind::Motion, 6, 5));
    EXPECT_EQ(r.take(), "E6,5 M6,5");
}

// Setting the cursor already set leaves the backend alone.
TEST(InputEventTest, SameCursorSkipsTheBackend) {
    wnd::Window* w = wnd::HeadlessWindow::create({10, 10});
    wnd::HeadlessWindow* h = wnd::HeadlessWindow::of(w);
    const wnd::Cursor* arrow = wnd::cursor_standard(wnd::StandardCursor::Arrow);
    w->set_cursor(arrow);
    EXPECT_EQ(h->cursor, arrow);
    // Cleared behind the window's back as a marker: a call that reached the backend would set the
    // arrow here again. The window still answers with the arrow as the previous cursor.
    h->cursor = nullptr;
    EXPECT_EQ(w->set_cursor(arrow), arrow);
    EXPECT_EQ(h->cursor, nullptr);
}

// ---- The widget ----------------------------------------------------------------------------

void mouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons buttons) {
    // sendEvent() runs the widget's handler before it returns, so the event can live on the stack
    // and the recorder is up to date right after the call.
    QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The text is what the key typed and is independent of the key code; the widget draws its key
// numbers from one and its characters from the other.
void key(QWidget* w, QEvent::Type type, int qt_key, const QString& text, bool repeat = false) {
    QKeyEvent e(type, qt_key, Qt::NoModifier, text, repeat);
    QCoreApplication::sendEvent(w, &e);
}

// Runs as one chain: the pointer's place and inside state carry over from block to block, so the
// expected text of each depends on the events before it.
TEST(InputEventTest, SurfaceWidgetTranslatesQtEvents) {
    wnd::SurfaceWidget widget;
    widget.resize(40, 30);
    widget.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(widget.hasMouseTracking());
    EXPECT_EQ(widget.focusPolicy(), Qt::StrongFocus);
    Recorder r(widget.record());
    // The real pointer may happen to be over the new widget. A leave puts the state at outside
    // whatever came before, and take() throws away what that recorded, so the first move below
    // gives an enter.
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &left);
    r.take();

    // Buttons and motion.
    mouse(&widget, QEvent::MouseMove, {5, 6}, Qt::NoButton, Qt::NoButton);
    mouse(&widget, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    mouse(&widget, QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    // The press comes at a new place without a move before it; it carries its own point and adds
    // no motion.
    mouse(&widget, QEvent::MouseButtonPress, {6, 6}, Qt::MiddleButton, Qt::MiddleButton);
    mouse(&widget, QEvent::MouseButtonRelease, {6, 6}, Qt::MiddleButton, Qt::NoButton);
    mouse(&widget, QEvent::MouseButtonPress, {7, 6}, Qt::RightButton, Qt::RightButton);
    mouse(&widget, QEvent::MouseButtonRelease, {7, 6}, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(r.take(), "E5,6 M5,6 L5,6 LU5,6 Mi6,6 MiU6,6 R7,6 RU7,6");

    // Keys with their virtual-key numbers, characters as CP1252 bytes from 32 on.
    key(&widget, QEvent::KeyPress, Qt::Key_Left, "");
    // The text 0x7f gives no character, nor does the carriage return (13) of the two keys below,
    // which share the key number 13.
    key(&widget, QEvent::KeyPress, Qt::Key_Delete, "\x7f");
    key(&widget, QEvent::KeyPress, Qt::Key_Return, "\r");
    key(&widget, QEvent::KeyPress, Qt::Key_Enter, "\r");
    // A character without a key-down: Period has no key number here. Its C46 has the same number
    // as the K46 of Delete, and the kind tells them apart.
    key(&widget, QEvent::KeyPress, Qt::Key_Period, ".");
    key(&widget, QEvent::KeyPress, Qt::Key_Adiaeresis, QString::fromUtf8("ä"));
    // The euro sign is U+20AC but byte 128 in CP1252, so the code point cannot simply be cut down
    // to a byte. The letter after it has no CP1252 byte and gives nothing.
    key(&widget, QEvent::KeyPress, Qt::Key_unknown, QString::fromUtf8("€"));
    key(&widget, QEvent::KeyPress, Qt::Key_unknown, QString::fromUtf8("\u0416")); // none
    key(&widget, QEvent::KeyPress, Qt::Key_A, "a");
    key(&widget, QEvent::KeyPress, Qt::Key_F12, "");
    // Auto-repeat release: dropped, so the expected text has one KU65 for the two releases.
    key(&widget, QEvent::KeyRelease, Qt::Key_A, "a", true);
    key(&widget, QEvent::KeyRelease, Qt::Key_A, "a");
    EXPECT_EQ(r.take(), "K37@7,6 K46@7,6 K13@7,6 K13@7,6 C46@7,6 C228@7,6 C128@7,6 K65@7,6 "
                        "C97@7,6 K123@7,6 KU65@7,6");

    // Dragging out: leave and no motion; back in: enter, then motion; the release outside comes.
    mouse(&widget, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    // Leaves at -3,10; the move to -9,10 is still outside and adds nothing. At 2,10 come enter and
    // motion, and 50,10 is beyond the width of 40 and leaves again.
    mouse(&widget, QEvent::MouseMove, {-3, 10}, Qt::NoButton, Qt::LeftButton);
    mouse(&widget, QEvent::MouseMove, {-9, 10}, Qt::NoButton, Qt::LeftButton);
    mouse(&widget, QEvent::MouseMove, {2, 10}, Qt::NoButton, Qt::LeftButton);
    mouse(&widget, QEvent::MouseMove, {50, 10}, Qt::NoButton, Qt::LeftButton);
    mouse(&widget, QEvent::MouseButtonRelease, {50, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(r.take(), "L10,10 X-3,10 E2,10 M2,10 X50,10 LU50,10");

    // The widget's own enter and leave.
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), widget.mapToGlobal(QPointF(4, 4)));
    // The drag ended outside, so this enter counts. The leave after it has no position of its own
    // and is reported at the last place, 4,4.
    QCoreApplication::sendEvent(&widget, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &leave);
    EXPECT_EQ(r.take(), "E4,4 X4,4");
}

// A press that the drawing break's look at waiting input held back arrives exactly once.
TEST(InputEventTest, HeldPressArrivesOnce) {
    wnd::SurfaceWidget widget;
    widget.resize(40, 30);
    widget.show();
    QCoreApplication::processEvents();
    Recorder r(widget.record());
    // The pointer is inside already (an enter may come from the window system meanwhile).
    mouse(&widget, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    // Drops the enter and motion, so that what follows can be compared with the press alone.
    r.take();
    const QPointF at(5, 5);
    // Posted, not sent: the event waits in Qt's queue, which owns it and deletes it, so it must
    // come from new.
    QCoreApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                         widget.mapToGlobal(at), Qt::LeftButton,
                                                         Qt::LeftButton, Qt::NoModifier));
    // The look has to find the press without running the handler; the empty record after it shows
    // that nothing was delivered early.
    EXPECT_TRUE(widget.record()->input_pending());
    EXPECT_EQ(r.take(), "");
    // Two rounds, so that a press both put back and left in the queue would show up as a second
    // L5,5.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(r.take(), "L5,5");
}

} // namespace
