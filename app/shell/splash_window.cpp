/*
 * Puts up the start-up picture as a self-deleting window and takes it down on a timer or at the
 * first press. A file-level pointer holds the picture showing, so a second request is refused
 * while it is set. The timer and the application's event filter both end in HideSplash, which
 * clears that pointer before closing.
 */
#include "app/shell/splash_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

#include "app/res/resource_ids.h"
#include "platform/appkit/bitmaps.h"

namespace velmar {

namespace {

// Starts false, so ShowSplash answers false until EnableSplash(true) has been called.
bool g_splash_enabled = false;
CSplashWindow* g_splash = nullptr;

} // namespace

void CSplashWindow::EnableSplash(bool enable) {
    g_splash_enabled = enable;
}

bool CSplashWindow::IsEnabled() {
    return g_splash_enabled;
}

CSplashWindow* CSplashWindow::Instance() {
    return g_splash;
}

bool CSplashWindow::ShowSplash(QWidget* parent) {
    if (!g_splash_enabled || g_splash != nullptr)
        return false;
    QImage picture = platform::appkit::load_bitmap(res::IDB_SPLASH);
    if (picture.isNull())
        return false;
    g_splash = new CSplashWindow(parent, std::move(picture));
    g_splash->show();
    // Paints at once instead of waiting for the event loop, which start-up work may hold up.
    g_splash->repaint();
    return true;
}

CSplashWindow::CSplashWindow(QWidget* parent, QImage picture)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      picture_(std::move(picture)), main_window_(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    // The picture never takes the keyboard from the main window: a key pressed while it shows
    // reaches its target there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    setFixedSize(picture_.size());
    // Centred over the owner, or on the screen while the owner has no place yet.
    QRect area = QGuiApplication::primaryScreen() != nullptr
                     ? QGuiApplication::primaryScreen()->availableGeometry()
                     : QRect(0, 0, 1024, 768);
    if (parent != nullptr && parent->isVisible())
        area = parent->frameGeometry();
    // On a 1024 x 768 area at the origin, a 400 x 300 picture goes to (511 - 199, 383 - 149) =
    // (312, 234).
    move(area.center() - rect().center());
    timer_.start(kShowMs, this);
}

CSplashWindow::~CSplashWindow() {
    // Covers a deletion that did not come through HideSplash, such as the parent destroying its
    // children.
    if (g_splash == this)
        g_splash = nullptr;
}

bool CSplashWindow::event(QEvent* event) {
    // Keys belong to the main window while the picture shows over it.
    if (event->type() == QEvent::WindowActivate && main_window_ != nullptr &&
        main_window_->isVisible())
        main_window_->activateWindow();
    return QWidget::event(event);
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter(this).drawImage(0, 0, picture_);
}

void CSplashWindow::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId())
        HideSplash();
}

void CSplashWindow::HideSplash() {
    // A QBasicTimer repeats until it is stopped.
    timer_.stop();
    if (g_splash == this)
        g_splash = nullptr;
    // Copied first because close() schedules this object's deletion; nothing after it reads a
    // member.
    QWidget* main_window = main_window_;
    close();
    if (main_window != nullptr)
        main_window->update();
}

bool CSplashWindow::CheckAppMessage(const QEvent* event) {
    if (g_splash == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    // Presses on a title bar or window frame arrive as separate event types.
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        g_splash->HideSplash();
        break;
    default:
        break;
    }
    return false;
}

} // namespace velmar
