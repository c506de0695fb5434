#include "app/dialogs/tip_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/base/c_format.h"
#include "platform/base/clock.h"

namespace velmar {

namespace {

bool is_tip(std::string_view piece) {
    return !piece.empty() && piece.front() != ' ' && piece.front() != '\t' && piece.front() != ';';
}

} // namespace

bool TipFile::seek(std::int64_t position) {
    if (position < 0) {
        pos_ = 0;
        return false;
    }
    pos_ = static_cast<std::size_t>(position);
    // A position inside a line (the file was rewritten within the second of its stamp, or the
    // profile edited) moves on to the next piece boundary, so that the rest of a line, perhaps
    // one that is skipped, never shows as a tip of its own.
    if (pos_ == 0 || pos_ >= bytes_.size() || bytes_[pos_ - 1] == '\n')
        return true;
    const std::size_t newline = bytes_.rfind('\n', pos_ - 1);
    const std::size_t target = pos_;
    pos_ = newline == std::string::npos ? 0 : newline + 1;
    while (pos_ < target)
        read_piece();
    return true;
}

std::string TipFile::read_piece() {
    std::string piece;
    while (pos_ < bytes_.size() && piece.size() < kTipLineMax) {
        const char c = bytes_[pos_++];
        if (c == '\n')
            return piece;
        if (c != '\r')
            piece.push_back(c);
    }
    return piece;
}

std::optional<std::string> TipFile::next_tip() {
    // From the position to the end, then once through the whole file: a file without any tip
    // ends the search instead of going round for ever.
    for (int pass = 0; pass < 2; ++pass) {
        while (pos_ < bytes_.size()) {
            std::string piece = read_piece();
            if (is_tip(piece))
                return piece;
        }
        pos_ = 0;
    }
    return std::nullopt;
}

TipOpening open_tips(TipFile& file, std::int64_t stored_position, std::string_view stored_stamp,
                     std::string_view file_stamp) {
    TipOpening opening;
    if (file_stamp != stored_stamp) {
        opening.new_stamp = true;
        stored_position = 0;
    }
    if (!file.seek(stored_position)) {
        opening.seek_failed = true;
        return opening;
    }
    opening.tip = file.next_tip();
    return opening;
}

std::string ctime_text(std::int64_t seconds) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    platform::CalendarTime t{};
    if (!platform::local_time(seconds, t))
        return {};
    return platform::format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[t.weekday],
                            kMonths[t.month - 1], t.day, t.hour, t.minute, t.second, t.year);
}

std::string status_change_stamp(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return ctime_text(static_cast<std::int64_t>(st.st_ctime));
}

std::optional<std::string> read_tip_bytes(const std::filesystem::path& path) {
    // Only a regular file: a folder, pipe or device under that name would block or never end.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

} // namespace velmar
