// Damage reports of window contexts: one per drawing call, or one for a held run of calls.
#include "canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace gdi_test;

// A window context on an image that records every damage call.
struct DamageWindow {
    QImage image{40, 30, QImage::Format_RGB32};
    std::vector<gdi::Rect> calls;
    gdi::Dc* dc = nullptr;
    DamageWindow() {
        ensure_gui();
        image.fill(0xffffffffu);
        dc = gdi::dc_create_window(&image, [this](const gdi::Rect& r) { calls.push_back(r); });
    }
    // Window contexts belong to their window and are not deleted; this one lets go of the image.
    ~DamageWindow() { gdi::dc_set_surface(dc, nullptr); }
    DamageWindow(const DamageWindow&) = delete;
    DamageWindow& operator=(const DamageWindow&) = delete;
};

// Segments in every direction, one partly off the image, one a single point, one wholly off.
void draw(gdi::Dc* dc) {
    gdi::move_to(dc, 5, 5);
    gdi::line_to(dc, 12, 9);
    gdi::line_to(dc, 3, 20);
    gdi::line_to(dc, 55, 25);
    gdi::move_to(dc, 7, 7);
    gdi::line_to(dc, 7, 7);
    gdi::move_to(dc, 80, 80);
    gdi::line_to(dc, 90, 95);
    gdi::set_pixel(dc, 30, 2, gdi::rgb(0, 0, 255));
}

gdi::Rect union_of(const std::vector<gdi::Rect>& rects) {
    gdi::Rect u = rects.front();
    for (const gdi::Rect& r : rects)
        u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
             std::max(u.bottom, r.bottom)};
    return u;
}

TEST(Damage, HeldCallsReportTheirUnionOnceAtTheLastRelease) {
    DamageWindow plain;
    draw(plain.dc);
    ASSERT_GE(plain.calls.size(), 4u);
    EXPECT_EQ(plain.calls[0], (gdi::Rect{5, 5, 13, 10}));

    DamageWindow held;
    gdi::dc_hold_damage(held.dc);
    gdi::dc_hold_damage(held.dc);
    draw(held.dc);
    gdi::dc_release_damage(held.dc);
    EXPECT_TRUE(held.calls.empty()); // still held once
    gdi::dc_release_damage(held.dc);
    ASSERT_EQ(held.calls.size(), 1u);
    EXPECT_EQ(held.calls[0], union_of(plain.calls));
    EXPECT_TRUE(held.image == plain.image);

    // Reports go out one by one again; a hold over nothing reports nothing; releases without
    // a hold and a null context are ignored.
    gdi::set_pixel(held.dc, 1, 1, 0);
    EXPECT_EQ(held.calls.size(), 2u);
    gdi::dc_hold_damage(held.dc);
    gdi::move_to(held.dc, 90, 90);
    gdi::line_to(held.dc, 95, 95);
    gdi::dc_release_damage(held.dc);
    gdi::dc_release_damage(held.dc);
    gdi::dc_hold_damage(nullptr);
    gdi::dc_release_damage(nullptr);
    EXPECT_EQ(held.calls.size(), 2u);
}

} // namespace
