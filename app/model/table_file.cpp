/*
 * Reads table files whole into memory, splits them into lines and words, and writes them back
 * through a replacement file. The caller tells write_table_back whether every line was taken; that
 * flag decides between overwriting the user's file and writing the ".neu" file beside it.
 * LineReader and take_word hand out views into the caller's text without copying, so that text
 * must outlive them.
 */
#include "app/model/table_file.h"

#include <filesystem>

#include "app/res/resource_ids.h"
#include "platform/appkit/application.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"
#include "platform/base/file_replacement.h"
#include "platform/base/text_file.h"

namespace velmar {

std::optional<std::string> read_table_file(const char* name) {
    const std::filesystem::path path = platform::appkit::resolve_existing(name);
    if (path.empty())
        return std::nullopt;
    auto file = platform::TextFile::open(path, platform::TextMode::read);
    if (!file)
        return std::nullopt;
    std::string text;
    char buf[16384];
    for (;;) {
        const std::size_t n = file->read(buf, sizeof buf);
        text.append(buf, n);
        // A block that is not full marks the end. A text of exactly 16384 bytes therefore takes a
        // second read, which adds nothing.
        if (n < sizeof buf)
            break;
    }
    return text;
}

bool write_table_file(const char* name, std::string_view text) {
    platform::FileReplacement replacement;
    if (!replacement.begin(platform::appkit::resolve_for_create(name)))
        return false;
    auto file = platform::TextFile::write_to(replacement.writer());
    if (!file)
        return false;
    const bool written = file->write(text);
    // The file is closed even after a failed write, and the commit runs only when both succeeded.
    const bool closed = file->close();
    return written && closed && replacement.commit();
}

std::string side_file_name(const char* name) {
    return std::string(name) + ".neu";
}

bool write_table_back(const char* name, std::string_view text, bool read_whole) {
    if (read_whole)
        return write_table_file(name, text);
    return write_table_file(side_file_name(name).c_str(), text);
}

void report_lines_not_taken(const char* name, int count) {
    res::install_resources();
    // The arg calls fill the lowest-numbered place marker left each time, so their order must
    // match the numbering in the string.
    platform::appkit::message_box(platform::appkit::load_string(res::IDS_TABLE_LINES_NOT_TAKEN)
                                      .arg(QString::fromLatin1(name))
                                      .arg(count)
                                      .arg(QString::fromStdString(side_file_name(name))));
}

// A final LF opens no further line: "a\nb\n" and "a\nb" both count 2, an empty text 0.
int count_lines(std::string_view text) {
    LineReader lines(text);
    std::string_view line;
    int n = 0;
    while (lines.next(line))
        ++n;
    return n;
}

bool LineReader::next(std::string_view& line, std::size_t* full_length) {
    if (text_.empty())
        return false;
    std::size_t end = text_.find('\n');
    std::string_view raw = text_.substr(0, end);
    // Without an LF the rest of the text is the last line, and the next call answers false.
    text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r')
        raw.remove_suffix(1);
    if (full_length != nullptr)
        *full_length = raw.size();
    // The explicit length 2 is needed because the literal begins with a NUL and would otherwise
    // give an empty set. For the five bytes a, b, NUL, c, d the line is "ab" and full_length 5, so
    // a caller can detect the cut.
    const std::size_t stop = raw.find_first_of(std::string_view("\0\r", 2));
    line = raw.substr(0, stop);
    return true;
}

int show_message(int string_id, platform::appkit::MbButtons buttons) {
    res::install_resources();
    return platform::appkit::message_box(string_id, buttons);
}

bool take_word(std::string_view& rest, std::string_view& word) {
    std::size_t i = 0;
    while (i < rest.size() && is_scan_space(rest[i]))
        ++i;
    std::size_t j = i;
    while (j < rest.size() && !is_scan_space(rest[j]))
        ++j;
    // Only white space was left; rest and word stay unchanged. Otherwise "  12 x" gives the word
    // "12" and leaves " x".
    if (j == i)
        return false;
    word = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return true;
}

QString from_cp1252(std::string_view bytes) {
    return QString::fromStdU16String(platform::cp1252_to_utf16(bytes));
}

} // namespace velmar
