// Window records: the registry, the surface and device context, capture and the screen.
#include "platform/window/window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <unordered_map>

namespace platform::wnd {

namespace {

// Owns the window records by id, while callers hold plain pointers. Detaching a window leaves its
// entry in place, so those pointers and ids still lead to a record.
struct Registry {
    std::uint32_t next_id = 1;
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> windows;
    // The one window that has the capture, or null.
    Window* capture = nullptr;
};

// Kept for the program's life (reachable, so never reported as a leak).
Registry& registry() {
    static Registry* r = new Registry;
    return *r;
}

// Negative sizes are clamped to 0. A zero width or height gives a null QImage, which
// resize_surface() tests for before it paints.
QImage white_image(Size size) {
    QImage image(std::max(size.cx, 0), std::max(size.cy, 0), QImage::Format_RGB32);
    image.fill(0xffffffffu);
    return image;
}

} // namespace

// The device context keeps the address of surface_ and the callback keeps self. Both hold because
// the record stays in its heap block when its unique_ptr moves into the map. The callback reads
// backend_ at each drawing, so drawing after detach() reports no damage. A null backend is
// allowed, as print_sentinel() uses it.
Window* Window::create(Backend* backend, Size client) {
    Registry& r = registry();
    std::unique_ptr<Window> w(new Window);
    w->id_ = r.next_id++;
    w->backend_ = backend;
    w->surface_ = white_image(client);
    Window* self = w.get();
    w->dc_ = gdi::dc_create_window(&w->surface_, [self](const Rect& rect) {
        if (self->backend_ != nullptr)
            self->backend_->backend_damaged(rect);
    });
    r.windows.emplace(self->id_, std::move(w));
    return self;
}

Rect Window::window_rect() const {
    return backend_ != nullptr ? backend_->backend_window_rect() : Rect{};
}

Point Window::client_to_screen(Point client) const {
    if (backend_ == nullptr)
        return client;
    // With the client origin at 200, 150 on the screen, client point 10, 5 becomes 210, 155.
    // Without a backend the point comes back unchanged.
    const Point o = backend_->backend_client_origin();
    return {client.x + o.x, client.y + o.y};
}

void Window::set_capture() {
    if (backend_ == nullptr)
        return;
    Registry& r = registry();
    // The former holder lets go before this window grabs. If this window already has the capture,
    // its backend is simply asked again.
    if (r.capture != nullptr && r.capture != this && r.capture->backend_ != nullptr)
        r.capture->backend_->backend_capture(false);
    r.capture = this;
    backend_->backend_capture(true);
}

bool Window::has_capture() const {
    return registry().capture == this;
}

// Answers the cursor set before, so a caller can put it back later. A cursor that is already set
// does not reach the backend again.
const Cursor* Window::set_cursor(const Cursor* cursor) {
    const Cursor* previous = cursor_;
    if (backend_ == nullptr || cursor == previous)
        return previous;
    cursor_ = cursor;
    backend_->backend_cursor(cursor);
    return previous;
}

Point Window::pointer() const {
    return backend_ != nullptr ? backend_->backend_pointer() : Point{};
}

void Window::warp_pointer(Point screen) {
    if (backend_ == nullptr)
        return;
    backend_->backend_warp(screen);
    const Point o = backend_->backend_client_origin();
    // The point is kept in client coordinates, the form deliver() takes: screen 210, 155 with
    // origin 200, 150 gives 10, 5.
    warp_point_ = {screen.x - o.x, screen.y - o.y};
    warped_ = true;
    // Inside a handler the motion has to wait, or the handler would be entered again halfway
    // through its event. deliver() sends it once the outermost delivery ends.
    if (delivering_ == 0)
        deliver({InputKind::Motion, warp_point_, 0, 0, false});
}

namespace {

bool is_pointer_event(InputKind kind) {
    switch (kind) {
    case InputKind::LeftDown:
    case InputKind::MiddleDown:
    case InputKind::RightDown:
    case InputKind::LeftUp:
    case InputKind::MiddleUp:
    case InputKind::RightUp:
    case InputKind::Motion:
        return true;
    default:
        return false;
    }
}

bool is_release(InputKind kind) {
    return kind == InputKind::LeftUp || kind == InputKind::MiddleUp || kind == InputKind::RightUp;
}

} // namespace

// Turns backend events into a consistent stream for the input handler. pointer_inside_ makes Enter
// and Leave alternate, whether they come from the backend or are derived from a pointer position.
// delivering_ counts nested calls, since a handler may cause another delivery.
void Window::deliver(const InputEvent& event) {
    if (backend_ == nullptr)
        return;
    ++delivering_;
    const auto pass = [this](const InputEvent& e) {
        if (input_handler_)
            input_handler_(e);
    };
    InputEvent e = event;
    // A motion arriving after a warp already tells the handler where the pointer is, so the warp's
    // own motion is no longer owed.
    if (e.kind == InputKind::Motion)
        warped_ = false; // this motion reports the pointer's place
    if (is_pointer_event(e.kind)) {
        const Rect c = client_rect();
        // The right and bottom edges are outside: with c.right at 100, x 99 is inside and x 100 is
        // not.
        const bool inside = e.point.x >= c.left && e.point.x < c.right && e.point.y >= c.top &&
                            e.point.y < c.bottom;
        last_point_ = e.point;
        if (inside && !pointer_inside_) {
            pointer_inside_ = true;
            pass({InputKind::Enter, e.point, e.time, 0, false});
        } else if (!inside && pointer_inside_) {
            pointer_inside_ = false;
            pass({InputKind::Leave, e.point, e.time, 0, false});
        }
        // Outside the client area presses and motions are dropped, but releases pass, so a drag
        // that ends off the window still ends for the handler.
        if (inside || is_release(e.kind))
            pass(e);
    } else if (e.kind == InputKind::Enter) {
        last_point_ = e.point;
        // A pointer event may have derived the Enter already; the backend's own is then dropped.
        if (!pointer_inside_) {
            pointer_inside_ = true;
            pass(e);
        }
    } else if (e.kind == InputKind::Leave) {
        if (pointer_inside_) {
            pointer_inside_ = false;
            e.point = last_point_;
            pass(e);
        }
    } else if (!(e.kind == InputKind::KeyUp && e.autorepeat)) {
        e.point = last_point_;
        pass(e);
    }
    --delivering_;
    // The motion a warp owes follows the delivery that warped.
    if (delivering_ == 0 && warped_ && backend_ != nullptr)
        deliver({InputKind::Motion, warp_point_, event.time, 0, false});
}

KeyModifiers Window::modifiers() const {
    return backend_ != nullptr ? backend_->backend_modifiers() : KeyModifiers{};
}

void Window::invalidate() {
    if (backend_ == nullptr)
        return;
    repaint_requested_ = true;
    backend_->backend_update();
}

void Window::repaint_now() {
    if (backend_ != nullptr)
        backend_->backend_repaint_now();
}

bool Window::input_pending() {
    if (backend_ == nullptr)
        return false;
    // A request that waited when asked counts, though the look's event pass may have shown the
    // surface meanwhile.
    const bool repaint_waited = repaint_requested_;
    // The look is made even when a repaint already waits, so its event pass runs on each call. The
    // last term below catches a repaint requested during that pass.
    const bool left_press = backend_->backend_left_press_waiting();
    return left_press || repaint_waited || repaint_requested_;
}

// Unlike input_pending(), this leaves waiting repaints out.
bool Window::left_press_pending() {
    return backend_ != nullptr && backend_->backend_left_press_waiting();
}

void Window::resize_surface(Size client) {
    if (backend_ == nullptr || (client.cx == surface_.width() && client.cy == surface_.height()))
        return;
    QImage resized = white_image(client);
    // The old picture keeps its place at the top left: growing adds white, shrinking cuts off.
    // Null images are skipped because a painter cannot draw on them.
    if (!surface_.isNull() && !resized.isNull()) {
        QPainter p(&resized);
        p.drawImage(0, 0, surface_);
    }
    // The device context holds the address of surface_, which stays the same.
    surface_ = std::move(resized);
    repaint_requested_ = true;
}

// A second call does nothing. The record and its device context remain, but the context loses its
// surface, and the methods that need a backend return early or give defaults.
void Window::detach() {
    if (backend_ == nullptr)
        return;
    Registry& r = registry();
    if (r.capture == this)
        r.capture = nullptr;
    backend_ = nullptr;
    cursor_ = nullptr;
    repaint_requested_ = false;
    surface_ = QImage();
    gdi::dc_set_surface(dc_, nullptr);
}

Window* capture_window() {
    return registry().capture;
}

void release_capture() {
    Registry& r = registry();
    // The holder may have no backend; the capture is then just forgotten.
    if (r.capture != nullptr && r.capture->backend() != nullptr)
        r.capture->backend()->backend_capture(false);
    r.capture = nullptr;
}

// Detached windows are found too, so a result other than null does not mean the window is still on
// the screen.
Window* window_from_id(std::uint32_t id) {
    const auto it = registry().windows.find(id);
    return it != registry().windows.end() ? it->second.get() : nullptr;
}

// One record without a backend, made on first use. Its address can be compared like another
// window's, while deliver(), invalidate() and similar calls on it do nothing.
Window* print_sentinel() {
    static Window* const sentinel = [] {
        Window* w = Window::create(nullptr, {0, 0});
        return w;
    }();
    return sentinel;
}

Size screen_size() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen != nullptr)
            return {screen->size().width(), screen->size().height()};
    }
    // Used without a GUI application or a primary screen.
    return {1024, 768};
}

