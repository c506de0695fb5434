#include "app.h"
#include "platform/window/surface_widget.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace gdi = platform::gdi;
namespace wnd = platform::wnd;

using WindowTest = ::testing::Test;

// A surface that counts the left presses it handles.
class CountingSurface : public wnd::SurfaceWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            ++presses;
    }
};

void post_left_press(QWidget* widget) {
    const QPointF at(5, 5);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at,
                                                        widget->mapToGlobal(at), Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
}

// What the window's device context draws shows in the widget; a resize keeps the overlapping
// pixels and makes the rest white.
TEST_F(WindowTest, SurfaceShowsWhatItsContextDrew) {
    wnd::SurfaceWidget widget;
    widget.resize(60, 40);
    widget.show();
    wnd::Window* w = widget.record();
    EXPECT_EQ(w->client_rect(), (gdi::Rect{0, 0, 60, 40}));
    EXPECT_EQ(wnd::SurfaceWidget::of(w), &widget);
    gdi::Dc* dc = w->dc();
    EXPECT_EQ(gdi::set_pixel(dc, 10, 12, gdi::rgb(255, 0, 0)), gdi::rgb(255, 0, 0));
    gdi::select_object(dc, gdi::stock(gdi::StockObject::BlackBrush));
    gdi::rectangle(dc, 40, 20, 55, 35);
    w->release_dc(dc);
    EXPECT_EQ(w->dc(), dc);
    EXPECT_EQ(gdi::get_rop2(dc), gdi::RopCopy);
    QImage shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 12) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(shown.pixel(45, 25) & 0xffffffu, 0u);

    widget.resize(50, 80);
    EXPECT_EQ(w->client_rect(), (gdi::Rect{0, 0, 50, 80}));
    shown = widget.grab().toImage();
    EXPECT_EQ(shown.pixel(10, 12) & 0xffffffu, 0xff0000u);
    EXPECT_EQ(shown.pixel(45, 25) & 0xffffffu, 0u);
    EXPECT_EQ(shown.pixel(45, 60) & 0xffffffu, 0xffffffu);
    // The context draws on the resized surface.
    gdi::set_pixel(dc, 49, 79, gdi::rgb(0, 0, 255));
    EXPECT_EQ(widget.grab().toImage().pixel(49, 79) & 0xffffffu, 0x0000ffu);
    gdi::select_object(dc, gdi::stock(gdi::StockObject::WhiteBrush));
}

