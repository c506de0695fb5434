// Support of the input state tests: a 400 x 300 headless window at screen (100, 50) with both
// buffers showing the fixture drawing at one world unit per pixel (y up), an input state fed by
// the window's events, and a recorder of the reasons raised.
#pragma once

#include "view_test_support.h"

#include "engine/view/drawing_grid.h"
#include "engine/view/pick_hit.h"
#include "engine/view/state.h"
#include "platform/window/window.h"

#include <functional>
#include <string>
#include <vector>

namespace state_test {

using namespace view_test;

// What a callback saw.
struct entry {
    int reason;
    int points;
    std::vector<kv_point> world;
    kv_point current;
    kv_point reference;
    int key;
    std::uint32_t mode;
};

// The recorder behind the user value; hook runs inside each callback after the entry is made.
struct recorder {
    kv_state* state = nullptr;
    std::vector<entry> log;
    std::function<void(int reason)> hook;

    void note(int reason) {
        entry e{};
        e.reason = reason;
        kv_point* world = nullptr;
        state_data_get(state, nullptr, &e.points, &world);
        for (int i = 0; i < e.points && i <= state->maximum; ++i)
            e.world.push_back(world[i]);
        e.current = state->current;
        kv_state_coor ref{};
        state_last_coor_get(state, &ref);
        e.reference = {ref.x, ref.y};
        std::uint32_t value = 0;
        state_key_get(state, &e.key, &value);
        state_coor_mode_get(state, &e.mode);
        log.push_back(e);
        if (hook)
            hook(reason);
    }
    // The reasons raised, without motion, enter and leave unless asked for.
    std::string reasons(bool all = false) const {
        std::string s;
        for (const entry& e : log)
            if (all || (e.reason != KV_REASON_MOTION && e.reason != KV_REASON_ENTER &&
                        e.reason != KV_REASON_LEAVE))
                s += (s.empty() ? "" : " ") + std::to_string(e.reason);
        return s;
    }
    const entry& last(int reason) const {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->reason == reason)
                return *it;
        static const entry none{-1, 0, {}, {}, {}, 0, 0};
        return none;
    }
};

template <int R>
int record(std::uintptr_t, std::uintptr_t user, std::uintptr_t) {
    reinterpret_cast<recorder*>(user)->note(R);
    return 0;
}

inline constexpr kv_state_callback recorded[KV_NREASONS] = {
    &record<0>, &record<1>, &record<2>, &record<3>, &record<4>,
    &record<5>, &record<6>, &record<7>, &record<8>,
};

inline constexpr int kMaximum = 20;

class StateTest : public ViewTest {
protected:
    void SetUp() override {
        // ViewTest's set-up at this window's size, with a display buffer as well.
        ensure_app();
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        window = wnd::HeadlessWindow::create({400, 300});
        headless = wnd::HeadlessWindow::of(window);
        headless->client_origin = {100, 50};
        ASSERT_EQ(view_ctx_new(view), 1);
        ASSERT_EQ(dev_view_form(view, window, "/nonexistent"), 1);
        ASSERT_EQ(dev_view_assign(view, window), 1);
        ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
        ASSERT_EQ(drawing_attach_view(f.drawing, view), 1);
        ASSERT_EQ(drawing_set_bounds(d(), KV_INIT_WINDOW, 0, 0, 400, 300), 0);
        pick_set_type(d(), 0, 0xFFFFFFFFu); // plain points unless a test snaps
        repaint();
        world.assign(kMaximum + 1, kv_point{});
        ASSERT_EQ(state_create(state, nullptr, window, 7, world.data(), kMaximum), 0);
        view_ctx_state_set(view, state);
        state_set_drawing(state, d());
        ASSERT_EQ(state_configure(state, d(), nullptr), 0);
        rec.state = state;
        window->set_input_handler([this](const wnd::InputEvent& e) {
            const kv_state_event ev = state_event_from_input(window, e);
            state_dispatch(state, d(), &ev);
        });
    }
    void TearDown() override {
        window->set_input_handler(nullptr);
        state_destroy(state);
        wnd::release_capture();
        ViewTest::TearDown();
    }

    kv_drawing* d() const { return f.drawing; }
    // The whole picture again, on the window.
    void repaint() {
        drawing_clear_view(d());
        drawing_redraw(d());
        drawing_flush_view(d(), KV_INIT_WINDOW);
    }
    wnd::Point dp(kv_point p) const {
        kv_device_point out{};
        dev_world_to_device(view, &p, 1, &out);
        return {out.x, out.y};
    }
    void send(wnd::InputKind kind, kv_point p) { headless->send({kind, dp(p), 0, 0, false}); }
    void move(kv_point p) { send(wnd::InputKind::Motion, p); }
    void press(kv_point p) { send(wnd::InputKind::LeftDown, p); }
    void release(kv_point p) { send(wnd::InputKind::LeftUp, p); }
    void click(kv_point p) {
        move(p);
        press(p);
        release(p);
    }
    void key(int vk) { headless->send({wnd::InputKind::KeyDown, {}, 0, vk, false}); }
    void key_up(int vk) { headless->send({wnd::InputKind::KeyUp, {}, 0, vk, false}); }
    void character(int byte) { headless->send({wnd::InputKind::Char, {}, 0, byte, false}); }
    // Starts the kind with the recorder's callbacks.
    int init(int kind, int count = 0) {
        return state_init(state, kind, count, recorded, reinterpret_cast<std::uintptr_t>(&rec));
    }
    QImage image() const { return window->surface().copy(); }
    bool black_at(kv_point p) const {
        const wnd::Point q = dp(p);
        return pixel(window->surface(), q.x, q.y) == view_test::black;
    }
    bool black_px(int x, int y) const { return pixel(window->surface(), x, y) == view_test::black; }

    wnd::HeadlessWindow* headless = nullptr;
    std::vector<kv_point> world;
    kv_state* state = nullptr;
    recorder rec;
};

} // namespace state_test
