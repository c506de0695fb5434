// The names of the ten font slots (0..9) that the font lists of the text, dimension and point
// definitions and of the text page show in slot order: a slot the font-assignment dialog fills.
// While none is installed the font lists are disabled and show the stored font number.
#pragma once

#include <functional>
#include <string>

namespace velmar {

// The name (CP1252) of the font assigned to a slot 0..9.
using FontSlotNames = std::function<std::string(int slot)>;

// Installs the names (an empty function removes them); answers the previous ones.
FontSlotNames SetFontSlotNames(FontSlotNames names);
// True while names are installed.
bool HasFontSlotNames();
// The name of a slot; empty while none are installed or for a slot outside 0..9.
std::string FontSlotName(int slot);

inline constexpr int kFontSlotCount = 10;

} // namespace velmar
