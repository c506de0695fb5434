// Feeds arbitrary bytes to the tokenizer in both forms (text stream and memory), to the scanner
// over memory and over the text stream, and to the string helpers that take file content.
#include "engine/core/text_helpers.h"
#include "engine/core/tokens.h"
#include "fuzz_scratch_folder.h"
#include "platform/base/c_format.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Token sizes: the configuration files' 80 bytes and a tiny one that cuts most tokens.
constexpr std::size_t kSizes[] = {80, 3};

void check_token(std::size_t len, std::size_t n, const std::vector<char>& buf, bool end) {
    if (len > n || buf[len] != '\0' || (end && len != 0))
        std::abort();
}

void tokenize_memory(std::string_view bytes) {
    for (const std::size_t n : kSizes) {
        std::vector<char> buf(n + 1);
        std::string_view text = bytes;
        for (bool end = false; !end;) {
            const std::size_t before = text.size();
            const std::size_t len = kelvo::tok_read_mem(text, buf.data(), n, end);
            check_token(len, n, buf, end);
            // Every call that does not report the end consumes input.
            if (!end && text.size() >= before)
                std::abort();
        }
    }
}

void tokenize_stream(const std::filesystem::path& path) {
    for (const std::size_t n : kSizes) {
        auto in = platform::TextFile::open(path, platform::TextFile::TextMode::read);
        if (!in)
            std::abort();
        std::vector<char> buf(n + 1);
        // An escape that cannot be read sets the flag without reaching the end: go on after it
        // a bounded number of times, as a reader that ignores the flag would.
        for (int calls = 0; calls < 100000; ++calls) {
            bool end = false;
            const std::size_t len = kelvo::tok_read(*in, buf.data(), n, end);
            check_token(len, n, buf, end);
            if (end) {
                const int c = in->get();
                if (c < 0)
                    break;
                in->unget(c);
            }
        }
    }
}

void scan_stream(const std::filesystem::path& path) {
    auto in = platform::TextFile::open(path, platform::TextFile::TextMode::read);
    if (!in)
        std::abort();
    char word[81];
    char chars[17];
    int i = 0;
    double d = 0.0;
    short h = 0;
    for (int calls = 0; calls < 64 && !in->eof(); ++calls) {
        if (in->scanf("%80s %d %lf %hd %16c", word, &i, &d, &h, chars) <= 0 && in->get() < 0)
            break;
    }
}

void scan_memory(std::string_view bytes) {
    char word[81];
    char set[41];
    char chars[9];
    int i = 0;
    unsigned u = 0;
    double d = 0.0;
    short h = 0;
    std::size_t used = 0;
    platform::scan(bytes, "%80s %d %lf", word, &i, &d);
    platform::scan(bytes, "%hd.%x %o %8c", &h, &u, &u, chars);
    platform::scan(bytes, " %40[^\n]%n", set, &i);
    platform::scan_n(bytes, &used, "%le %*s %u %i", &d, &u, &i);
    if (used > bytes.size())
        std::abort();
}

void string_helpers(std::string_view bytes) {
    std::string text(bytes);
    kelvo::str_unescape_backslash(text);
    std::size_t dir_len = 0;
    std::size_t name_len = 0;
    const auto name = kelvo::path_split(bytes, dir_len, name_len);
    if (dir_len > bytes.size() || name_len > bytes.size() || (name && name->size() != name_len))
        std::abort();
    for (std::size_t pos = 0, words = 0; pos < bytes.size() && words < 1000; ++words) {
        const std::size_t before = pos;
        kelvo::str_next_word(bytes, pos);
        if (pos > bytes.size() || (pos == before && bytes[pos] != '\n'))
            std::abort();
        if (pos == before)
            ++pos;
    }
    kelvo::str_to_int(bytes);
    kelvo::str_to_double(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("tokens");
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tokenize_memory(bytes);
    const std::string path = scratch.write("input.txt", bytes);
    tokenize_stream(path);
    scan_stream(path);
    scan_memory(bytes);
    string_helpers(bytes);
    return 0;
}