// A posted left press makes input_pending() true without running its handler, which runs once
// later; invalidate() and a resize are repaint requests, the layer's own drawing is not.
TEST_F(WindowTest, InputPendingLooksWithoutHandling) {
    CountingSurface widget;
    widget.resize(30, 30);
    widget.show();
    QCoreApplication::processEvents();
    wnd::Window* w = widget.record();
    w->repaint_now();
    EXPECT_FALSE(w->input_pending());

    post_left_press(&widget);
    EXPECT_TRUE(w->input_pending());
    EXPECT_EQ(widget.presses, 0);
    EXPECT_TRUE(w->input_pending()); // still waiting, still not handled
    EXPECT_EQ(widget.presses, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(widget.presses, 1);
    EXPECT_FALSE(w->input_pending());

    // Timers held during the look still fire afterwards.
    int fired = 0;
    QTimer::singleShot(0, &widget, [&] { ++fired; });
    EXPECT_FALSE(w->input_pending());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(fired, 1);

    gdi::move_to(w->dc(), 0, 0);
    gdi::line_to(w->dc(), 20, 20);
    EXPECT_FALSE(w->input_pending());
    w->invalidate();
    EXPECT_TRUE(w->input_pending());
    w->repaint_now();
    EXPECT_FALSE(w->input_pending());
    widget.resize(40, 40);
    EXPECT_TRUE(w->input_pending());
}

// A widget that counts its paints.
class PaintCounting : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A look from inside an event handler (a widget being shown, a command) deletes nothing that
// waits for deletion, so that the code it returns to still finds its objects; the deletion
// follows when the event loop runs again. Paints that wait are done during the look.
TEST_F(WindowTest, ALookDeletesNothingButPaints) {
    CountingSurface widget;
    widget.resize(30, 30);
    widget.show();
    PaintCounting other;
    other.resize(30, 30);
    other.show();
    QCoreApplication::processEvents();
    wnd::Window* w = widget.record();
    w->repaint_now();

    QPointer<QObject> doomed(new QObject);
    doomed->deleteLater();
    int paints = 0;
    bool looked = false;
    QObject handler;
    QMetaObject::invokeMethod(
        &handler,
        [&] {
            other.update();
            paints = other.paints;
            EXPECT_FALSE(w->input_pending());
            looked = true;
            EXPECT_NE(doomed, nullptr) << "deleted during the look";
            EXPECT_GT(other.paints, paints) << "the waiting paint was held back";
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    ASSERT_TRUE(looked);
    QCoreApplication::processEvents();
    EXPECT_EQ(doomed, nullptr);
}

// A destroyed widget's record stays, detached: size 0, a context that draws nothing, calls
// without effect; its id still finds it.
TEST_F(WindowTest, DestroyedWidgetLeavesAnInertRecord) {
    auto* widget = new wnd::SurfaceWidget;
    widget->resize(20, 20);
    wnd::Window* w = widget->record();
    gdi::Dc* dc = w->dc();
    const std::uint32_t id = w->id();
    const std::uint32_t dc_id = gdi::dc_id(dc);
    w->set_capture();
    EXPECT_EQ(wnd::capture_window(), w);
    delete widget;
    EXPECT_FALSE(w->attached());
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(w->client_rect(), (gdi::Rect{}));
    EXPECT_EQ(w->dc(), dc);
    EXPECT_TRUE(gdi::rectangle(dc, 0, 0, 10, 10));
    EXPECT_EQ(gdi::set_pixel(dc, 1, 1, 0), gdi::color_invalid);
    EXPECT_EQ(gdi::dc_image(dc), nullptr);
    EXPECT_FALSE(w->input_pending());
    w->invalidate();
    w->repaint_now();
    w->warp_pointer({3, 3});
    EXPECT_EQ(w->set_cursor(wnd::cursor_standard(wnd::StandardCursor::Wait)), nullptr);
    EXPECT_EQ(wnd::window_from_id(id), w);
    EXPECT_EQ(wnd::dc_from_id(dc_id), dc);
    EXPECT_FALSE(gdi::dc_delete(dc)); // the window's own context is never deleted
}

// Headless windows: sizes and state come from the test, capture, cursor and warps are recorded.
TEST_F(WindowTest, HeadlessWindowRecordsWhatIsAsked) {
    wnd::Window* w = wnd::HeadlessWindow::create({120, 80});
    wnd::HeadlessWindow* h = wnd::HeadlessWindow::of(w);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(wnd::SurfaceWidget::of(w), nullptr);
    h->client_origin = {300, 200};
    h->frame = 4;
    EXPECT_EQ(w->client_rect(), (gdi::Rect{0, 0, 120, 80}));
    EXPECT_EQ(w->window_rect(), (gdi::Rect{296, 196, 424, 284}));
    EXPECT_EQ(w->client_to_screen({5, 6}), (gdi::Point{305, 206}));

    wnd::Window* other = wnd::HeadlessWindow::create({10, 10});
    other->set_capture();
    w->set_capture();
    EXPECT_TRUE(h->captured);
    EXPECT_FALSE(wnd::HeadlessWindow::of(other)->captured);
    EXPECT_TRUE(w->has_capture());
    wnd::release_capture();
    EXPECT_FALSE(h->captured);
    EXPECT_EQ(wnd::capture_window(), nullptr);

    const wnd::Cursor* cross = wnd::cursor_standard(wnd::StandardCursor::Cross);
    EXPECT_EQ(w->set_cursor(cross), nullptr);
    EXPECT_EQ(w->set_cursor(wnd::cursor_standard(wnd::StandardCursor::Arrow)), cross);
    EXPECT_EQ(h->cursor, wnd::cursor_standard(wnd::StandardCursor::Arrow));

    h->pointer = {310, 220};
    EXPECT_EQ(w->pointer(), (gdi::Point{310, 220}));
    w->warp_pointer({1, 2});
    EXPECT_EQ(h->warps, (std::vector<gdi::Point>{{1, 2}}));
    h->modifiers = {true, false, true};
    EXPECT_TRUE(w->modifiers().shift);
    EXPECT_TRUE(w->modifiers().alt);

    EXPECT_FALSE(w->input_pending());
    h->left_press_waiting = true;
    EXPECT_TRUE(w->input_pending());
    h->left_press_waiting = false;
    gdi::set_pixel(w->dc(), 7, 8, 0);
    EXPECT_EQ(h->damaged, (gdi::Rect{7, 8, 8, 9}));
    EXPECT_FALSE(w->input_pending());
    h->resize({60, 90});
    EXPECT_TRUE(w->input_pending());
    EXPECT_EQ(w->surface().pixel(7, 8) & 0xffffffu, 0u);
    EXPECT_EQ(w->surface().pixel(50, 85) & 0xffffffu, 0xffffffu);
    w->repaint_now();
    EXPECT_EQ(h->repaints, 1);
    EXPECT_FALSE(w->input_pending());
    h->destroy();
    EXPECT_FALSE(w->attached());
    EXPECT_EQ(wnd::HeadlessWindow::of(w), nullptr);
}

// Ids are never 0 or reused; the printer stand-in is a detached record of its own.
TEST_F(WindowTest, IdsSentinelAndScreen) {
    wnd::Window* a = wnd::HeadlessWindow::create({1, 1});
    wnd::Window* b = wnd::HeadlessWindow::create({1, 1});
    EXPECT_NE(a->id(), 0u);
    EXPECT_NE(a->id(), b->id());
    EXPECT_NE(gdi::dc_id(a->dc()), gdi::dc_id(b->dc()));
    EXPECT_EQ(wnd::window_from_id(b->id()), b);
    EXPECT_EQ(wnd::window_from_id(0), nullptr);
    wnd::Window* sentinel = wnd::print_sentinel();
    EXPECT_EQ(wnd::print_sentinel(), sentinel);
    EXPECT_FALSE(sentinel->attached());
    EXPECT_NE(sentinel, a);
    EXPECT_EQ(wnd::window_from_id(sentinel->id()), sentinel);
    const gdi::Size screen = wnd::screen_size();
    EXPECT_GT(screen.cx, 0);
    EXPECT_GT(screen.cy, 0);
}

// Mask cursors: AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent, AND 1 XOR 1
// black.
TEST_F(WindowTest, CursorFromMasks) {
    std::array<std::uint8_t, 128> and_mask{};
    std::array<std::uint8_t, 128> xor_mask{};
    // Row 0: pixels 0-7 AND 0 XOR 0, 8-15 AND 0 XOR 1, 16-23 AND 1 XOR 0, 24-31 AND 1 XOR 1.
    and_mask[0] = 0x00;
    and_mask[1] = 0x00;
    and_mask[2] = 0xff;
    and_mask[3] = 0xff;
    xor_mask[0] = 0x00;
    xor_mask[1] = 0xff;
    xor_mask[2] = 0x00;
    xor_mask[3] = 0xff;
    wnd::Cursor* c = wnd::cursor_create(3, 40, and_mask, xor_mask);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shape.hotSpot(), QPoint(3, 31));
    const QImage bitmap = c->shape.bitmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage mask = c->shape.mask().toImage().convertToFormat(QImage::Format_RGB32);
    struct Case {
        int x;
        bool opaque;
        bool black;
    };
    for (const Case& k : {Case{2, true, true}, Case{10, true, false}, Case{18, false, false},
                          Case{26, true, true}}) {
        SCOPED_TRACE(k.x);
        // Qt's bitmaps: colour 1 (black) is set.
        EXPECT_EQ((mask.pixel(k.x, 0) & 0xffffffu) == 0, k.opaque);
        if (k.opaque) {
            EXPECT_EQ((bitmap.pixel(k.x, 0) & 0xffffffu) == 0, k.black);
        }
    }
    wnd::cursor_destroy(c);
    wnd::cursor_destroy(const_cast<wnd::Cursor*>(wnd::cursor_standard(wnd::StandardCursor::IBeam)));
    EXPECT_EQ(wnd::cursor_standard(wnd::StandardCursor::IBeam)->shape.shape(), Qt::IBeamCursor);
}

} // namespace
