#include "converter/klv_writer.h"

#include "converter/messages.h"
#include "converter/real_text.h"
#include "converter/report.h"
#include "platform/base/binary_file.h"
#include "platform/base/c_format.h"
#include "platform/base/file_replacement.h"
#include "platform/base/path_resolver.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace mtl {

namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// Every piece written through room() is at most this long.
constexpr std::size_t kPieceMax = 256;
constexpr std::size_t kDrawingNameMax = 255;

// The info text of the drawing: four lines, 111 bytes.
constexpr std::string_view kInfoText = "Created by Montrel Release 1.0\n"
                                       "DXF-Interface for KELVO\n"
                                       "Conversion DXF-Format ====> KELVO-ASCII\n"
                                       "Montrel 1.0 (c).";
static_assert(kInfoText.size() == 111);

KlvOutput& out() {
    return g_mtl.klv;
}

void flush(KlvOutput& o) {
    if (o.used == 0)
        return;
    if (!o.failed && (o.file == nullptr || !o.file->write_bytes(o.buffer.get(), o.used))) {
        o.failed = true;
        msgReportPlain(1020);
    }
    o.used = 0;
}

// The drawing file is a text file of the original's text mode: every line ends in CR LF. The
// records are put together in the output buffer in that form, so nothing is translated later.
//
// The write position with room for a piece of up to kPieceMax bytes; finish() takes the end.
char* room() {
    KlvOutput& o = out();
    if (o.buffer == nullptr)
        o.buffer = std::make_unique_for_overwrite<char[]>(kBufferSize);
    if (kBufferSize - o.used < kPieceMax)
        flush(o);
    return o.buffer.get() + o.used;
}

void finish(char* end) {
    KlvOutput& o = out();
    o.used = static_cast<std::size_t>(end - o.buffer.get());
}

char* put(char* p, std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    return p + text.size();
}

char* lineEnd(char* p) {
    p[0] = '\r';
    p[1] = '\n';
    return p + 2;
}

// The numbers of the element records, formatted as "%1.16e", "%f" and "%ld" would format them
// (in the C locale) without going through the format engine, since drawings hold millions.
char* putReal(char* p, double v) {
    return realToText(p, v);
}

char* putInt(char* p, long v) {
    return std::to_chars(p, p + 24, v).ptr;
}

// Text of any length; every LF in it goes out as CR LF.
void putLines(std::string_view text) {
    while (!text.empty()) {
        char* p = room();
        const std::size_t n = std::min(text.size(), kPieceMax / 2);
        for (char c : text.substr(0, n)) {
            if (c == '\n')
                *p++ = '\r';
            *p++ = c;
        }
        finish(p);
        text.remove_prefix(n);
    }
}

void putFixed(double v) {
    char* p = room();
    const auto r = std::to_chars(p, p + 64, v, std::chars_format::fixed, 6);
    if (r.ec == std::errc())
        finish(r.ptr);
    else
        putLines(platform::format("%f", v));
}

// A tag, x and y: "gp %1.16e %1.16e\n".
void pair(std::string_view tag, double x, double y) {
    char* p = put(room(), tag);
    *p++ = ' ';
    p = putReal(p, x);
    *p++ = ' ';
    p = putReal(p, y);
    finish(lineEnd(p));
}

void points(const klvElement& e, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count && i < e.points.size(); ++i)
        pair("  ", e.points[i][0], e.points[i][1]);
}

// A tag and a point count: "gp %ld\n".
void countLine(std::string_view tag, std::size_t count) {
    char* p = put(room(), tag);
    p = putInt(p, static_cast<long>(count));
    finish(lineEnd(p));
}

std::array<double, 2> pointAt(const klvElement& e, std::size_t i) {
    return i < e.points.size() ? e.points[i] : std::array<double, 2>{0.0, 0.0};
}

// The name with the extension of its file name replaced (or appended).
std::string withExtension(std::string_view name, std::string_view ext) {
    const std::size_t sep = name.find_last_of("/\\");
    const std::size_t dot = name.rfind('.');
    std::string r(name);
    if (dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep))
        r.resize(dot);
    r += ext;
    return r;
}

// A file of that name exists (any kind of file: it is looked at, never opened).
bool exists(const std::string& name, platform::FolderListing* listing = nullptr) {
    return platform::resolve_existing(name, listing).has_value();
}

// The listing of the picture folder for this conversion.
platform::FolderListing* pictureListing() {
    if (g_mtl.picture_listing == nullptr)
        g_mtl.picture_listing = std::make_unique<platform::FolderListing>();
    return g_mtl.picture_listing.get();
}

