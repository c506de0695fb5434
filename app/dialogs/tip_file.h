// The tip file of the tip of the day: one tip per line, read as bytes.
//
// A line ends at LF; CR bytes are never part of a tip, so files with CR LF and with LF read
// alike. A line is cut into pieces of at most 999 characters, each judged on its own. A piece
// that is empty or starts with a blank, a tab or ";" is skipped; every other piece is a tip.
// Positions are byte offsets into the file, as the profile keeps them between openings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmar {

inline constexpr std::size_t kTipLineMax = 999;

class TipFile {
public:
    explicit TipFile(std::string bytes) : bytes_(std::move(bytes)) {}

    // Moves to a stored position; false for a negative one, which leaves the position at the
    // start. A position inside a line moves on to where the next piece of it starts; one past
    // the end is taken, and the next search wraps to the start.
    bool seek(std::int64_t position);
    std::size_t position() const { return pos_; }

    // The next tip from the position on, wrapping once to the start at the end of the file; the
    // position then stands after that tip's piece. Nullopt when the file holds no tip at all
    // (the position is then the start).
    std::optional<std::string> next_tip();

private:
    // Reads one piece from the position on, without CR and LF, and moves past it.
    std::string read_piece();

    std::string bytes_;
    std::size_t pos_ = 0;
};

// What an opening found, and what to show and store.
struct TipOpening {
    bool seek_failed = false; // the stored position was refused: message 122, no tip read
    bool new_stamp = false;   // the file changed since the stored stamp: read from its start
    std::optional<std::string> tip;
};

// Opens at the stored position, or at the start when the file's stamp differs from the stored
// one, and reads the first tip.
TipOpening open_tips(TipFile& file, std::int64_t stored_position, std::string_view stored_stamp,
                     std::string_view file_stamp);

// A time as the C library's ctime writes it in the C locale, local time, without the line end:
// "Thu Dec 17 18:23:10 2026". Empty when the year does not fit.
std::string ctime_text(std::int64_t seconds);

// The file's status-change time as ctime text; empty when the file cannot be examined.
std::string status_change_stamp(const std::filesystem::path& path);

// The whole contents of a regular file; nullopt when it is missing, not a regular file or not
// readable.
std::optional<std::string> read_tip_bytes(const std::filesystem::path& path);

} // namespace velmar
