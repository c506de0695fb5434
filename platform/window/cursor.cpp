// Standard cursors and cursors made from 32 x 32 masks.
#include "platform/window/window.h"

#include <QBitmap>
#include <QImage>

namespace platform::wnd {

namespace {

Cursor* make_standard(Qt::CursorShape shape) {
    auto* c = new Cursor;
    c->shape = QCursor(shape);
    c->standard = true;
    return c;
}

} // namespace

const Cursor* cursor_standard(StandardCursor which) {
    // Made on first use (a QCursor wants the Qt application) and kept for the program's life.
    switch (which) {
    case StandardCursor::Arrow: {
        static const Cursor* const c = make_standard(Qt::ArrowCursor);
        return c;
    }
    case StandardCursor::IBeam: {
        static const Cursor* const c = make_standard(Qt::IBeamCursor);
        return c;
    }
    case StandardCursor::Cross: {
        static const Cursor* const c = make_standard(Qt::CrossCursor);
        return c;
    }
    case StandardCursor::Wait: {
        static const Cursor* const c = make_standard(Qt::WaitCursor);
        return c;
    }
    }
    return nullptr;
}

Cursor* cursor_create(int hot_x, int hot_y, std::span<const std::uint8_t, 128> and_mask,
                      std::span<const std::uint8_t, 128> xor_mask) {
    // Qt: mask bit 1 and bitmap bit 1 black, mask 1 bitmap 0 white, mask 0 transparent.
    QImage bitmap(32, 32, QImage::Format_Mono);
    QImage mask(32, 32, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mask.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < 32; ++y)
        for (int b = 0; b < 4; ++b) {
            const auto i = static_cast<std::size_t>(4 * y + b);
            const std::uint8_t a = and_mask[i];
            const std::uint8_t x = xor_mask[i];
            bitmap.scanLine(y)[b] = static_cast<uchar>(~(a ^ x));
            mask.scanLine(y)[b] = static_cast<uchar>(~a | x);
        }
    auto* c = new Cursor;
    c->shape = QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask),
                       std::clamp(hot_x, 0, 31), std::clamp(hot_y, 0, 31));
    return c;
}

void cursor_destroy(Cursor* cursor) {
    if (cursor != nullptr && !cursor->standard)
        delete cursor;
}

} // namespace platform::wnd
