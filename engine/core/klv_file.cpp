#include "engine/core/klv_file.h"

#include "engine/core/config_file.h"
#include "engine/core/element.h"
#include "engine/core/error_report.h"
#include "engine/core/klv_element.h"
#include "engine/core/klv_numbers.h"
#include "engine/core/klv_points.h"
#include "engine/core/record_word.h"
#include "engine/core/text_helpers.h"
#include "platform/base/binary_file.h"
#include "platform/base/file_replacement.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>

namespace kelvo {

namespace {

constexpr int MAX_NAME = 255;
constexpr int MAX_INFO = 32767;

enum class Encoding { bin, cmp, asc };

int read_failed(Encoding encoding) {
    static const char* const texts[] = {"drawing bin data", "drawing cmp data", "drawing asc data"};
    error_report(KV_ERR_READ, texts[static_cast<int>(encoding)], KV_DRAWING);
    return 0;
}

int write_failed(Encoding encoding) {
    static const char* const texts[] = {"drawing bin data", "drawing cmp data", "drawing asc data"};
    error_report(KV_ERR_WRITE, texts[static_cast<int>(encoding)], KV_DRAWING);
    return 0;
}

// Replaces a text of the drawing by the bytes (none for an empty text) and sets its length
// field; false without memory (the old text is then gone too, and its length is 0).
template <class Length>
bool set_text(char*& text, Length& length, const std::string& bytes) {
    delete[] text;
    text = nullptr;
    length = 0;
    if (bytes.empty())
        return true;
    text = new (std::nothrow) char[bytes.size() + 1];
    if (text == nullptr)
        return false;
    std::memcpy(text, bytes.data(), bytes.size());
    text[bytes.size()] = '\0';
    length = static_cast<Length>(bytes.size());
    return true;
}

bool set_name(kv_drawing* d, const std::string& bytes) {
    return set_text(d->name, d->head.name_length, bytes);
}

bool set_info(kv_drawing* d, const std::string& bytes) {
    return set_text(d->info, d->head.info_length, bytes);
}

// Replaces the snap points by n points (none for 0); false without memory.
bool set_snap(kv_drawing* d, const kv_point* points, int n) {
    delete[] d->snap.points;
    d->snap.points = nullptr;
    d->snap.count = 0;
    if (n == 0)
        return true;
    d->snap.points = new (std::nothrow) kv_point[static_cast<std::size_t>(n)];
    if (d->snap.points == nullptr)
        return false;
    std::memcpy(d->snap.points, points, sizeof(kv_point) * static_cast<std::size_t>(n));
    d->snap.count = static_cast<std::uint8_t>(n);
    return true;
}

// ---- Binary head ---------------------------------------------------------------------------

// The head as the binary encodings store it, with its reserved bytes zero. The directory and
// file-name lengths are those of the writing object's strings.
std::string encode_head(const kv_drawing* d) {
    const kv_drawing_head& h = d->head;
    std::string bytes;
    bytes.reserve(KV_KLV_HEAD_BYTES);
    platform::ByteWriter w(bytes);
    w.write_i16(h.version);
    w.write_i16(h.sub_version);
    w.write_i16(h.stored_a);
    w.write_i16(h.stored_c);
    w.write_i32(h.symbol_code);
    w.write_i32(h.stored_b);
    w.write_i32(h.bg_color);
    w.write_u8(d->directory != nullptr ? h.dir_length : 0);
    w.write_u8(d->file_name != nullptr ? h.file_length : 0);
    w.write_u8(h.name_length);
    w.write_u8(0);
    w.write_i16(h.info_length);
    w.write_u8(h.stored_byte);
    w.write_u8(0);
    w.write_u16(h.stored_word);
    w.write_u8(d->snap.count);
    w.write_u8(0);
    for (const kv_date& date : {h.created, h.modified}) {
        w.write_u8(date.day);
        w.write_u8(date.month);
        w.write_i16(date.year);
    }
    for (double v : {h.unit_x, h.unit_y, h.stored_d, h.stored_e, h.bounds.xmin, h.bounds.ymin,
                     h.bounds.xmax, h.bounds.ymax})
        w.write_f64(v);
    return bytes;
}

// The fields of a stored head; false when it is refused.
struct StoredHead {
    kv_drawing_head head;
    int snap_count = 0;
};

bool decode_head(const unsigned char* bytes, StoredHead& out) {
    platform::ByteReader r(std::span<const std::uint8_t>(bytes, KV_KLV_HEAD_BYTES));
    kv_drawing_head& h = out.head;
    std::uint8_t ignored = 0;
    std::uint8_t snap = 0;
    r.read_i16(h.version);
    r.read_i16(h.sub_version);
    r.read_i16(h.stored_a);
    r.read_i16(h.stored_c);
    r.read_i32(h.symbol_code);
    r.read_i32(h.stored_b);
    r.read_i32(h.bg_color);
    r.read_u8(ignored); // the writer's directory length: the drawing's follows its own string
    r.read_u8(ignored); // the writer's file-name length
    r.read_u8(h.name_length);
    r.read_u8(ignored);
    r.read_i16(h.info_length);
    r.read_u8(h.stored_byte);
    r.read_u8(ignored);
    r.read_u16(h.stored_word);
    r.read_u8(snap);
    r.read_u8(ignored);
    for (kv_date* date : {&h.created, &h.modified}) {
        r.read_u8(date->day);
        r.read_u8(date->month);
        r.read_i16(date->year);
    }
    for (double* v : {&h.unit_x, &h.unit_y, &h.stored_d, &h.stored_e, &h.bounds.xmin,
                      &h.bounds.ymin, &h.bounds.xmax, &h.bounds.ymax})
        r.read_f64(*v);
    out.snap_count = snap;
    return !r.failed() && h.info_length >= 0;
}

int read_binary_body(kv_drawing* d, platform::BinaryFile& file, int version, bool compact) {
    const Encoding enc = compact ? Encoding::cmp : Encoding::bin;
    if (d == nullptr)
        return 0;
    unsigned char bytes[KV_KLV_HEAD_BYTES];
    StoredHead stored;
    if (!file.read_bytes(bytes, sizeof bytes) || !decode_head(bytes, stored))
        return read_failed(enc);
    // Every head field is taken over but the string lengths, which follow the strings read.
    kv_drawing_head& h = d->head;
    const kv_drawing_head before = h;
    h = stored.head;
    h.dir_length = before.dir_length;
    h.file_length = before.file_length;
    h.name_length = before.name_length;
    h.info_length = before.info_length;
    const std::uint8_t name_length = stored.head.name_length;
    const std::int16_t info_length = stored.head.info_length;
    std::string text;
    if (!klv_read_bytes(file, name_length, text) || !set_name(d, text))
        return read_failed(enc);
    if (!klv_read_bytes(file, static_cast<std::size_t>(info_length), text) || !set_info(d, text))
        return read_failed(enc);
    kv_point points[KV_SNAP_POINTS_MAX];
    if (geo_points_read_bin(points, stored.snap_count, file) == 0 ||
        !set_snap(d, points, stored.snap_count))
        return read_failed(enc);
    return compact ? elem_list_read_cmp(file, version, KV_DRAWING_LIST_END, &d->elements)
                   : elem_list_read_bin(file, version, KV_DRAWING_LIST_END, &d->elements);
}

// Whether the texts and points agree with their lengths, so that no length is written that
// does not fit its field.
bool writable(const kv_drawing* d) {
    const kv_drawing_head& h = d->head;
    if (d->name != nullptr && ::strnlen(d->name, MAX_NAME + 1) > MAX_NAME)
        return false;
    return (h.name_length == 0 || d->name != nullptr) && h.info_length >= 0 &&
           (h.info_length == 0 || d->info != nullptr) &&
           (d->snap.count == 0 || d->snap.points != nullptr);
}

int write_binary_body(const kv_drawing* d, platform::BinaryFile& file, bool compact) {
    const Encoding enc = compact ? Encoding::cmp : Encoding::bin;
    if (d == nullptr)
        return 0;
    const kv_drawing_head& h = d->head;
    if (!writable(d))
        return write_failed(enc);
    const std::string head = encode_head(d);
    if (!file.write_bytes(head.data(), head.size()) ||
        (h.name_length > 0 && !file.write_bytes(d->name, h.name_length)) ||
        (h.info_length > 0 &&
         !file.write_bytes(d->info, static_cast<std::size_t>(h.info_length))) ||
        geo_points_write_bin(d->snap.points, d->snap.count, file) == 0)
        return write_failed(enc);
    return compact ? elem_list_write_cmp(d->elements, file, KV_DRAWING_LIST_END)
                   : elem_list_write_bin(d->elements, file, KV_DRAWING_LIST_END);
}

// ---- ASCII body ----------------------------------------------------------------------------

// A date "d.m.y" with any one character between the numbers.
bool read_date(platform::TextFile& file, kv_date& date) {
    std::int64_t day = 0;
    std::int64_t month = 0;
    std::int16_t year = 0;
    if (!klv_read_integer_in(file, 0, 255, day) || file.get() < 0 ||
        !klv_read_integer_in(file, 0, 255, month) || file.get() < 0 || !klv_read_i16(file, year))
        return false;
    date = {static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month), year};
    return true;
}

void put_date(std::string& out, const kv_date& date) {
    klv_append_integer(out, date.day);
    out += '.';
    klv_append_integer(out, date.month);
    out += '.';
    klv_append_integer(out, date.year);
}

// " n" for each number.
void put_integers(std::string& out, std::initializer_list<std::int64_t> values) {
    for (const std::int64_t v : values) {
        out += ' ';
        klv_append_integer(out, v);
    }
}

// A counted text: " length", then " text" when there is one.
void put_counted(std::string& out, int length, const char* text) {
    out += ' ';
    klv_append_integer(out, length);
    if (length > 0) {
        out += ' ';
        out.append(text, static_cast<std::size_t>(length));
    }
}

void put_doubles(std::string& out, const char* opening, double a, double b) {
    out += opening;
    klv_append_double(out, a);
    out += ' ';
    klv_append_double(out, b);
    out += '\n';
}

} // namespace

