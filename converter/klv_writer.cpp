#include "converter/klv_writer.h"

#include "converter/messages.h"
#include "converter/report.h"
#include "platform/base/c_format.h"
#include "platform/base/path_resolver.h"
#include "platform/base/text_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace mtl {

namespace {

constexpr std::size_t kFlushSize = std::size_t{1} << 20;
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
    if (o.pending.empty())
        return;
    if (!o.failed && (o.file == nullptr || !o.file->write(o.pending))) {
        o.failed = true;
        msgReportPlain(1020);
    }
    o.pending.clear();
}

void emit(std::string_view text) {
    KlvOutput& o = out();
    o.pending += text;
    if (o.pending.size() >= kFlushSize)
        flush(o);
}

std::string& buffer() {
    return out().pending;
}

void afterFormat() {
    if (out().pending.size() >= kFlushSize)
        flush(out());
}

// The numbers of the element records, formatted as "%1.16e", "%f" and "%ld" would format them
// (to_chars gives the same digits in the C locale) without going through the format engine,
// since drawings hold millions of them.
void appendReal(std::string& b, double v) {
    char text[48];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 16);
    b.append(text, r.ptr);
}

void appendFixed(std::string& b, double v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    if (r.ec == std::errc())
        b.append(text, r.ptr);
    else
        platform::format_append(b, "%f", v);
}

void appendInt(std::string& b, long v) {
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, v);
    b.append(text, r.ptr);
}

void pair(std::string_view tag, double x, double y) {
    std::string& b = buffer();
    b += tag;
    b += ' ';
    appendReal(b, x);
    b += ' ';
    appendReal(b, y);
    b += '\n';
    afterFormat();
}

void points(const klvElement& e, std::size_t from, std::size_t count) {
    for (std::size_t i = from; i < from + count && i < e.points.size(); ++i)
        pair("  ", e.points[i][0], e.points[i][1]);
}

