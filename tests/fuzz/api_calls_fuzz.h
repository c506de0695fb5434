// Shared pieces of the api_calls fuzz target: the byte reader, the headless world and the
// argument helpers, and one call function per family of exports (each in its own source).
#pragma once

#include "fuzz_scratch_folder.h"
#include "kelvo.h"
#include "platform/window/window.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace velmar_fuzz::api {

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
        // The next eight bytes, the first the lowest, as the bits of a double.
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i)
            bits |= static_cast<std::uint64_t>(byte()) << (8 * i);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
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

inline World& world() {
    static World* w = new World;
    return *w;
}

inline kelvo_window window_arg(Bytes& in) {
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

// One call of a family of exports; dir is the scratch folder with a trailing slash, status the
// status word handed to the export (may be null).
void state_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void attribs_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void values_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void dynamics_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void kisp_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void buffer_calls(Bytes& in, const std::string& dir, std::int32_t* status);

// The session, drawing, view and selection exports beyond the call switch's own cases.
void session_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void drawing_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void view_calls(Bytes& in, const std::string& dir, std::int32_t* status);
void pick_calls(Bytes& in, const std::string& dir, std::int32_t* status);

} // namespace velmar_fuzz::api
