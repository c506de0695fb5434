// Plain file names: a name taken from a drawing, a script or an imported file that is used as
// the name of one file inside a folder the caller chose. Such a name must not lead anywhere
// else, so it names no folder, no drive, no parent and no control character.
#pragma once

#include <string_view>

namespace platform {

// Whether the CP1252 bytes are a plain file name: not empty, not "." or "..", without the
// separators '/' and '\', without a drive in front ("C:") and without a control character
// (C0 and C1 controls, DEL, NUL, and the five bytes the code page leaves undefined).
bool plain_file_name(std::string_view name);

} // namespace platform
