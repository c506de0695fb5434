/*
 * Gives C string and byte operations a defined result for null arguments by testing each pointer
 * before the standard call. The functions that answer a std::string pointer hand back the one they
 * were given, null included, so calls can be nested.
 */
#include "app/model/safe_string.h"

#include <algorithm>
#include <cstring>

#include "platform/base/cp1252.h"

namespace velmar {

int SafeStrLen(const char* s) {
    return s != nullptr ? static_cast<int>(std::strlen(s)) : 0;
}

// The answer is n, not the resulting length: "abc" with n = 5 stays "abc" and answers 5. A
// negative n changes nothing and answers 0.
int SafeStrTruncate(std::string* s, int n) {
    if (s == nullptr || n < 0)
        return 0;
    if (static_cast<std::size_t>(n) < s->size())
        s->resize(static_cast<std::size_t>(n));
    return n;
}

std::string* SafeStrCopy(std::string* dst, const char* src) {
    if (dst != nullptr)
        dst->assign(src != nullptr ? src : "");
    return dst;
}

std::string* SafeStrCopyN(std::string* dst, const char* src, int n) {
    if (dst == nullptr)
        return dst;
    if (src == nullptr) {
        dst->clear();
        return dst;
    }
    // A negative n counts as 0, and the length of src caps the count.
    const std::size_t k =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), std::strlen(src));
    if (dst->size() < k)
        dst->resize(k);
    // Characters behind the first k survive: "abcdef" with src "xy" and n = 5 gives k = 2 and
    // "xycdef".
    dst->replace(0, k, src, k);
    return dst;
}

// A null src leaves dst as it was, unlike in SafeStrCopy; a negative n sets no limit, just as 0
// does.
std::string* SafeStrCopyLimited(std::string* dst, const char* src, int n) {
    if (dst == nullptr || src == nullptr)
        return dst;
    dst->assign(src);
    if (n > 0)
        SafeStrTruncate(dst, n);
    return dst;
}

std::string* SafeStrCat(std::string* dst, const char* src) {
    if (dst != nullptr && src != nullptr)
        dst->append(src);
    return dst;
}

std::string* SafeStrNCat(std::string* dst, const char* src, int n) {
    if (dst != nullptr && src != nullptr && n > 0)
        dst->append(src, std::min<std::size_t>(static_cast<std::size_t>(n), std::strlen(src)));
    return dst;
}

std::string* SafeStrAppendChar(std::string* s, char c) {
    if (s != nullptr)
        s->push_back(c);
    return s;
}

int SafeStrCmp(const char* a, const char* b) {
    // a is tested first, so two null pointers compare as -1, not as equal.
    if (a == nullptr)
        return -1;
    if (b == nullptr)
        return 1;
    return std::strcmp(a, b);
}

const char* SafeStrChr(const char* s, char c) {
    return s != nullptr ? std::strchr(s, c) : nullptr;
}

const char* SafeStrRChr(const char* s, char c) {
    return s != nullptr ? std::strrchr(s, c) : nullptr;
}

std::string* SafeStrUpper(std::string* s) {
    // The cast to unsigned char comes first because bytes above 127 are negative where char is
    // signed.
    if (s != nullptr)
        for (char& c : *s)
            c = static_cast<char>(platform::cp1252_upper_byte(static_cast<unsigned char>(c)));
    return s;
}

std::string* SafeStrLower(std::string* s) {
    if (s != nullptr)
        for (char& c : *s)
            c = static_cast<char>(platform::cp1252_lower_byte(static_cast<unsigned char>(c)));
    return s;
}

void FillBytes(void* dst, int value, std::size_t n) {
    if (dst != nullptr && n > 0)
        std::memset(dst, value, n);
}

void CopyBytes(void* dst, const void* src, std::size_t n) {
    // memmove, so the two ranges may overlap.
    if (dst != nullptr && src != nullptr && n > 0)
        std::memmove(dst, src, n);
}

} // namespace velmar
