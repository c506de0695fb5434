// Coordinate files (*.KOR): one survey point a line, its number, x, y, height and an optional
// code naming the point definition to draw it with, separated by white space. Written lines carry
// no code: "%20s %12.3f %12.3f %7.3f" and CR LF, numbers in the C form whatever the locale.
//
// A line is taken whole, whatever its length. One without a number and three finite values (a
// blank line, stray text, "nan", "1e400") is skipped but counted, so that the line counter still
// names the file's lines. Writing goes to a new file beside the target, renamed over it once
// every line and the close succeeded: a failed write leaves the old file as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/file_replacement.h"
#include "platform/base/text_file.h"

namespace velmar {

// The longest number a survey point holds, and the longest code that counts.
inline constexpr std::size_t kKorNumberLength = 119;
inline constexpr int kKorCodeLengthMax = 20;

struct KorRecord {
    std::string number; // at most kKorNumberLength bytes
    double x = 0.0;
    double y = 0.0;
    double height = 0.0;
    std::string code; // empty when the line has none; cut after the code length
};

// Reads one line (without its end) into record: true when it holds a number and three finite
// values (record then holds them), false otherwise (record untouched).
bool ParseKorLine(std::string_view line, int code_length, KorRecord& record);

// The line the writer writes for a point, without its end. Longer numbers are written whole.
std::string FormatKorLine(std::string_view number, double x, double y, double height);

class KorReader {
public:
    // Opens a regular file for reading; false when it cannot be opened.
    bool Open(const std::filesystem::path& path);
    // The next line: false at the end of the file. valid tells whether it made a record.
    bool Next(int code_length, KorRecord& record, bool& valid);
    // The lines read so far.
    int LineCount() const { return lines_; }

private:
    std::unique_ptr<platform::TextFile> file_;
    std::string line_;
    int lines_ = 0;
};

enum class KorWriteStatus {
    ok,
    open_failed,  // the new file could not be made beside the target
    write_failed, // a write, the close or the rename failed: the old file stays
};

class KorWriter {
public:
    // Makes the new file beside path.
    KorWriteStatus Begin(const std::filesystem::path& path);
    // Writes one point's line; a failure is kept for Commit.
    void Write(std::string_view number, double x, double y, double height);
    // Closes the new file and renames it over the target; on any failure the new file goes.
    KorWriteStatus Commit();

private:
    platform::FileReplacement replacement_;
    std::unique_ptr<platform::TextFile> file_;
    bool failed_ = false;
};

} // namespace velmar
