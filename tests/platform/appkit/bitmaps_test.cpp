// The program's pictures: painted once per table, by id.
#include <QColor>

#include <gtest/gtest.h>

#include "platform/appkit/bitmaps.h"

using namespace platform::appkit;

namespace {

// Counts the runs of both painters together, so a load answered without painting leaves it
// unchanged.
int g_paints = 0;

QImage paint_red() {
    ++g_paints;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

QImage paint_blue() {
    ++g_paints;
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
}

// Id 116 is in both tables with different painters, so a picture kept past the table change would
// still come out red.
constexpr BitmapResource kFirst[] = {{116, paint_red}, {210, paint_blue}};
constexpr BitmapResource kSecond[] = {{116, paint_blue}};

} // namespace

TEST(Bitmaps, PaintedOnceByIdAndDroppedWithTheirTable) {
    g_paints = 0;
    set_bitmap_table(kFirst);
    EXPECT_EQ(load_bitmap(116).size(), QSize(4, 3));
    EXPECT_EQ(load_bitmap(116).pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(load_bitmap(210).size(), QSize(2, 2));
    // Three loads of two ids: 116 painted once for its two loads, 210 once.
    EXPECT_EQ(g_paints, 2);
    EXPECT_TRUE(load_bitmap(117).isNull());

    set_bitmap_table(kSecond);
    EXPECT_EQ(load_bitmap(116).pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(load_bitmap(210).isNull());
    // Only the blue 116 adds a paint; the missing 210 adds none, so 2 becomes 3.
    EXPECT_EQ(g_paints, 3);
    set_bitmap_table({});
}