int drawing_read_bin(kv_drawing* drawing, platform::BinaryFile& file, int version) {
    return read_binary_body(drawing, file, version, false);
}

int drawing_read_cmp(kv_drawing* drawing, platform::BinaryFile& file, int version) {
    return read_binary_body(drawing, file, version, true);
}

int drawing_read_asc(kv_drawing* d, platform::TextFile& file, int version) {
    constexpr Encoding enc = Encoding::asc;
    if (d == nullptr)
        return 0;
    kv_drawing_head& h = d->head;
    std::string text;
    std::int64_t length = 0;
    if (!record_word_is(file, "nd") || !klv_read_integer_in(file, 0, MAX_NAME, length) ||
        !klv_read_counted_text(file, static_cast<std::size_t>(length), text) || !set_name(d, text))
        return read_failed(enc);
    if (!record_word_is(file, "dd") || !read_date(file, h.created) || !read_date(file, h.modified))
        return read_failed(enc);
    if (!record_word_is(file, "sd") || !klv_read_i16(file, h.stored_a) ||
        !klv_read_i32(file, h.stored_b) || !klv_read_i16(file, h.stored_c))
        return read_failed(enc);
    if (!record_word_is(file, "ad") || !klv_read_i32(file, h.bg_color) ||
        !klv_read_i32(file, h.symbol_code))
        return read_failed(enc);
    if (!klv_read_integer_in(file, 0, MAX_INFO, length) ||
        !klv_read_counted_text(file, static_cast<std::size_t>(length), text) || !set_info(d, text))
        return read_failed(enc);
    kv_drawing_head numbers = h;
    if (!record_word_is(file, "gd") || !klv_read_double(file, numbers.unit_x) ||
        !klv_read_double(file, numbers.unit_y) || !klv_read_double(file, numbers.stored_d) ||
        !klv_read_double(file, numbers.stored_e) || !klv_read_double(file, numbers.bounds.xmin) ||
        !klv_read_double(file, numbers.bounds.ymin) ||
        !klv_read_double(file, numbers.bounds.xmax) || !klv_read_double(file, numbers.bounds.ymax))
        return read_failed(enc);
    h = numbers;
    kv_point points[KV_SNAP_POINTS_MAX];
    if (!klv_read_integer_in(file, 0, KV_SNAP_POINTS_MAX, length) ||
        geo_points_read_asc(points, static_cast<int>(length), file) == 0 ||
        !set_snap(d, points, static_cast<int>(length)))
        return read_failed(enc);
    return elem_list_read_asc(file, version, &d->elements);
}

