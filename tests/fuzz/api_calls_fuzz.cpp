// The exported functions as a call sequence: each input is a list of calls, an index byte and
// arguments taken from the bytes that follow (integers, doubles, pointers chosen from valid
// buffers, nulls and the session's own handles), on a headless window, after a start and before
// the end. Files are written and read only in a scratch folder of the process.
#include "engine/api/session.h"
#include "engine/core/engine_globals.h"
#include "fuzz_scratch_folder.h"
#include "kelvo.h"
#include "platform/window/window.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int32_t small() { return static_cast<std::int8_t>(byte()); }
    std::int32_t word() {
        std::int32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v) << 8 | byte());
        return v;
    }
    // Mostly small coordinates, now and then an extreme or non-finite value.
    double real() {
        const std::uint8_t kind = byte();
        if (kind < 240)
            return static_cast<double>(small()) * 1.5;
        double v = 0;
        std::uint8_t raw[8];
        for (std::uint8_t& b : raw)
            b = byte();
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct World {
    World() {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app = new QGuiApplication(argc, argv);
        window = platform::wnd::HeadlessWindow::create({64, 48});
        other = platform::wnd::HeadlessWindow::create({32, 32});
    }
    int argc = 1;
    char name[16] = "api_calls_fuzz";
    char* argv[2] = {name, nullptr};
    QGuiApplication* app = nullptr;
    platform::wnd::Window* window = nullptr;
    platform::wnd::Window* other = nullptr;
    velmar_fuzz::ScratchFolder scratch{"api_calls"};
};

World& world() {
    static World* w = new World;
    return *w;
}

kelvo_window window_arg(Bytes& in) {
    switch (in.byte() % 3) {
    case 0:
        return nullptr;
    case 1:
        return reinterpret_cast<kelvo_window>(world().window);
    default:
        return reinterpret_cast<kelvo_window>(world().other);
    }
}

template <class T>
T* maybe(Bytes& in, T* buffer) {
    return in.byte() % 4 == 0 ? nullptr : buffer;
}

// One call of the input-state exports: the state's point array lives as long as the process.
void state_call(Bytes& in, std::int32_t* status) {
    static kelvo_point world[17];
    kelvo_state_event e{};
    e.window = window_arg(in);
    e.message = in.byte() % 2 ? 0x200u + in.byte() % 10 : 0x100u + in.byte() % 3;
    e.wparam = in.byte();
    e.lparam = in.word();
    kelvo_state_event* event = maybe(in, &e);
    int32_t n = 0;
    std::uint32_t u = 0;
    kelvo_state_coor c{};
    kelvo_point* data = nullptr;
    switch (in.byte() % 16) {
    case 0:
        Kelvo_state_create(nullptr, maybe(in, world), in.byte() % 18, status);
        break;
    case 1:
        Kelvo_state_destroy(status);
        break;
    case 2:
        Kelvo_state_init(in.small(), in.small(), nullptr, 0, status);
        break;
    case 3:
        Kelvo_state_btn_down(event, status);
        break;
    case 4:
        Kelvo_state_btn_up(event, status);
        break;
    case 5:
        Kelvo_state_motion(event, status);
        break;
    case 6:
        Kelvo_state_key_down(event, status);
        break;
    case 7:
        Kelvo_state_next(event, status);
        break;
    case 8:
        Kelvo_state_end(event, status);
        break;
    case 9:
        Kelvo_state_exit(event, status);
        break;
    case 10:
        Kelvo_state_configure(event, status);
        break;
    case 11:
        Kelvo_state_flag_set(in.small() + 50, in.byte() % 2, status);
        break;
    case 12:
        Kelvo_state_coor_mode_set(in.word(), status);
        Kelvo_state_coor_get(maybe(in, &c), status);
        break;
    case 13:
        Kelvo_state_confine_set_box(in.real(), in.real(), in.real(), in.real(), status);
        Kelvo_state_sizer_set_box(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 14:
        Kelvo_state_data_get(maybe(in, &n), maybe(in, &n), maybe(in, &data), status);
        Kelvo_state_key_get(maybe(in, &n), maybe(in, &u), status);
        break;
    default:
        Kelvo_state_pick_copy(in.small(), status);
        Kelvo_state_reference_set(in.real(), in.real(), status);
        break;
    }
}

void call(Bytes& in, const std::string& dir) {
    static kelvo_point points[16];
    static char text[512];
    int32_t s = 0;
    int32_t* status = in.byte() % 8 == 0 ? nullptr : &s;
    const char* files[] = {"a.klv", "b.klv", "missing.klv", nullptr};
    const char* file = files[in.byte() % 4];
    int32_t n = 0;
    kelvo_point p{};
    kelvo_device_point d{};
    std::uint32_t u = 0;
    switch (in.byte() % 49) {
    case 0:
        Kelvo_drawing_load(dir.c_str(), file, in.small(), status);
        break;
    case 1:
        Kelvo_drawing_select(in.small(), status);
        break;
    case 2:
        Kelvo_drawing_unload(status);
        break;
    case 3:
        Kelvo_drawing_clear(status);
        break;
    case 4:
        Kelvo_drawing_save(dir.c_str(), file, in.small(), status);
        break;
    case 5:
        Kelvo_view_form(window_arg(in), status);
        break;
    case 6:
        Kelvo_view_assign(window_arg(in), status);
        break;
    case 7:
        Kelvo_view_adapt(status);
        break;
    case 8:
        Kelvo_view_draw(status);
        break;
    case 9:
        Kelvo_view_zoom(in.real(), in.real(), in.real(), status);
        break;
    case 10: {
        const std::int16_t count = static_cast<std::int16_t>(in.byte() % 6);
        for (int i = 0; i < count; ++i)
            points[i] = {in.real(), in.real()};
        const std::uint32_t id = in.byte();
        Kelvo_element_new(in.small(), count, maybe(in, points), 0, nullptr, maybe(in, &id), status);
        break;
    }
    case 11:
        points[0] = {in.real(), in.real()};
        points[1] = {in.real(), in.real()};
        Kelvo_pick(maybe(in, points), status);
        break;
    case 12:
        Kelvo_pick_all(in.small(), status);
        break;
    case 13:
        Kelvo_pick_clear(status);
        break;
    case 14:
        Kelvo_pick_nearest(in.small(), in.small(), in.small(), status);
        break;
    case 15:
        Kelvo_pick_translate(in.real(), in.real(), status);
        break;
    case 16:
        Kelvo_pick_rotate(in.real(), in.real(), in.real(), status);
        break;
    case 17:
        Kelvo_pick_scale(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 18:
        Kelvo_pick_copy_mirror(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 19:
        Kelvo_pick_delete(status);
        break;
    case 20:
        Kelvo_pick_undelete(status);
        break;
    case 21:
        Kelvo_pick_kill(status);
        break;
    case 22:
        Kelvo_pick_first(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 23:
        Kelvo_pick_next(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 24:
        Kelvo_pick_down(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 25:
        Kelvo_pick_up(maybe(in, &n), maybe(in, &n), maybe(in, &u), status);
        break;
    case 26: {
        int32_t room = in.small();
        int32_t second = in.small();
        Kelvo_pick_inquire_element(maybe(in, &n), maybe(in, &room), maybe(in, points),
                                   maybe(in, &second), maybe(in, text), maybe(in, &u),
                                   maybe(in, &u), status);
        break;
    }
    case 27:
        Kelvo_pick_set_name(in.byte() % 2 ? "name" : nullptr, status);
        break;
    case 28:
        Kelvo_pick_get_name(maybe(in, text), in.small(), maybe(in, &n), status);
        break;
    case 29:
        Kelvo_pick_set_assoz(in.word(), in.small(), maybe(in, text), in.small(), status);
        break;
    case 30: {
        const void* bytes = nullptr;
        Kelvo_pick_get_assoz(in.small(), maybe(in, &n), maybe(in, &bytes), maybe(in, &n), status);
        break;
    }
    case 31:
        Kelvo_pick_store(maybe(in, &n), status);
        break;
    case 32:
        Kelvo_pick_restore(in.small(), status);
        break;
    case 33:
        Kelvo_pick_set(in.small(), in.small(), in.word(), status);
        break;
    case 34:
        Kelvo_drawing_set_bounds(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 35:
        Kelvo_drawing_set_info(maybe(in, text), in.small(), status);
        break;
    case 36:
        Kelvo_drawing_get_info(maybe(in, text), in.small(), maybe(in, &n), status);
        break;
    case 37:
        Kelvo_drawing_set_grid(in.real(), in.real(), in.real(), in.real(), status);
        break;
    case 38:
        Kelvo_view_grid(in.small(), status);
        break;
    case 39:
        Kelvo_world_to_view(in.real(), in.real(), maybe(in, &d), status);
        break;
    case 40:
        Kelvo_view_to_world(in.small(), in.small(), maybe(in, &p), status);
        break;
    case 41:
        Kelvo_drawing_pick_copy(in.small(), in.real(), in.real(), in.real(), in.real(), 0, status);
        break;
    case 42:
        Kelvo_pick_align(in.small(), status);
        break;
    case 43:
        Kelvo_pick_inquire_intersects(in.small(), maybe(in, points), maybe(in, &n), status);
        break;
    case 44:
        Kelvo_drawing_part_save(dir.c_str(), file, in.real(), in.real(), in.small() % 3, status);
        break;
    case 45:
        Kelvo_drawing_part_load(dir.c_str(), file, in.real(), in.real(), 0, status);
        break;
    case 46:
        Kelvo_hl_width_set(static_cast<std::int16_t>(in.small()), status);
        break;
    case 47:
        state_call(in, status);
        break;
    default:
        Kelvo_pick_change_text(in.byte() % 2 ? "AB" : nullptr, status);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    const std::string dir = w.scratch.dir() + "/";
    Bytes in(data, size);
    kelvo::session_reset();
    kelvo::engine_globals_reset();
    Kelvo_init("none", KELVO_INIT_WINDOW | (in.byte() & 0x006), nullptr);
    int calls = 0;
    while (!in.empty() && calls++ < 200)
        call(in, dir);
    Kelvo_exit(nullptr);
    kelvo::engine_globals_reset();
    return 0;
}
