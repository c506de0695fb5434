// Windows as the engine sees them: a record owned by this layer, with a client area, an image
// the window shows, its own device context, mouse capture, cursor, pointer and keyboard state.
//
// A record lives until the program ends and is backed by a SurfaceWidget (a QWidget) or a
// HeadlessWindow (for tests). When its widget is destroyed the record detaches: client size 0, a
// device context that draws nothing, every other call without effect. So a handle kept by a view
// never meets another window that reuses the address.
#pragma once

#include "platform/gdi/gdi.h"

#include <QCursor>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace platform::wnd {

using gdi::Point;
using gdi::Rect;
using gdi::Size;

struct KeyModifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// ---- Cursors ------------------------------------------------------------------------------

struct Cursor {
    QCursor shape;
    bool standard = false;
};

enum class StandardCursor { Arrow, IBeam, Cross, Wait };

const Cursor* cursor_standard(StandardCursor which);

// A 32 x 32 cursor from AND and XOR masks, rows of 4 bytes, the leftmost pixel in the high bit:
// AND 0 XOR 0 black, AND 0 XOR 1 white, AND 1 XOR 0 transparent, AND 1 XOR 1 (the screen
// inverted on the original) black.
Cursor* cursor_create(int hot_x, int hot_y, std::span<const std::uint8_t, 128> and_mask,
                      std::span<const std::uint8_t, 128> xor_mask);
// Standard cursors ignore it.
void cursor_destroy(Cursor* cursor);

// ---- Input events -------------------------------------------------------------------------

enum class InputKind {
    LeftDown,
    MiddleDown,
    RightDown,
    LeftUp,
    MiddleUp,
    RightUp,
    Motion,
    KeyDown, // key: the system's virtual-key number
    Char,    // key: the character's CP1252 byte (32 or more)
    KeyUp,
    Enter,
    Leave,
};

struct InputEvent {
    InputKind kind = InputKind::Motion;
    Point point;             // in the client area
    std::uint32_t time = 0;  // ms
    int key = 0;             // see InputKind
    bool autorepeat = false; // a key event the keyboard repeats
};

// ---- Windows ------------------------------------------------------------------------------

class Window;
using InputHandler = std::function<void(const InputEvent&)>;

// What a window system gives a window record.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Rect backend_window_rect() const = 0;    // on the screen, frame included
    virtual Point backend_client_origin() const = 0; // on the screen
    virtual void backend_capture(bool on) = 0;
    virtual void backend_cursor(const Cursor* cursor) = 0;
    virtual Point backend_pointer() const = 0; // on the screen
    virtual void backend_warp(Point screen) = 0;
    virtual KeyModifiers backend_modifiers() const = 0;
    virtual void backend_damaged(const Rect& rect) = 0; // the layer drew there
    virtual void backend_update() = 0;                  // show the whole surface soon
    virtual void backend_repaint_now() = 0;             // show the surface before returning
    virtual bool backend_left_press_waiting() = 0;
};

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A new record for the backend with the given client size (the image starts white).
    static Window* create(Backend* backend, Size client);

    std::uint32_t id() const { return id_; }
    bool attached() const { return backend_ != nullptr; }
    Backend* backend() const { return backend_; }

    Rect client_rect() const { return {0, 0, surface_.width(), surface_.height()}; }
    Rect window_rect() const;
    Point client_to_screen(Point client) const;

    // The window's own device context: its state is kept between uses; release_dc does nothing.
    gdi::Dc* dc() const { return dc_; }
    void release_dc(gdi::Dc* /*dc*/) const {}
    const QImage& surface() const { return surface_; }

    void set_capture();
    bool has_capture() const;
    // Answers the cursor it replaces; the cursor already set is not handed to the backend again.
    const Cursor* set_cursor(const Cursor* cursor);
    Point pointer() const;
    // After a warp the pointer's new place is delivered as a motion once the current delivery
    // has returned (at once when none runs), also where the window system moves no pointer.
    void warp_pointer(Point screen);
    KeyModifiers modifiers() const;

    // The input handler gets the window's events as deliver() passes them on; a new handler
    // gets an enter before the next pointer event inside, as it has seen none.
    void set_input_handler(InputHandler handler) {
        input_handler_ = std::move(handler);
        pointer_inside_ = false;
    }
    // The one way in for the backends' input events:
    // - an enter goes before the first pointer event inside the client area, a leave follows
    //   when a pointer event lies outside it (also while the mouse is captured) or the backend
    //   says the pointer left; motion and presses outside are dropped, releases never are;
    // - key and character events carry the last client position of the pointer;
    // - key-ups the keyboard repeats are dropped (the repeated key-downs are kept).
    void deliver(const InputEvent& event);

    // Asks for the whole surface to be shown again; input_pending() then answers true until it
    // has been.
    void invalidate();
    // Shows the surface before it returns (blinking, pauses on the window thread).
    void repaint_now();
    // Whether a left press or a repaint request (a resize, invalidate(); not the layer's own
    // drawing) waits. Runs no input handler.
    bool input_pending();
    // Whether a left press waits (anywhere in the program). Runs no input handler.
    bool left_press_pending();
    // Whether a repaint request (a resize, invalidate()) has not been answered yet.
    bool repaint_requested() const { return repaint_requested_; }
    // The owner answers the request by drawing: from now on only a new request counts as
    // waiting, so the break test does not stop the redraw that answers it.
    void repaint_answered() { repaint_requested_ = false; }

    // ---- For backends.
    // A new client size: the overlapping pixels stay, the rest is white; counts as a repaint
    // request.
    void resize_surface(Size client);
    // The surface has been shown.
    void painted() { repaint_requested_ = false; }
    // The backend is going away.
    void detach();