int drawing_write_bin(const kv_drawing* drawing, platform::BinaryFile& file) {
    return write_binary_body(drawing, file, false);
}

int drawing_write_cmp(const kv_drawing* drawing, platform::BinaryFile& file) {
    return write_binary_body(drawing, file, true);
}

int drawing_write_asc(const kv_drawing* d, platform::TextFile& file) {
    constexpr Encoding enc = Encoding::asc;
    if (d == nullptr)
        return 0;
    const kv_drawing_head& h = d->head;
    if (!writable(d))
        return write_failed(enc);
    std::string text = "\nnd";
    put_counted(text, h.name_length, d->name);
    text += "\ndd ";
    put_date(text, h.created);
    text += ' ';
    put_date(text, h.modified);
    text += "\nsd";
    put_integers(text, {h.stored_a, h.stored_b, h.stored_c});
    text += "\nad";
    put_integers(text, {h.bg_color, h.symbol_code});
    text += "\n  ";
    put_counted(text, h.info_length, d->info);
    text += '\n';
    put_doubles(text, "gd ", h.unit_x, h.unit_y);
    put_doubles(text, "   ", h.stored_d, h.stored_e);
    put_doubles(text, "   ", h.bounds.xmin, h.bounds.ymin);
    put_doubles(text, "   ", h.bounds.xmax, h.bounds.ymax);
    text += "   ";
    klv_append_integer(text, d->snap.count);
    text += '\n';
    if (!file.write(text) || geo_points_write_asc(d->snap.points, d->snap.count, file, 0) == 0)
        return write_failed(enc);
    return elem_list_write_asc(d->elements, file);
}