// Puts the new file in place of the output; the output it replaces becomes the backup (for an
// output that is a link, the file the link leads to). Nothing is lost when a step fails: the old
// output stays, and the new file is removed.
void commit(KlvOutput& o, const std::string& name) {
    platform::FileReplacement& r = *o.replacement;
    std::error_code ec;
    bool backed_up = false;
    if (!o.backup.empty() && std::filesystem::exists(r.target(), ec)) {
        std::filesystem::rename(r.target(), o.backup, ec);
        backed_up = !ec;
    }
    if (ec || !r.commit()) {
        if (backed_up)
            std::filesystem::rename(o.backup, r.target(), ec);
        r.discard();
        msgReport(1010, name);
        return;
    }
    if (o.listing != nullptr) {
        o.listing->note_created(o.final);
        if (!o.backup.empty())
            o.listing->note_created(o.backup);
    }
}

} // namespace

bool klvOpenOutput(const std::string& name, platform::FolderListing* listing) {
    KlvOutput& o = out();
    o = KlvOutput{};
    const auto existing = platform::resolve_existing(name, listing);
    std::error_code ec;
    const std::filesystem::file_status status =
        existing ? std::filesystem::status(*existing, ec) : std::filesystem::file_status{};
    if (existing && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A device or pipe given as the output is written to as it is, never moved away.
        o.file = platform::BinaryFile::open(*existing, platform::BinaryFile::BinaryMode::write);
        if (o.file == nullptr) {
            msgReport(1010, name);
            return false;
        }
        return true;
    }
    o.final = existing ? *existing : platform::resolve_for_create(name, listing);
    if (existing) {
        msgReport(601, withExtension(name, ".klv"));
        // An output named like its own backup keeps no backup of itself.
        std::filesystem::path backup =
            platform::resolve_for_create(withExtension(name, ".bak"), listing);
        if (backup != o.final) {
            const auto backup_status = std::filesystem::symlink_status(backup, ec);
            if (std::filesystem::exists(backup_status) &&
                !std::filesystem::is_regular_file(backup_status)) {
                // The old output could not be moved there: it is kept, and nothing is written.
                msgReport(1010, name);
                return false;
            }
            o.backup = std::move(backup);
        }
    }
    o.replacement = std::make_unique<platform::FileReplacement>();
    if (o.replacement->begin(o.final))
        o.file = platform::BinaryFile::write_to(o.replacement->writer());
    if (o.file == nullptr) {
        o = KlvOutput{};
        msgReport(1010, name);
        return false;
    }
    o.name = name;
    o.listing = listing;
    return true;
}

void klvCloseOutput(bool write_end) {
    KlvOutput& o = out();
    if (o.file == nullptr)
        return;
    if (write_end)
        klvWriteEnd();
    flush(o);
    const bool closed = o.file->close();
    o.file.reset();
    if (!closed && !o.failed) {
        o.failed = true;
        msgReportPlain(1020);
    }
    if (o.replacement != nullptr)
        commit(o, o.name);
    o.replacement.reset();
}

void klvDiscardOutput() {
    KlvOutput& o = out();
    if (o.file == nullptr)
        return;
    o.file->close();
    o.file.reset();
    o.used = 0;
    o.replacement.reset();
}

void klvInitHeader(KlvHeaderRecord& header, const std::string& name) {
    header = KlvHeaderRecord{};
    header.name = name;
    int d = 0, m = 0, y = 0;
    protToday(d, m, y);
    header.created[0] = header.modified[0] = d;
    header.created[1] = header.modified[1] = m;
    header.created[2] = header.modified[2] = y;
}

void klvWriteHeader(const KlvHeaderRecord& h) {
    out().header_written = true;
    putLines(platform::format("%s\n%s %s %d %d\n", "parvolinder velstrandomarkeiten (c)", "kelvo",
                              h.encoding.c_str(), h.version, h.sub_version));
    const std::string_view name =
        std::string_view(h.name).substr(0, std::min(h.name.size(), kDrawingNameMax));
    klvWriteNameRecord(name, "nd");
    putLines(platform::format("dd  %d.%d.%d %d.%d.%d\n", h.created[0], h.created[1], h.created[2],
                              h.modified[0], h.modified[1], h.modified[2]));
    putLines(platform::format("sd %d %d %d\n", h.sd[0], h.sd[1], h.sd[2]));
    putLines(platform::format("ad %d 0\n", h.ad));
    klvWriteNameRecord(kInfoText, "  ");
    pair("gd", h.gd[0], h.gd[1]);
    pair("  ", h.gd[2], h.gd[3]);
    pair("  ", h.gd[4], h.gd[5]);
    pair("  ", h.gd[6], h.gd[7]);
    putLines(platform::format("   %ld\n", h.point_count));
}

