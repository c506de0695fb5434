// Copying pixels between device contexts and drawing device-independent bitmaps.
#include "platform/gdi/painter.h"

#include <cstring>

namespace platform::gdi {

namespace {

// QRect takes a width and a height, not the right and bottom edges. The casts need a rectangle
// already cut to the size of a device or an image.
QRect to_qrect(const IRect& r) {
    return QRect(static_cast<int>(r.l), static_cast<int>(r.t), static_cast<int>(r.r - r.l),
                 static_cast<int>(r.b - r.t));
}

// 67108864 pixels: 8192 by 8192 just passes, one more row is refused.
constexpr std::int64_t max_dib_pixels = std::int64_t{1} << 26;

} // namespace

// Adds the origins, cuts the rectangle to what the source has and the destination can show, and
// copies only that. A 32-bit source goes to a surface row by row; other sources and printers take
// the way over a converted copy.
bool bit_blt(Dc* dc, int x, int y, int width, int height, const Dc* src, int sx, int sy) {
    if (dc == nullptr || src == nullptr || width <= 0 || height <= 0)
        return false;
    const QImage* from = dc_image(src);
    // A memory or window context without an image has nothing to copy, which counts as success. A
    // paged printer cannot be read back, so it fails.
    if (from == nullptr)
        return src->kind == Dc::Kind::Memory || src->kind == Dc::Kind::Window;
    // Summed in 64 bits, as a coordinate plus an origin may not fit in an int.
    const std::int64_t dx = std::int64_t{x} + dc->origin.x;
    const std::int64_t dy = std::int64_t{y} + dc->origin.y;
    const std::int64_t fx = std::int64_t{sx} + src->origin.x;
    const std::int64_t fy = std::int64_t{sy} + src->origin.y;
    // The destination pixels whose source lies on the source image.
    const IRect wanted =
        IRect{dx, dy, dx + width, dy + height}
            .intersect({dx - fx, dy - fy, dx - fx + from->width(), dy - fy + from->height()})
            .intersect(dc->drawable());
    // This also catches a destination without a surface, whose drawable area is empty, so the
    // surface can be used below.
    if (wanted.empty())
        return true;
    const std::int64_t left = wanted.l - dx + fx;
    const std::int64_t top = wanted.t - dy + fy;
    if (!dc->printer() && from->format() == QImage::Format_RGB32) {
        // Row by row straight from the source: restoring many small areas from a buffer must not
        // make an image per area. Rows run away from an overlap when both are one image.
        QImage& to = *dc->surface;
        // bits() may detach shared pixels and move them, so it comes before constBits(); otherwise
        // one image could show two addresses and the overlap would go unnoticed.
        uchar* to_bits = to.bits();
        const uchar* from_bits = from->constBits();
        const qsizetype to_line = to.bytesPerLine();
        const qsizetype from_line = from->bytesPerLine();
        const auto bytes = static_cast<std::size_t>(wanted.r - wanted.l) * sizeof(QRgb);
        const std::int64_t rows = wanted.b - wanted.t;
        // Moving 10 rows from row 0 down to row 5 starts with the last one, so rows 5 to 9 are
        // read before they are overwritten. Overlap within a row is left to memmove.
        const bool upward = from_bits == to_bits && wanted.t > top;
        for (std::int64_t k = 0; k < rows; ++k) {
            const std::int64_t row = upward ? rows - 1 - k : k;
            std::memmove(to_bits + (wanted.t + row) * to_line + wanted.l * 4,
                         from_bits + (top + row) * from_line + left * 4, bytes);
        }
        dc->report_damage(wanted);
        return true;
    }
    // A copy first, so that source and destination may overlap.
    QImage part =
        from->copy(to_qrect({left, top, left + wanted.r - wanted.l, top + wanted.b - wanted.t}))
            .convertToFormat(QImage::Format_RGB32);
    if (dc->printer()) {
        PainterScope scope(*dc);
        scope.painter.drawImage(QPoint(static_cast<int>(wanted.l), static_cast<int>(wanted.t)),
                                part);
        return true;
    }
    QImage& to = *dc->surface;
    const auto bytes = static_cast<std::size_t>(wanted.r - wanted.l) * sizeof(QRgb);
    for (std::int64_t row = wanted.t; row < wanted.b; ++row)
        std::memcpy(to.scanLine(static_cast<int>(row)) + wanted.l * 4,
                    part.constScanLine(static_cast<int>(row - wanted.t)), bytes);
    dc->report_damage(wanted);
    return true;
}

// Draws a part of a 1-bit or 8-bit bitmap, scaled to dw by dh. The source rectangle must lie
// wholly inside the bitmap, and sy counts from its bottom row.
bool stretch_dib(Dc* dc, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                 const DibInfo& info, std::span<const std::uint8_t> bits) {
    if (dc == nullptr || info.width <= 0 || info.height <= 0 ||
        (info.bit_count != 1 && info.bit_count != 8) ||
        std::int64_t{info.width} * info.height > max_dib_pixels || dw <= 0 || dh <= 0 || sw <= 0 ||
        sh <= 0 || sx < 0 || sy < 0 || std::int64_t{sx} + sw > info.width ||
        std::int64_t{sy} + sh > info.height)
        return false;
    // Rows are padded to whole 32-bit units: 10 pixels of 1 bit take 4 bytes, 5 pixels of 8 bits
    // take 8.
    const std::int64_t stride = (std::int64_t{info.width} * info.bit_count + 31) / 32 * 4;
    if (static_cast<std::int64_t>(bits.size()) < stride * info.height)
        return false;
    QImage image(info.width, info.height,
                 info.bit_count == 8 ? QImage::Format_Indexed8 : QImage::Format_Mono);
    if (image.isNull())
        return false;
    const int colours = 1 << info.bit_count;
    // Entries the caller did not give stay opaque black, so each index a pixel can hold has a
    // colour; surplus entries are ignored.
    QList<QRgb> table(colours, 0xff000000u);
    const std::size_t given = std::min<std::size_t>(info.color_table.size() / 4, colours);
    for (std::size_t i = 0; i < given; ++i) {
        const std::uint8_t* q = info.color_table.data() + 4 * i;
        // An entry is stored as blue, green, red and an unused byte.
        table[static_cast<qsizetype>(i)] = qRgb(q[2], q[1], q[0]);
    }
    image.setColorTable(table);
    // Bottom-up rows, each padded to 4 bytes; a monochrome row has its leftmost pixel in the
    // high bit, as QImage::Format_Mono.
    const auto row_bytes =
        static_cast<std::size_t>((std::int64_t{info.width} * info.bit_count + 7) / 8);
    for (int r = 0; r < info.height; ++r)
        std::memcpy(image.scanLine(info.height - 1 - r), bits.data() + r * stride, row_bytes);

    // The sums are made in double, so a far-off position cannot overflow.
    const double ox = static_cast<double>(dx) + dc->origin.x;
    const double oy = static_cast<double>(dy) + dc->origin.y;
    const IRect drawable = dc->drawable();
    if (drawable.empty() || ox >= static_cast<double>(drawable.r) ||
        oy >= static_cast<double>(drawable.b) || ox + dw <= static_cast<double>(drawable.l) ||
        oy + dh <= static_cast<double>(drawable.t))
        return true;
    // Only the part of the destination on the drawable area, and the source part it shows:
    // Qt is not asked to scale to sizes far beyond the device.
    const QRectF whole(ox, oy, dw, dh);
    const QRectF target =
        whole.intersected(QRectF(static_cast<double>(drawable.l), static_cast<double>(drawable.t),
                                 static_cast<double>(drawable.r - drawable.l),
                                 static_cast<double>(drawable.b - drawable.t)));
    // Source pixels per destination pixel. Drawing 50 pixels to a width of 100 gives 0.5, so
    // cutting 20 pixels off the left of the target moves the source by 10.
    const double kx = static_cast<double>(sw) / dw;
    const double ky = static_cast<double>(sh) / dh;
    // The image is now top-down, so the source top is turned round: with height 100, sy 10 and sh
    // 30 it is row 60.
    const QRectF source(sx + (target.left() - whole.left()) * kx,
                        info.height - sy - sh + (target.top() - whole.top()) * ky,
                        target.width() * kx, target.height() * ky);
    if (dc->printer()) {
        PainterScope scope(*dc);
        scope.painter.drawImage(target, image, source);
        return true;
    }
    QPainter p(dc->surface);
    // Without smoothing a scaled pixel keeps a colour of the table instead of a blend.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setClipRect(to_qrect(drawable));
    p.drawImage(target, image, source);
    // Painting ends before the damage is reported, as the callback may use the surface itself.
    p.end();
    dc->report_damage(drawable.intersect({static_cast<std::int64_t>(std::floor(target.left())),
                                          static_cast<std::int64_t>(std::floor(target.top())),
                                          static_cast<std::int64_t>(std::ceil(target.right())),
                                          static_cast<std::int64_t>(std::ceil(target.bottom()))}));
    return true;
}

} // namespace platform::gdi