// ---- Whole files ---------------------------------------------------------------------------

namespace {

// Line 1, the letters of line 2 and the version numbers.
bool read_line1(platform::TextFile& file) {
    char maker[12] = {};
    char word[20] = {};
    char mark[4] = {};
    if (file.scanf("%11s %19s %3s", maker, word, mark) != 3)
        return false;
    return std::strncmp(maker, KV_KLV_LINE1.data(), 2) == 0 &&
           std::strncmp(word, KV_KLV_LINE1.data() + 12, 2) == 0 && mark[1] == 'c';
}

bool read_line2(platform::TextFile& file, char& letter, std::int16_t& version,
                std::int16_t& sub_version) {
    char word[6] = {};
    return file.scanf("%5s %c", word, &letter) == 2 && std::strcmp(word, "kelvo") == 0 &&
           klv_read_i16(file, version) && klv_read_i16(file, sub_version);
}

// Opens the file of the engine path for reading, or null; *path is where it was found.
std::unique_ptr<platform::TextFile> open_text(const std::string& engine_path,
                                              std::filesystem::path& path) {
    const auto found = platform::resolve_existing(engine_path);
    if (!found)
        return nullptr;
    path = *found;
    return platform::TextFile::open(path, platform::TextMode::read);
}

std::string header(int format) {
    std::string text(KV_KLV_LINE1);
    text += "\r\nkelvo ";
    text += static_cast<char>('a' + format);
    text += " 4 0 ";
    return text;
}

// Writes header and body to the path; true when all was written and closed.
bool write_file(kv_drawing* d, platform::FileReplacement& replacement, int format) {
    if (format == KV_FORMAT_ASCII) {
        auto file = platform::TextFile::write_to(replacement.writer());
        if (!file)
            return false;
        // The text stream writes CR LF for the line end itself.
        std::string text = header(format);
        text.erase(KV_KLV_LINE1.size(), 1);
        const bool body = file->write(text) && drawing_write_asc(d, *file) != 0;
        return file->close() && body;
    }
    auto file = platform::BinaryFile::write_to(replacement.writer());
    if (!file)
        return false;
    const std::string text = header(format);
    const bool body = file->write_bytes(text.data(), text.size()) &&
                      (format == KV_FORMAT_BINARY ? drawing_write_bin(d, *file)
                                                  : drawing_write_cmp(d, *file)) != 0;
    return file->close() && body;
}

} // namespace

