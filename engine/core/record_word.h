// The word that opens a record of an ASCII drawing file ("ap", "gp", "dp", ...), read without
// any limit on the input: a longer word is consumed whole and kept only in part.
#pragma once

#include <string_view>

namespace platform {
class TextFile;
}

namespace kelvo {

// Longest word kept; the rest of a longer word is read and dropped.
inline constexpr int KV_RECORD_WORD_MAX = 15;

struct kv_record_word {
    char text[KV_RECORD_WORD_MAX + 1];
    int length;
    bool cut; // the word was longer than KV_RECORD_WORD_MAX
};

// Skips white space and reads the word up to the next white space or the end of the input.
// Answers false when the input ends before the word's first byte.
bool record_word_read(platform::TextFile& file, kv_record_word& word);

// Reads the next word and answers whether it is exactly `tag`.
bool record_word_is(platform::TextFile& file, std::string_view tag);

} // namespace kelvo
