/*
 * Turns coordinate lines into records and points into lines, with a reader and a writer around
 * these two conversions. The reader passes each line to ParseKorLine and reports lines that make
 * no record instead of stopping at them. The writer is used in the order Begin, Write for each
 * point, Commit; it remembers a failed write, so that only Commit decides whether the target is
 * replaced.
 */
#include "app/formats/kor_file.h"

#include "platform/base/c_format.h"

#include <algorithm>
#include <cmath>

namespace velmar {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void skip_space(std::string_view& rest) {
    while (!rest.empty() && is_space(rest.front()))
        rest.remove_prefix(1);
}

// Yields an empty view when only white space is left, which is how a missing number or code shows.
// The word points into the caller's line and is not a copy.
std::string_view take_word(std::string_view& rest) {
    skip_space(rest);
    std::size_t n = 0;
    while (n < rest.size() && !is_space(rest[n]))
        ++n;
    const std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    return word;
}

// A value as C's "%lf" scans it; false when none scans or it is not finite.
bool take_value(std::string_view& rest, double& value) {
    std::size_t consumed = 0;
    if (platform::scan_n(rest, &consumed, "%lf", &value) != 1 || !std::isfinite(value))
        return false;
    // "%lf" skips leading white space itself, so the rest may start with the blanks before the
    // next value.
    rest.remove_prefix(consumed);
    return true;
}

} // namespace

bool ParseKorLine(std::string_view line, int code_length, KorRecord& record) {
    std::string_view rest = line;
    // The survey point holds its number as a zero-terminated text: a zero byte ends it.
    std::string_view number = take_word(rest);
    number = number.substr(0, number.find('\0'));
    double values[3] = {0.0, 0.0, 0.0};
    if (number.empty())
        return false;
    for (double& v : values)
        if (!take_value(rest, v))
            return false;
    const std::string_view code = take_word(rest);
    record.number.assign(number.substr(0, kKorNumberLength));
    record.x = values[0];
    record.y = values[1];
    record.height = values[2];
    // A code length of 2 cuts "TREE" to "TR". The clamp also keeps a negative length from turning
    // into a huge size in the cast.
    record.code.assign(
        code.substr(0, static_cast<std::size_t>(std::clamp(code_length, 0, kKorCodeLengthMax))));
    return true;
}

std::string FormatKorLine(std::string_view number, double x, double y, double height) {
    // "%s" needs a terminating zero, which a string_view does not promise, hence the copy.
    const std::string text(number);
    return platform::format("%20s %12.3f %12.3f %7.3f", text.c_str(), x, y, height);
}

bool KorReader::Open(const std::filesystem::path& path) {
    file_ = platform::TextFile::open(path, platform::TextMode::read);
    lines_ = 0;
    return file_ != nullptr;
}

bool KorReader::Next(int code_length, KorRecord& record, bool& valid) {
    if (file_ == nullptr || !file_->read_line(line_))
        return false;
    ++lines_;
    valid = ParseKorLine(line_, code_length, record);
    return true;
}

KorWriteStatus KorWriter::Begin(const std::filesystem::path& path) {
    failed_ = false;
    if (!replacement_.begin(path))
        return KorWriteStatus::open_failed;
    file_ = platform::TextFile::write_to(replacement_.writer());
    if (file_ == nullptr) {
        replacement_.discard();
        return KorWriteStatus::open_failed;
    }
    return KorWriteStatus::ok;
}

void KorWriter::Write(std::string_view number, double x, double y, double height) {
    if (file_ == nullptr || failed_)
        return;
    // The stream turns the line feed into CR LF.
    if (!file_->write(FormatKorLine(number, x, y, height) + "\n"))
        failed_ = true;
}

KorWriteStatus KorWriter::Commit() {
    if (file_ == nullptr)
        return KorWriteStatus::open_failed;
    // Closing comes before the rename because buffered data may fail to be written only then. The
    // condition below stops at the first failure, so commit runs only when every write and the
    // close succeeded.
    const bool closed = file_->close();
    file_.reset();
    if (failed_ || !closed || !replacement_.commit()) {
        replacement_.discard();
        return KorWriteStatus::write_failed;
    }
    return KorWriteStatus::ok;
}

} // namespace velmar