int drawing_read(kv_drawing* drawing, const char* directory, const char* file_name) {
    if (drawing == nullptr)
        return 0;
    const std::string dir = directory != nullptr ? directory : "";
    const std::string name = file_name != nullptr ? file_name : "";
    std::string used_dir = dir;
    std::filesystem::path path;
    auto file = open_text(path_join(dir, name), path);
    if (!file) {
        const char* value = nullptr;
        int type = 0;
        int index = 0;
        log_id_get(KV_DRW_PTH, value, type, index);
        if (value != nullptr && *value != '\0') {
            const std::string alternative = value;
            file = open_text(path_join(alternative, name), path);
            if (file)
                used_dir = alternative;
        }
    }
    if (drawing_set_name(drawing, used_dir.c_str(), name.c_str()) != KV_DRAWING_OK || !file)
        return 0;

    char letter = 0;
    std::int16_t version = 0;
    std::int16_t sub_version = 0;
    if (!read_line1(*file) || !read_line2(*file, letter, version, sub_version))
        return 0;
    drawing->head.version = version;
    drawing->head.sub_version = sub_version;
    const int code = version * 10 + sub_version;
    int result = 0;
    if (letter == 'a') {
        drawing->store_format = KV_FORMAT_ASCII;
        result = drawing_read_asc(drawing, *file, code);
    } else if (letter == 'b' || letter == 'c') {
        // The body starts behind the 49 bytes of the header lines as the engine writes them.
        file.reset();
        auto binary = platform::BinaryFile::open(path, platform::BinaryMode::read);
        if (binary && binary->seek(KV_KLV_BODY_OFFSET)) {
            drawing->store_format = letter == 'b' ? KV_FORMAT_BINARY : KV_FORMAT_COMPACT;
            result = letter == 'b' ? drawing_read_bin(drawing, *binary, code)
                                   : drawing_read_cmp(drawing, *binary, code);
        }
    }
    drawing->view_window = drawing->head.bounds;
    drawing->unchanged = 1;
    return result;
}

int drawing_write(kv_drawing* drawing, const char* directory, const char* file_name, int format) {
    if (drawing == nullptr)
        return KV_DRAWING_MISSING;
    if (format < KV_FORMAT_ASCII || format > KV_FORMAT_COMPACT)
        return KV_DRAWING_BAD_FORMAT;
    kv_date today{};
    if (date_today(today) != 0)
        drawing->head.modified = today;
    const std::string dir = directory != nullptr ? directory : "";
    const std::string name = file_name != nullptr ? file_name : "";
    const int named = drawing_set_name(drawing, dir.c_str(), name.c_str());
    if (named != KV_DRAWING_OK)
        return named;

    // Written as a new file beside the target, which replaces it only when complete: a failure
    // leaves an existing file as it was.
    const std::filesystem::path target = platform::resolve_for_create(path_join(dir, name));
    drawing->head.version = 4;
    drawing->head.sub_version = 0;
    drawing->store_format = format;
    platform::FileReplacement replacement;
    int cause = 0;
    if (!replacement.begin(target)) {
        cause = replacement.error();
    } else {
        // A stream reports a failed write without its cause; errno still holds it.
        errno = 0;
        if (!write_file(drawing, replacement, format))
            cause = errno != 0 ? errno : EIO;
        else if (!replacement.commit())
            cause = replacement.error();
    }
    if (cause != 0) {
        replacement.discard();
        drawing->unchanged = 0;
        errno = cause;
        return KV_DRAWING_NOT_WRITABLE;
    }
    drawing->unchanged = 1;
    return KV_DRAWING_OK;
}

} // namespace kelvo