private:
    Window() = default;

    std::uint32_t id_ = 0;
    Backend* backend_ = nullptr;
    QImage surface_;
    gdi::Dc* dc_ = nullptr;
    const Cursor* cursor_ = nullptr;
    bool repaint_requested_ = false;
    InputHandler input_handler_;
    bool pointer_inside_ = false;
    Point last_point_;    // of the last pointer event
    int delivering_ = 0;  // nesting of deliver()
    bool warped_ = false; // a motion at warp_point_ is owed
    Point warp_point_;    // in the client area
};

// The window that has the mouse capture, or null; release_capture releases it.
Window* capture_window();
void release_capture();

// The window record with that id (detached ones too), or null.
Window* window_from_id(std::uint32_t id);
using gdi::dc_from_id;

// A detached record that stands for the printer while a view prints.
Window* print_sentinel();

// The screen size; 1024 x 768 without a Qt application.
Size screen_size();

// ---- Headless windows ---------------------------------------------------------------------

// A window without a window system: sizes, pointer, modifiers and waiting input are set by the
// test; capture, cursor, warps and repaints are recorded.
class HeadlessWindow final : public Backend {
public:
    static Window* create(Size client);
    // The headless backend of a record, or null.
    static HeadlessWindow* of(const Window* window);

    void resize(Size client) { window_->resize_surface(client); }
    // Delivers the event as the window system would; a pointer event also moves the pointer.
    void send(const InputEvent& event);
    void destroy() { window_->detach(); }

    Point client_origin; // on the screen
    int frame = 0;       // frame width round the client area
    Point pointer;       // on the screen
    KeyModifiers modifiers;
    bool left_press_waiting = false;

    bool captured = false;
    const Cursor* cursor = nullptr;
    std::vector<Point> warps;
    int repaints = 0;
    int updates = 0;
    Rect damaged; // union of what the layer drew since the test last cleared it

private:
    HeadlessWindow() = default;
    Rect backend_window_rect() const override;
    Point backend_client_origin() const override { return client_origin; }
    void backend_capture(bool on) override { captured = on; }
    void backend_cursor(const Cursor* c) override { cursor = c; }
    Point backend_pointer() const override { return pointer; }
    void backend_warp(Point screen) override;
    KeyModifiers backend_modifiers() const override { return modifiers; }
    void backend_damaged(const Rect& rect) override;
    void backend_update() override { ++updates; }
    void backend_repaint_now() override;
    bool backend_left_press_waiting() override { return left_press_waiting; }

    Window* window_ = nullptr;
};

} // namespace platform::wnd
