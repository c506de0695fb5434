// Reading the display test's screenshots and colours, shared by its helper programs.
#pragma once

#include <QImage>
#include <QString>

#include <cstdio>

namespace display_test {

// The screenshot in 32-bit RGB; a null image, with a message, when it cannot be read.
inline QImage read_shot(const char* file) {
    const QImage shot(QString::fromLocal8Bit(file));
    if (shot.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", file);
        return {};
    }
    return shot.convertToFormat(QImage::Format_RGB32);
}

// A colour given as rrggbb; false, with a message, for anything else.
inline bool read_colour(const char* text, QRgb& colour) {
    bool ok = false;
    colour = QString::fromLatin1(text).toUInt(&ok, 16) & 0xffffffu;
    if (!ok)
        std::fprintf(stderr, "not a colour: %s\n", text);
    return ok;
}

} // namespace display_test
