// The pictures of the program's resources, found by their ids.
//
// The program's pictures are painted by functions of its resource tables, not read from files:
// each is painted on first use and kept until the table changes.
#pragma once

#include <QImage>

#include <span>

namespace platform::appkit {

struct BitmapResource {
    int id;
    QImage (*paint)();
};

// The table must live as long as the program (a constant table of app/res). A new table drops
// the pictures painted from the previous one.
void set_bitmap_table(std::span<const BitmapResource> table);

// The picture of an id; a null image for an id the table does not hold.
QImage load_bitmap(int id);

} // namespace platform::appkit
