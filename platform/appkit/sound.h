// Sound effects from WAV files and the warning beep.
#pragma once

#include <functional>
#include <string_view>

namespace platform::appkit {

// Plays a WAV file (a program path, resolved against the start directory) and returns when it
// has ended, as the program's sounds always did: meanwhile only paint and timer events are
// handled, and a sound that does not end returns after a few seconds. False at once for a
// missing or unplayable file.
bool play_sound(std::string_view cp1252_path);

// The system's warning beep.
void beep();

// A hook hears each beep in its place (tests count them); an empty one removes it. Answers the
// previous hook.
using BeepHook = std::function<void()>;
BeepHook set_beep_hook(BeepHook hook);

} // namespace platform::appkit
