// Null-safe string functions. Sources are C strings, destinations std::string; a null argument
// makes a function do nothing and answer 0, null or the destination unchanged.
#pragma once

#include <cstddef>
#include <string>

namespace velmar {

int SafeStrLen(const char* s);
// Ends s at position n (nothing when it is shorter); answers n.
int SafeStrTruncate(std::string* s, int n);
// A null src empties dst.
std::string* SafeStrCopy(std::string* dst, const char* src);
// Overwrites at most n leading characters of dst with those of src, adding no end; a null src
// empties dst.
std::string* SafeStrCopyN(std::string* dst, const char* src, int n);
// n = 0 copies all of src; else at most n characters.
std::string* SafeStrCopyLimited(std::string* dst, const char* src, int n);
std::string* SafeStrCat(std::string* dst, const char* src);
std::string* SafeStrNCat(std::string* dst, const char* src, int n);
std::string* SafeStrAppendChar(std::string* s, char c);
// As strcmp; a null a answers -1, a null b 1.
int SafeStrCmp(const char* a, const char* b);
const char* SafeStrChr(const char* s, char c);
const char* SafeStrRChr(const char* s, char c);
// Letter case of the CP1252 letters, in place.
std::string* SafeStrUpper(std::string* s);
std::string* SafeStrLower(std::string* s);

void FillBytes(void* dst, int value, std::size_t n);
void CopyBytes(void* dst, const void* src, std::size_t n);

} // namespace velmar