void klvWriteNameRecord(std::string_view text, std::string_view tag) {
    char* p = put(room(), tag.substr(0, 8));
    *p++ = ' ';
    p = putInt(p, static_cast<long>(text.size()));
    if (!text.empty())
        *p++ = ' ';
    finish(p);
    putLines(text);
    finish(lineEnd(room()));
}

void klvWriteAttrList(const std::vector<int>& values) {
    char* p = put(room(), "ap");
    for (int v : values) {
        finish(p);
        p = room();
        *p++ = ' ';
        p = putInt(p, v);
    }
    finish(lineEnd(p));
}

void klvWriteCoordPair(const std::array<double, 2>& point, std::string_view tag) {
    pair(tag.substr(0, 8), point[0], point[1]);
}

std::string_view klvElementName(std::string_view handle) {
    std::size_t i = 0;
    while (i < handle.size() && (handle[i] == ' ' || handle[i] == '\t'))
        ++i;
    return handle.substr(i, kKlvNameMax);
}

void klvWriteElementHead(const klvElement& e) {
    char* p = put(room(), "ep");
    for (long v : {static_cast<long>(e.type), e.visibility, e.number, e.mask, e.layer, e.group}) {
        *p++ = ' ';
        p = putInt(p, v);
    }
    finish(lineEnd(p));
    klvWriteNameRecord(klvElementName(e.name), "  ");
    finish(put(room(), "   0\r\n"));
}

namespace {

// The attributes, a count line under the tag and every point of the element.
void writePointList(const klvElement& e, std::string_view tag) {
    klvWriteAttrList(e.attr);
    countLine(tag, e.points.size());
    points(e, 0, e.points.size());
}

} // namespace

void klvWritePoint(const klvElement& e) {
    writePointList(e, "gp ");
}

void klvWriteLine(const klvElement& e) {
    klvWriteAttrList(e.attr);
    klvWriteCoordPair(pointAt(e, 0), "gp");
    klvWriteCoordPair(pointAt(e, 1), "  ");
}

void klvWritePolyline(const klvElement& e) {
    writePointList(e, "gp 0 ");
}

void klvWriteArc(const klvElement& e) {
    klvWriteAttrList(e.attr);
    klvWriteCoordPair(pointAt(e, 0), "gp");
    klvWriteCoordPair(pointAt(e, 1), "  ");
    klvWriteCoordPair(pointAt(e, 2), "  ");
    char* p = put(room(), "   ");
    p = putReal(p, e.radius);
    *p++ = ' ';
    p = putReal(p, e.start_angle);
    p = put(lineEnd(p), "   ");
    p = putReal(p, e.end_angle);
    finish(lineEnd(p));
}

void klvWriteCircle(const klvElement& e) {
    klvWriteAttrList(e.attr);
    klvWriteCoordPair(pointAt(e, 0), "gp");
    char* p = put(room(), "   ");
    p = putReal(p, e.radius);
    finish(lineEnd(p));
}

void klvWriteRectangle(const klvElement& e) {
    klvWriteAttrList(e.attr);
    klvWriteCoordPair(pointAt(e, 0), "gp");
    for (std::size_t i = 1; i < 4; ++i)
        klvWriteCoordPair(pointAt(e, i), "  ");
}

void klvWritePolygon(const klvElement& e) {
    writePointList(e, "gp ");
}

void klvWriteText(const klvElement& e) {
    auto attr = [&e](std::size_t i) { return i < e.attr.size() ? e.attr[i] : 0; };
    char* p = put(room(), "ap");
    for (std::size_t i = 0; i < 5; ++i) {
        *p++ = ' ';
        p = putInt(p, attr(i));
    }
    finish(put(lineEnd(p), "   "));
    putFixed(e.scale);
    putLines(" ");
    putFixed(e.oblique);
    putLines(" ");
    putFixed(e.width);
    p = put(lineEnd(room()), "   ");
    p = putInt(p, e.size_code);
    finish(lineEnd(put(p, " 0 0")));
    klvWriteCoordPair(pointAt(e, 0), "gp");
    finish(put(room(), "   "));
    putFixed(e.rotation);
    putLines(" ");
    putFixed(e.height);
    p = put(lineEnd(room()), "   ");
    p = putInt(p, e.alignment);
    p = put(lineEnd(p), "   ");
    // The engine reads the text back as a quoted token: quotes, backslashes and control bytes
    // other than the line end go as octal escapes.
    p = putInt(p, static_cast<long>(e.text.size()));
    finish(put(p, " \""));
    std::string_view text = e.text;
    while (!text.empty()) {
        p = room();
        const std::size_t n = std::min(text.size(), kPieceMax / 4);
        for (char ch : text.substr(0, n)) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '\n') {
                p = lineEnd(p);
            } else if (c == '"' || c == '\\' || c < 32) {
                *p++ = '\\';
                *p++ = static_cast<char>('0' + (c >> 6));
                *p++ = static_cast<char>('0' + ((c >> 3) & 7));
                *p++ = static_cast<char>('0' + (c & 7));
            } else {
                *p++ = ch;
            }
        }
        finish(p);
        text.remove_prefix(n);
    }
    finish(lineEnd(put(room(), "\"")));
}