// ---- Headless windows ----------------------------------------------------------------------

Window* HeadlessWindow::create(Size client) {
    auto* backend = new HeadlessWindow;
    Window* w = Window::create(backend, client);
    // The backend must exist before the record, so its pointer back to the record is filled in
    // afterwards. The other backend methods rely on it.
    backend->window_ = w;
    // The record owns its headless backend for the program's life.
    static std::vector<std::unique_ptr<HeadlessWindow>>* owned =
        new std::vector<std::unique_ptr<HeadlessWindow>>;
    owned->emplace_back(backend);
    return w;
}

HeadlessWindow* HeadlessWindow::of(const Window* window) {
    return window != nullptr ? dynamic_cast<HeadlessWindow*>(window->backend()) : nullptr;
}

Rect HeadlessWindow::backend_window_rect() const {
    const Rect c = window_->client_rect();
    // The frame widens the client area on four sides: origin 50, 40, client 100 x 80 and frame 4
    // give 46, 36, 154, 124.
    return {client_origin.x - frame, client_origin.y - frame, client_origin.x + c.right + frame,
            client_origin.y + c.bottom + frame};
}

void HeadlessWindow::send(const InputEvent& event) {
    // The pointer moves before delivery, so a handler that asks for it gets the event's place.
    // Leave and key events do not move it.
    if (is_pointer_event(event.kind) || event.kind == InputKind::Enter)
        pointer = window_->client_to_screen(event.point);
    window_->deliver(event);
}

// Only notes the warp and moves the pointer; Window::warp_pointer() takes care of the motion
// event.
void HeadlessWindow::backend_warp(Point screen) {
    warps.push_back(screen);
    pointer = screen;
}

void HeadlessWindow::backend_damaged(const Rect& rect) {
    // An empty rectangle means no damage yet and is replaced, since joining with it would pull in
    // its corner. Otherwise the result is the bounding box: 0, 0, 10, 10 with 20, 5, 30, 15 gives
    // 0, 0, 30, 15.
    if (damaged.left >= damaged.right || damaged.top >= damaged.bottom) {
        damaged = rect;
        return;
    }
    damaged = {std::min(damaged.left, rect.left), std::min(damaged.top, rect.top),
               std::max(damaged.right, rect.right), std::max(damaged.bottom, rect.bottom)};
}

// Nothing is drawn; the call is counted and the record told it was painted, as the widget does
// after a real paint.
void HeadlessWindow::backend_repaint_now() {
    ++repaints;
    window_->painted();
}

} // namespace platform::wnd
