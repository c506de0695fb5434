// The association test the workspace hands to Kelvo_pick_assoz: the client word is the address
// of a std::string, and an element matches when its association bytes begin with that text.
#pragma once

#include <cstdint>

namespace velmar {

// 1 when the association's first bytes equal the text (so "Linendef 1" also finds
// "Linendef 10"), else 0. The engine hands over the bytes without their length, followed by a
// zero byte; the comparison stops at the first byte that differs or at a zero byte.
int AssocBeginsWith(const void* bytes, std::uintptr_t client);

} // namespace velmar
