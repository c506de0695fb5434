// Sound effects from WAV files and the warning beep.
#pragma once

#include <string_view>

namespace platform::appkit {

// Plays a WAV file (a program path, resolved against the start directory) and returns when it
// has ended, as the program's sounds always did: meanwhile only paint and timer events are
// handled, and a sound that does not end returns after a few seconds. False at once for a
// missing or unplayable file.
bool play_sound(std::string_view cp1252_path);

// The system's warning beep.
void beep();

} // namespace platform::appkit