void klvWritePictureRef(const klvElement&) {
    finish(put(room(), "ap 0\r\n   0\r\ngp 0\r\n"));
}

void klvWritePictureFileRef(const klvElement& e) {
    finish(put(room(), "ap 0\r\n   0\r\n"));
    putLines(platform::format("gp %1.16e %1.16e\n   %1.16e %1.16e\n   %1.16e %1.16e\n", e.coef[0],
                              e.coef[1], e.coef[2], e.coef[3], e.coef[4], e.coef[5]));
    klvWriteNameRecord(e.picture_dir + "/", "  ");
    klvWriteNameRecord(e.picture_name, "  ");
}

void klvWriteElement(const klvElement& e) {
    klvWriteElementHead(e);
    switch (e.type) {
    case KLV_PUNKT:
        klvWritePoint(e);
        break;
    case KLV_LINE:
        klvWriteLine(e);
        break;
    case KLV_POLYLINE:
        klvWritePolyline(e);
        break;
    case KLV_ARC:
        klvWriteArc(e);
        break;
    case KLV_CIRCLE:
        klvWriteCircle(e);
        break;
    case KLV_RECTANGLE:
        klvWriteRectangle(e);
        break;
    case KLV_POLYGON:
        klvWritePolygon(e);
        break;
    case KLV_TEXT:
        klvWriteText(e);
        break;
    case KLV_PICTURE:
        klvWritePictureFileRef(e);
        break;
    case KLV_SYMBOL:
        klvWritePictureRef(e);
        break;
    default:
        break;
    }
}

void klvWriteEnd() {
    finish(put(room(), "ee\r\n"));
}

void klvPushOutput(const std::string& name) {
    g_mtl.klv_pushed = std::move(g_mtl.klv);
    g_mtl.klv = KlvOutput{};
    g_mtl.klv_is_pushed = true;
    klvOpenOutput(name, pictureListing());
}

void klvPopOutput() {
    if (!g_mtl.klv_is_pushed)
        return;
    klvCloseOutput(true);
    g_mtl.klv = std::move(g_mtl.klv_pushed);
    g_mtl.klv_pushed = KlvOutput{};
    g_mtl.klv_is_pushed = false;
}

namespace {

// The main output of the conversion (a picture file being written stands in its place).
const KlvOutput& mainOutput() {
    return g_mtl.klv_is_pushed ? g_mtl.klv_pushed : g_mtl.klv;
}

// The picture file of that name would be the main output: the drawing would replace its own
// picture and refer to itself.
bool namesMainOutput(const std::string& name) {
    const KlvOutput& o = mainOutput();
    if (o.final.empty())
        return false;
    const auto normal = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::absolute(p, ec).lexically_normal();
    };
    return normal(platform::resolve_for_create(name, pictureListing())) == normal(o.final);
}

} // namespace

std::string klvMakePictureFileName(std::string_view block_name) {
    std::string prefix = g_mtl.settings.picture_dir + "/p_";
    for (char c : block_name.substr(0, 5))
        prefix += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    // The numbers below the next one of the prefix were given or taken already, so the search
    // goes on from there; the folder is read once for the whole conversion.
    unsigned& next = g_mtl.picture_next[prefix];
    for (unsigned digit = next;; ++digit) {
        std::string name = prefix + std::to_string(digit) + ".klv";
        if (g_mtl.picture_names.count(name) == 0 && !exists(name, pictureListing())) {
            g_mtl.picture_names.insert(name);
            next = digit + 1;
            // Refused before the picture is written: the conversion stops as for an output that
            // cannot be opened.
            if (namesMainOutput(name))
                msgReport(1010, mainOutput().name);
            return name;
        }
    }
}

std::string klvPictureBaseName(std::string_view name) {
    std::size_t cut = name.rfind('/');
    if (cut == std::string_view::npos)
        cut = name.rfind(':');
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

} // namespace mtl
