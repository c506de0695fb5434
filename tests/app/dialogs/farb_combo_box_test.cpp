// The colour list: its items from the palette file of the start directory, positions with and
// without "Ohne", and what the open list and the closed box show, probed on grabbed pixels.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/farb_combo_box.h"
#include "app/dialogs/palette_file.h"
#include "platform/appkit/application.h"
#include "qt_app.h"
#include "temp_dir.h"

using velmar::CFarbComboBox;
using velmar::PaletteRgb;
namespace appkit = platform::appkit;

namespace {

inline ::testing::Environment* const qt_environment =
    ::testing::AddGlobalTestEnvironment(new velmar_test::QtAppEnvironment("velmar_dialogs_tests"));

class FarbComboBox : public ::testing::Test {
protected:
    void SetUp() override {
        appkit::set_start_directory(start.path());
        velmar::ProgramPaletteTable() = velmar::BuiltinPaletteTable();
    }
    void TearDown() override { appkit::set_start_directory({}); }
    void write_palette(const std::string& bytes) {
        std::filesystem::create_directories(start / "INIT");
        std::ofstream(start / "INIT" / "colors.txt", std::ios::binary) << bytes;
    }
    static std::uint32_t colour_at(const CFarbComboBox& box, int position) {
        return static_cast<std::uint32_t>(
            box.itemData(position, CFarbComboBox::kColourRole).toInt());
    }

    velmar_test::TempDir start;
};

TEST_F(FarbComboBox, PositionIsEntryWithoutOhneAndEntryPlusOneWithIt) {
    write_palette("5 a 255 0 0\n3 b 0 255 0\n9 c 0 0 255\n");
    CFarbComboBox box;
    box.FillColors(false);
    ASSERT_EQ(box.count(), 3);
    EXPECT_FALSE(box.HasNone());
    EXPECT_EQ(box.currentIndex(), -1) << "no item chosen after filling";
    EXPECT_EQ(colour_at(box, 0), PaletteRgb(255, 0, 0));
    EXPECT_EQ(colour_at(box, 2), PaletteRgb(0, 0, 255));

    box.FillColors(true);
    ASSERT_EQ(box.count(), 4);
    EXPECT_TRUE(box.HasNone());
    EXPECT_EQ(box.itemText(0), "Ohne");
    EXPECT_EQ(colour_at(box, 1), PaletteRgb(255, 0, 0));
    EXPECT_EQ(colour_at(box, 3), PaletteRgb(0, 0, 255));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST_F(FarbComboBox, WithoutFileTheSixteenColoursOfTheTable) {
    CFarbComboBox box;
    box.FillColors(false);
    ASSERT_EQ(box.count(), 16) << "built-in colours before any file was read";
    EXPECT_EQ(colour_at(box, 15), PaletteRgb(168, 168, 168));

    // The colours read last stay in the table: a palette that can no longer be read shows the
    // first 16 of them.
    write_palette("0 a 1 2 3\n");
    box.FillColors(false);
    ASSERT_EQ(box.count(), 1);
    std::filesystem::remove(start / "INIT" / "colors.txt");
    box.FillColors(true);
    ASSERT_EQ(box.count(), 17);
    EXPECT_EQ(colour_at(box, 1), PaletteRgb(1, 2, 3));
    EXPECT_EQ(colour_at(box, 2), PaletteRgb(0, 0, 0));
}

TEST_F(FarbComboBox, AtMost128Colours) {
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += std::to_string(i) + " xxx 1 2 3\r\n";
    write_palette(text);
    CFarbComboBox box;
    box.FillColors(false);
    EXPECT_EQ(box.count(), 128);
    box.FillColors(true);
    EXPECT_EQ(box.count(), 129);
}

// Pixels of the open list: a swatch in its colour inside a black frame, "Ohne" as dark text on
// the list's background, and a blue frame around the current item.
TEST_F(FarbComboBox, GrabbedListShowsSwatchesOhneAndTheSelection) {
    write_palette("0 a 255 255 255\n1 b 0 0 0\n2 c 255 0 0\n3 d 0 255 0\n");
    CFarbComboBox box;
    box.resize(160, 24);
    box.FillColors(true);
    box.setCurrentIndex(3); // entry 2, red
    box.show();
    box.showPopup();
    QAbstractItemView* view = box.view();
    QApplication::processEvents();
    const QImage image = view->viewport()->grab().toImage();
    const auto rect_of = [&](int row) { return view->visualRect(box.model()->index(row, 0)); };

    const QRect red = rect_of(3);
    ASSERT_TRUE(red.isValid());
    EXPECT_EQ(image.pixelColor(red.center()), QColor(255, 0, 0)) << "swatch";
    EXPECT_EQ(image.pixelColor(red.topLeft()), QColor(0, 0, 255)) << "selected: blue frame";
    EXPECT_EQ(image.pixelColor(red.bottomRight()), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(red.bottomRight() - QPoint(1, 1)), QColor(255, 0, 0));

    const QRect green = rect_of(4);
    EXPECT_EQ(image.pixelColor(green.center()), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(green.topLeft()), QColor(0, 0, 0)) << "black frame";

    // "Ohne": some dark text pixels, no swatch filling the item.
    const QRect none = rect_of(0);
    int dark = 0;
    for (int y = none.top() + 1; y < none.bottom(); ++y)
        for (int x = none.left() + 1; x < none.right(); ++x)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 5);
    EXPECT_LT(dark, none.width() * none.height() / 3);
    box.hidePopup();
}

// The closed box draws its chosen item as the list does, and nothing without a choice.
TEST_F(FarbComboBox, GrabbedClosedBoxShowsTheChosenSwatch) {
    write_palette("0 a 255 255 255\n1 b 0 0 0\n2 c 255 0 0\n");
    CFarbComboBox box;
    box.resize(160, 24);
    box.FillColors(false);
    box.show();
    QApplication::processEvents();
    const auto red_pixels = [&] {
        const QImage image = box.grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0) ? 1 : 0;
        return red;
    };
    EXPECT_EQ(red_pixels(), 0) << "none chosen";
    box.setCurrentIndex(2);
    EXPECT_GT(red_pixels(), 200) << "the chosen swatch";
}

} // namespace