// A tag and a point count: "gp %ld\n".
void countLine(std::string& b, std::string_view tag, std::size_t count) {
    b += tag;
    appendInt(b, static_cast<long>(count));
    b += '\n';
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

bool exists(const std::string& name) {
    const auto path = platform::resolve_existing(name);
    if (!path)
        return false;
    std::FILE* f = std::fopen(path->c_str(), "rb");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// Only a plain file is kept as the backup: a device or pipe given as the output is written to
// as it is, never moved away.
bool isPlainFile(const std::string& name) {
    const auto path = platform::resolve_existing(name);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

} // namespace

bool klvOpenOutput(const std::string& name) {
    KlvOutput& o = out();
    o = KlvOutput{};
    if (exists(name) && isPlainFile(name)) {
        msgReport(601, withExtension(name, ".klv"));
        const auto from = platform::resolve_existing(name);
        const auto to = platform::resolve_for_create(withExtension(name, ".bak"));
        std::error_code ec;
        if (from)
            std::filesystem::rename(*from, to, ec);
        if (!from || ec) {
            msgReport(1010, name);
            return false;
        }
    }
    o.file = platform::TextFile::open(platform::resolve_for_create(name),
                                      platform::TextFile::TextMode::write);
    if (o.file == nullptr) {
        msgReport(1010, name);
        return false;
    }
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
    std::string& b = buffer();
    platform::format_append(b, "%s\n%s %s %d %d\n", "parvolinder velstrandomarkeiten (c)", "kelvo",
                            h.encoding.c_str(), h.version, h.sub_version);
    const std::string_view name =
        std::string_view(h.name).substr(0, std::min(h.name.size(), kDrawingNameMax));
    klvWriteNameRecord(name, "nd");
    platform::format_append(b, "dd  %d.%d.%d %d.%d.%d\n", h.created[0], h.created[1], h.created[2],
                            h.modified[0], h.modified[1], h.modified[2]);
    platform::format_append(b, "sd %d %d %d\n", h.sd[0], h.sd[1], h.sd[2]);
    platform::format_append(b, "ad %d 0\n", h.ad);
    klvWriteNameRecord(kInfoText, "  ");
    pair("gd", h.gd[0], h.gd[1]);
    pair("  ", h.gd[2], h.gd[3]);
    pair("  ", h.gd[4], h.gd[5]);
    pair("  ", h.gd[6], h.gd[7]);
    platform::format_append(b, "   %ld\n", h.point_count);
    afterFormat();
}

void klvWriteNameRecord(std::string_view text, std::string_view tag) {
    std::string& b = buffer();
    b += tag;
    b += ' ';
    appendInt(b, static_cast<long>(text.size()));
    if (!text.empty()) {
        b += ' ';
        b += text;
    }
    b += '\n';
    afterFormat();
}

void klvWriteAttrList(const std::vector<int>& values) {
    std::string& b = buffer();
    b += "ap";
    for (int v : values) {
        b += ' ';
        appendInt(b, v);
    }
    b += '\n';
}

void klvWriteCoordPair(const std::array<double, 2>& point, std::string_view tag) {
    pair(tag, point[0], point[1]);
}

std::string klvElementName(std::string_view handle) {
    std::size_t i = 0;
    while (i < handle.size() && (handle[i] == ' ' || handle[i] == '\t'))
        ++i;
    return std::string(handle.substr(i, kKlvNameMax));
}

void klvWriteElementHead(const klvElement& e) {
    std::string& b = buffer();
    b += "ep";
    for (long v : {static_cast<long>(e.type), e.visibility, e.number, e.mask, e.layer, e.group}) {
        b += ' ';
        appendInt(b, v);
    }
    b += '\n';
    klvWriteNameRecord(klvElementName(e.name), "  ");
    b += "   0\n";
}

namespace {

// The attributes, a count line under the tag and every point of the element.
void writePointList(const klvElement& e, std::string_view tag) {
    klvWriteAttrList(e.attr);
    countLine(buffer(), tag, e.points.size());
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
    std::string& b = buffer();
    b += "   ";
    appendReal(b, e.radius);
    b += ' ';
    appendReal(b, e.start_angle);
    b += "\n   ";
    appendReal(b, e.end_angle);
    b += '\n';
}

void klvWriteCircle(const klvElement& e) {
    klvWriteAttrList(e.attr);
    klvWriteCoordPair(pointAt(e, 0), "gp");
    std::string& b = buffer();
    b += "   ";
    appendReal(b, e.radius);
    b += '\n';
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
    std::string& b = buffer();
    auto attr = [&e](std::size_t i) { return i < e.attr.size() ? e.attr[i] : 0; };
    b += "ap";
    for (std::size_t i = 0; i < 5; ++i) {
        b += ' ';
        appendInt(b, attr(i));
    }
    b += "\n   ";
    appendFixed(b, e.scale);
    b += ' ';
    appendFixed(b, e.oblique);
    b += ' ';
    appendFixed(b, e.width);
    b += "\n   ";
    appendInt(b, e.size_code);
    b += " 0 0\n";
    klvWriteCoordPair(pointAt(e, 0), "gp");
    b += "   ";
    appendFixed(b, e.rotation);
    b += ' ';
    appendFixed(b, e.height);
    b += "\n   ";
    appendInt(b, e.alignment);
    b += '\n';
    // The engine reads the text back as a quoted token: quotes, backslashes and control bytes
    // other than the line end go as octal escapes.
    b += "   ";
    appendInt(b, static_cast<long>(e.text.size()));
    b += " \"";
    for (char ch : e.text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\' || (c < 32 && c != '\n'))
            platform::format_append(b, "\\%03o", c);
        else
            b += ch;
    }
    b += "\"\n";
    afterFormat();
}

void klvWritePictureRef(const klvElement&) {
    buffer() += "ap 0\n   0\ngp 0\n";
    afterFormat();
}

void klvWritePictureFileRef(const klvElement& e) {
    std::string& b = buffer();
    b += "ap 0\n   0\n";
    platform::format_append(b, "gp %1.16e %1.16e\n   %1.16e %1.16e\n   %1.16e %1.16e\n", e.coef[0],
                            e.coef[1], e.coef[2], e.coef[3], e.coef[4], e.coef[5]);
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
    afterFormat();
}

void klvWriteEnd() {
    emit("ee\n");
}

void klvPushOutput(const std::string& name) {
    g_mtl.klv_pushed = std::move(g_mtl.klv);
    g_mtl.klv = KlvOutput{};
    g_mtl.klv_is_pushed = true;
    klvOpenOutput(name);
}

void klvPopOutput() {
    if (!g_mtl.klv_is_pushed)
        return;
    klvCloseOutput(true);
    g_mtl.klv = std::move(g_mtl.klv_pushed);
    g_mtl.klv_pushed = KlvOutput{};
    g_mtl.klv_is_pushed = false;
}

std::string klvMakePictureFileName(std::string_view block_name) {
    std::string prefix = g_mtl.settings.picture_dir + "/p_";
    for (char c : block_name.substr(0, 5))
        prefix += (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32) ? '_' : c;
    for (unsigned digit = 0;; ++digit) {
        std::string name = prefix + std::to_string(digit) + ".klv";
        if (g_mtl.picture_names.count(name) == 0 && !exists(name)) {
            g_mtl.picture_names.insert(name);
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
