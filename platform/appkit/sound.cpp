#include "platform/appkit/sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>

#include "platform/appkit/application.h"
#include "platform/base/binary_file.h"

namespace platform::appkit {

namespace {

// No sound of the program lasts longer; a device that never reports the end cannot hang it.
constexpr int kLongestSoundMs = 10000;
constexpr int kLoadTimeoutMs = 2000;

// Runs events except user input until done() or the time is up; false on time-out.
template <class Done>
bool wait_for(Done done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = ms - clock.elapsed();
        if (left <= 0)
            return false;
        QEventLoop loop;
        QTimer::singleShot(std::min<qint64>(left, 20), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

// The playing time of a WAV file from its format and data chunks; nullopt when the header is not
// one of a plain WAV file.
std::optional<int> wav_milliseconds(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byte_rate = 0;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), sizeof head)) {
        const std::uint32_t size = platform::le_load<std::uint32_t>(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0 && size >= 16) {
            unsigned char fmt[16];
            if (!in.read(reinterpret_cast<char*>(fmt), sizeof fmt))
                return std::nullopt;
            byte_rate = platform::le_load<std::uint32_t>(fmt + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (byte_rate == 0)
                return std::nullopt;
            return static_cast<int>(
                std::min<std::uint64_t>(std::uint64_t{size} * 1000 / byte_rate, kLongestSoundMs));
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return std::nullopt;
}

} // namespace

bool play_sound(std::string_view cp1252_path) {
    const std::filesystem::path path = resolve_existing(cp1252_path);
    if (path.empty() || QCoreApplication::instance() == nullptr)
        return false;
    QSoundEffect effect;
    effect.setSource(QUrl::fromLocalFile(QString::fromStdString(path.string())));
    wait_for(
        [&] {
            return effect.status() != QSoundEffect::Loading &&
                   effect.status() != QSoundEffect::Null;
        },
        kLoadTimeoutMs);
    if (effect.status() != QSoundEffect::Ready)
        return false;
    // The caller waits as long as the sound lasts, even where no device reports its end.
    const int limit = wav_milliseconds(path).value_or(kLongestSoundMs - 500) + 500;
    effect.play();
    wait_for([&] { return effect.isPlaying(); }, 200);
    wait_for([&] { return !effect.isPlaying(); }, limit);
    return true;
}

namespace {

BeepHook& beep_hook() {
    static BeepHook hook;
    return hook;
}

} // namespace

BeepHook set_beep_hook(BeepHook hook) {
    BeepHook previous = std::move(beep_hook());
    beep_hook() = std::move(hook);
    return previous;
}

void beep() {
    if (beep_hook()) {
        beep_hook()();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::beep();
}

} // namespace platform::appkit
