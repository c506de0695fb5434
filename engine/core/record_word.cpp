/*
 * Takes one word per call from a text file; the tag test consumes its word even when it does not
 * match.
 */
#include "engine/core/record_word.h"

#include "platform/base/text_file.h"

namespace kelvo {

namespace {

bool white(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

bool record_word_read(platform::TextFile& file, kv_record_word& word) {
    word.length = 0;
    word.cut = false;
    word.text[0] = '\0';
    int c = file.get();
    while (c >= 0 && white(c))
        c = file.get();
    if (c < 0)
        return false;
    // The end of input does not count as white, so c >= 0 is what stops this loop there.
    while (c >= 0 && !white(c)) {
        if (word.length < KV_RECORD_WORD_MAX)
            word.text[word.length++] = static_cast<char>(c);
        else
            word.cut = true;
        c = file.get();
    }
    // Leaves the separator, perhaps a line end, for the next read.
    if (c >= 0)
        file.unget(c);
    word.text[word.length] = '\0';
    return true;
}

bool record_word_is(platform::TextFile& file, std::string_view tag) {
    kv_record_word word;
    // Without the cut test, a 20-byte word would match a tag equal to its first 15 bytes.
    return record_word_read(file, word) && !word.cut &&
           std::string_view(word.text, static_cast<std::size_t>(word.length)) == tag;
}

} // namespace kelvo
