// The association test the workspace hands to Kelvo_pick_assoz: the client word is the address
// of a std::string, and an element matches when its association bytes begin with that text.
#pragma once

#include <cstdint>

namespace velmar {

// 1 when the association's first bytes equal the text (so "Linendef 1" also finds
// "Linendef 10"), else 0. The engine hands over the bytes without their length, followed by a
// zero byte; the comparison stops at the first byte that differs or at a zero byte.
int AssocBeginsWith(const void* bytes, std::uintptr_t client);

// 1 when the association's bytes, up to the zero the engine keeps behind them, equal the text as
// a whole: a search for "Linendef 1" leaves "Linendef 10" alone.
int AssocEquals(const void* bytes, std::uintptr_t client);

// As AssocEquals, after one last byte below 32 (a line end an import kept) is taken off the
// association: a survey point's number.
int AssocNumberEquals(const void* bytes, std::uintptr_t client);

// A double as the eight little-endian bytes associations hold it in, and back.
double ReadLeDouble(const unsigned char* bytes);
void WriteLeDouble(double value, unsigned char* bytes);

} // namespace velmar
