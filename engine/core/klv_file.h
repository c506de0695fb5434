// KLV drawing files: two header lines and a body in one of three encodings.
//
// Line 1 is "parvolinder velstrandomarkeiten (c)" with CR LF; line 2 is "kelvo <e> <version>
// <sub-version> " without a line end, where <e> is 'a' (ASCII), 'b' (binary) or 'c' (compact).
// The binary and compact bodies start at byte 49: the 104-byte drawing head, the name, the info
// text, the fixed snap points, the element records each behind the byte 0xEF, and the byte 0xEE.
// The ASCII body is text records: "nd" name, "dd" dates, "sd" and "ad" stored values, the info
// text, "gd" unit factors, stored doubles and bounds, the snap points, the element records and
// "ee". Every line end of an ASCII file is CR LF on disk (also inside the info text and quoted
// association data); reading folds CR LF to LF, inside counted texts too.
#pragma once

#include "engine/core/drawing.h"

#include <string_view>

namespace platform {
class BinaryFile;
class TextFile;
} // namespace platform

namespace kelvo {

inline constexpr std::string_view KV_KLV_LINE1 = "parvolinder velstrandomarkeiten (c)";
inline constexpr int KV_KLV_BODY_OFFSET = 49;
inline constexpr int KV_KLV_HEAD_BYTES = 104;

// Reads the file into the drawing. The path is the directory joined with the file name, found
// through the path resolver; when there is no such file and the configuration names a drawings
// directory (KV_DRW_PTH), the file is looked for there, and that directory becomes the drawing's.
// Directory and file name are stored in the drawing first. Answers 1 when the body was read up to
// its end mark, else 0:
// - a file that cannot be opened, a wrong line 1 or line 2 leave the drawing's contents as they
//   were;
// - otherwise version and sub-version of line 2 are stored, and the body of the encoding is read:
//   its head and texts replace the drawing's, its valid elements are appended to the element
//   list (those before a broken record too); an unknown encoding letter reads no body;
// - in every case after line 2 the view window becomes the drawing bounds and the drawing is
//   marked unchanged (a damaged file must not be saved over by a "modified" reminder).
// Element readers get the version code version x 10 + sub-version (40, or 15 for the
// converter's files).
int drawing_read(kv_drawing* drawing, const char* directory, const char* file_name);

// The bodies; 1 when read up to the end mark, else 0 (what was read until then stays). Failures
// of the drawing's own records are reported with code 1 and where KV_DRAWING.
int drawing_read_bin(kv_drawing* drawing, platform::BinaryFile& file, int version);
int drawing_read_cmp(kv_drawing* drawing, platform::BinaryFile& file, int version);
int drawing_read_asc(kv_drawing* drawing, platform::TextFile& file, int version);

// Writes the drawing in the format (0 ASCII, 1 binary, 2 compact). Answers 0 written, 1 without
// drawing, 37 for another format (nothing touched in both cases), the status of
// drawing_set_name, or 3 when the file cannot be written. The modification date becomes today,
// directory and file name are stored, version 4, sub-version 0 and the format are set. The file
// is written through a platform::FileReplacement (a new file beside the target that takes its
// place only when it was written, closed and flushed completely; a link is followed, a
// read-only file is kept); otherwise the new file is removed, an existing file stays as it was,
// the answer is 3 with errno telling why, and the drawing is marked changed. A complete write
// marks it unchanged.
int drawing_write(kv_drawing* drawing, const char* directory, const char* file_name, int format);

// The bodies (behind the header lines); 1, or 0 at the first failure. A name above 255 bytes,
// a negative info length or an element name that does not agree with its length fail the body.
int drawing_write_bin(const kv_drawing* drawing, platform::BinaryFile& file);
int drawing_write_cmp(const kv_drawing* drawing, platform::BinaryFile& file);
int drawing_write_asc(const kv_drawing* drawing, platform::TextFile& file);

} // namespace kelvo
