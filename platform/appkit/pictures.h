// The pictures of the program's resources (bitmaps), found by their ids.
//
// A picture is painted once by its table's function into an image of its size and kept until the
// picture table changes.
#pragma once

#include <QImage>

#include <span>

class QPainter;

namespace platform::appkit {

struct PictureResource {
    int id;
    int width;
    int height;
    // Paints the whole picture; the image starts transparent.
    void (*paint)(QPainter& painter);
};

// The table must live as long as the program (a constant table of app/res).
void set_picture_table(std::span<const PictureResource> table);

// The picture of an id; a null image for an id the table does not hold.
QImage load_picture(int id);

} // namespace platform::appkit
