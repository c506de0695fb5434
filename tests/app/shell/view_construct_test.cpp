// The creation commands with point loops of their own: arcs and circle segments by three points
// with their markers, raster images and picture elements, parallels, regular polygons, the sound
// rows, which of them are enabled, and a view closed while one of them waits.
#include "point_script.h"

#include "app/model/feedback_overlay.h"
#include "app/model/value_prompt.h"

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shell_test {
namespace {

namespace res = velmar::res;

// A BMP of 8 bits per pixel, every pixel the second of two palette colours (red).
std::string red_bmp(int width, int height) {
    // Rows in a BMP are padded to a multiple of four bytes: a width of 30 takes 32, and 4 stays 4.
    const int row = (width + 3) / 4 * 4;
    // The pixels start after the file header (14), the info header (40) and two palette entries of
    // four bytes each, so at byte 62.
    const int offset = 14 + 40 + 8;
    std::string b = "BM";
    // Appends the low bytes of v, least significant first, as BMP fields are stored whatever the
    // host's byte order: le(62, 4) gives 3e 00 00 00.
    const auto le = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b += static_cast<char>((v >> (8 * i)) & 0xffu);
    };
    // The size of the whole file, padding included: 30 x 20 pixels give 62 + 32 * 20 = 702.
    le(static_cast<std::uint32_t>(offset + row * height), 4);
    le(0, 4);
    le(offset, 4);
    le(40, 4);
    le(static_cast<std::uint32_t>(width), 4);
    le(static_cast<std::uint32_t>(height), 4);
    // One plane, then 8 bits per pixel; these two fields are 16 bits wide, unlike their
    // neighbours, and a wrong width would shift the rest of the header.
    le(1, 2);
    le(8, 2);
    for (const std::uint32_t v : {0u, 0u, 2835u, 2835u, 2u, 0u})
        le(v, 4);
    le(0x00ffffffu, 4); // white
    le(0x00ff0000u, 4); // red (blue, green, red, 0)
    // Every pixel has palette index 1. As all rows are alike, the bottom-up row order of BMP files
    // makes no difference here.
    for (int y = 0; y < height; ++y) {
        b.append(static_cast<std::size_t>(width), '\1');
        b.append(static_cast<std::size_t>(row - width), '\0');
    }
    return b;
}

// A GIF87a of 13 x 5 pixels in two colours.
std::string small_gif() {
    static const unsigned char bytes[] = {
        0x47, 0x49, 0x46, 0x38, 0x37, 0x61, 0x0d, 0x00, 0x05, 0x00, 0xf0, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x25, 0x5b, 0x0d, 0x2c, 0x00, 0x00, 0x00, 0x00,
        0x0d, 0x00, 0x05, 0x00, 0x00, 0x02, 0x0f, 0x44, 0x8c, 0xa7, 0x16, 0x7d,
        0x00, 0xd9, 0x62, 0x34, 0xbd, 0xab, 0xb0, 0x8b, 0xb0, 0x15, 0x00, 0x3b};
    // The length is passed explicitly because the table holds zero bytes; built from a plain char
    // pointer, the string would end at the first of them.
    return {reinterpret_cast<const char*>(bytes), sizeof bytes};
}

// Binary mode keeps bytes that look like line ends unchanged, and streaming a std::string writes
// its full length, zero bytes included. The directory must already exist, since ofstream creates
// none.
void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The lower-left and upper-right corners of an element's points.
std::pair<kelvo_point, kelvo_point> bounds(const velmar::CElementInfo& e) {
    // The corners start inverted, so that the first point replaces both. An element without points
    // returns them as they are, with lo above hi.
    kelvo_point lo{1e300, 1e300};
    kelvo_point hi{-1e300, -1e300};
    // Bounded by the vector's size as well as by point_count, so a count larger than the stored
    // points never reads past the end.
    for (int i = 0; i < e.point_count && i < static_cast<int>(e.points.size()); ++i) {
        lo = {std::min(lo.x, e.points[i].x), std::min(lo.y, e.points[i].y)};
        hi = {std::max(hi.x, e.points[i].x), std::max(hi.y, e.points[i].y)};
    }
    return {lo, hi};
}

// Starts each test with a view holding a small plan, and replaces the application's value prompt
// with one that answers from a list. A test fills values before it runs a command and afterwards
// reads in asked which questions came, in their order.
class ViewConstructTest : public PointScriptTest {
protected:
    void SetUp() override {
        PointScriptTest::SetUp();
        start_view();
        add_plan(3, 400.0, 300.0);
        settle();
        // Counted after the plan is in place, so that tests can tell a command that created
        // nothing. A test that replaces the plan must set it again or compare with its own number.
        base_count = element_count();
        previous_prompt = velmar::SetValuePrompt([this](const QString& prompt, double& value) {
            asked.push_back(prompt.toStdString());
            // A question beyond the prepared answers counts as cancelled, so a command that asks
            // too often ends instead of waiting for a user.
            if (values.empty())
                return false;
            // Copied, not bound by reference: the next line erases the entry, and a reference into
            // the vector would then no longer name this answer.
            const auto [ok, v] = values.front();
            values.erase(values.begin());
            // On a cancel the caller's value stays untouched, so the number in an entry such as
            // {false, 4.0} never reaches the command.
            if (ok)
                value = v;
            return ok;
        });
    }
    void TearDown() override {
        // The installed prompt captures this fixture, so it has to be taken out before the fixture
        // is destroyed.
        velmar::SetValuePrompt(std::move(previous_prompt));
        PointScriptTest::TearDown();
    }
    // The drawing holds one raster image, its corners those of the box.
    void expect_one_image(kelvo_point lo, kelvo_point hi) {
        const auto made = elements(ws());
        // The caller must have cleared the drawing, as one element is expected in all. A failure
        // here leaves only this helper; the calling test goes on.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].info.kind, KELVO_PIXIMAGE);
        // Comparing the extremes makes the check independent of the order in which the image
        // stores its corner points.
        const auto [got_lo, got_hi] = bounds(made[0].info);
        EXPECT_NEAR(got_lo.x, lo.x, 1e-9);
        EXPECT_NEAR(got_lo.y, lo.y, 1e-9);
        EXPECT_NEAR(got_hi.x, hi.x, 1e-9);
        EXPECT_NEAR(got_hi.y, hi.y, 1e-9);
    }

    int base_count = 0;
    std::vector<std::pair<bool, double>> values; // the value prompt's answers: OK and value
    std::vector<std::string> asked;

private:
    velmar::ValuePrompt previous_prompt;
};

// Each case is scripted as three clicks and a cancel. The fourth prompt must be the first one
// again, which shows that the command starts over after an element, and the cancel given there
// ends it without a second element.
TEST_F(ViewConstructTest, ThreePointCommandsAskTheirPointsAndCreateTheirElement) {
    struct Case {
        int id;
        std::array<int, 3> prompts;
        int kind;
    };
    const Case cases[] = {
        {res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE,
         {res::IDS_ARC_START_PROMPT, res::IDS_ARC_MIDDLE_PROMPT, res::IDS_ARC_END_PROMPT},
         KELVO_ARC},
        {res::ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT,
         {res::IDS_CENTRE_POINT_PROMPT, res::IDS_ARC_START_PROMPT, res::IDS_ARC_END_PROMPT},
         KELVO_ARC},
        {res::ID_KREISSEGMENT_3_PUNKTE,
         {res::IDS_ARC_START_PROMPT, res::IDS_ARC_MIDDLE_PROMPT, res::IDS_ARC_END_PROMPT},
         KELVO_ARC_PIE},
        {res::ID_KREISSEGMENT_MITTELPUNKT,
         {res::IDS_CENTRE_POINT_PROMPT, res::IDS_ARC_START_PROMPT, res::IDS_ARC_END_PROMPT},
         KELVO_ARC_PIE},
    };
    // The three clicked pixels all lie 50 from (300, 300) and not on one line, so a circle through
    // them exists for the three-point forms.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        clear_drawing();
        prompts.clear();
        states.clear();
        // Three-point forms through start, middle, end; centre forms around (300, 300).
        run(c.id, {click({250, 300}), click({300, 250}), click({350, 300}), cancel()});
        EXPECT_EQ(prompts, (std::vector<std::string>{text(c.prompts[0]), text(c.prompts[1]),
                                                     text(c.prompts[2]), text(c.prompts[0])}));
        // State 2 is what the view has while a command waits for a point; once the command has
        // returned it must be back at 0.
        EXPECT_EQ(states, (std::vector<int>{2, 2, 2}));
        EXPECT_EQ(view->interaction_state, 0);
        const auto made = elements(ws());
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].info.kind, c.kind);
        // No marker is left, on the window or held for the next redraw.
        EXPECT_FALSE(velmar::FeedbackOverlay::Of(view)->IsShown(velmar::kSlotWorldMarkers));
        const QImage shown = redrawn();
        EXPECT_EQ(surface(), shown);
    }
}

// Cancelling the second point takes its first marker away, cancelling the third both; each asks
// for the first point again; cancelling the first point ends the command.
TEST_F(ViewConstructTest, ThreePointCancelsStartAgainWithoutMarkers) {
    // The picture before any marker; every later comparison in this test is made against it.
    const QImage plain = surface();
    const QPoint a(200, 200), b(260, 180);
    std::vector<std::pair<bool, bool>> marked; // at a, at b
    // Run as a script step while the command waits, it notes whether the window differs from the
    // plain picture around each of the two points.
    const auto look = [&] {
        marked.emplace_back(differs(surface(), plain, a), differs(surface(), plain, b));
    };
    run(res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE,
        {click(a), check(look), cancel(), check(look), click(a), click(b), check(look), cancel(),
         check(look), cancel()});
    EXPECT_EQ(prompts, (std::vector<std::string>{
                           text(res::IDS_ARC_START_PROMPT), text(res::IDS_ARC_MIDDLE_PROMPT),
                           text(res::IDS_ARC_START_PROMPT), text(res::IDS_ARC_MIDDLE_PROMPT),
                           text(res::IDS_ARC_END_PROMPT), text(res::IDS_ARC_START_PROMPT)}));
    using P = std::pair<bool, bool>;
    // In script order: one click marks a alone, its cancel clears it, two clicks mark both points,
    // and the cancel of the third point clears both at once.
    EXPECT_EQ(marked,
              (std::vector<P>{{true, false}, {false, false}, {true, true}, {false, false}}));
    EXPECT_EQ(view->interaction_state, 0);
    EXPECT_EQ(element_count(), base_count);
    EXPECT_EQ(surface(), plain);
}

// Held markers come back after a repaint request and after a resize (at their new places), and
// go when the command ends.
TEST_F(ViewConstructTest, MarkersSurviveARepaintRequestAndAResize) {
    const QImage plain = surface();
    // The world positions are taken before the resize, because the same pixels may stand for other
    // world points afterwards.
    const kelvo_point wa = world(200, 200);
    const kelvo_point wb = world(300, 150);
    bool after_repaint = false;
    QImage resized_with_markers;
    kelvo_device_point ra{}, rb{};
    run(res::ID_ERZEUGEN_KREISBOGEN_MITTELPUNKT, {click({200, 200}), click({300, 150}), check([&] {
                                                      view->record()->invalidate();
                                                      QApplication::processEvents();
                                                      QApplication::processEvents();
                                                      after_repaint =
                                                          differs(surface(), plain, {200, 200}) &&
                                                          differs(surface(), plain, {300, 150});
                                                      // Resized inside the running command, while both
                                                      // markers are held and the third point is awaited.
                                                      // The picture must be captured here too, since the
                                                      // two cancels that follow remove the markers.
                                                      view->Pane()->resize(700, 500);
                                                      QApplication::processEvents();
                                                      QApplication::processEvents();
                                                      resized_with_markers = surface();
                                                      // Converted back only now, with the mapping of the
                                                      // resized view; positions computed earlier would
                                                      // point to the old places.
                                                      ra = device(wa.x, wa.y);
                                                      rb = device(wb.x, wb.y);
                                                  }),
                                                  cancel(), cancel()});
    EXPECT_TRUE(after_repaint);
    // Taken after the command ended, at the new size, so it serves as the markerless counterpart
    // of the picture captured in the script.
    const QImage resized_plain = surface();
    // Fatal on a mismatch, because the comparisons below look at the same pixel in both pictures.
    ASSERT_EQ(resized_plain.size(), resized_with_markers.size());
    EXPECT_TRUE(differs(resized_with_markers, resized_plain, {ra.x, ra.y}));
    EXPECT_TRUE(differs(resized_with_markers, resized_plain, {rb.x, rb.y}));
    EXPECT_EQ(resized_plain, redrawn());
    EXPECT_EQ(element_count(), base_count);
}

TEST_F(ViewConstructTest, ImagesAtTheirOwnSizeAndFittedIntoTwoCorners) {
    write_file(start / "Bilder" / "rot.bmp", red_bmp(30, 20));
    write_file(start / "Bilder" / "klein.gif", small_gif());
    struct Case {
        const char* file;
        int width, height;
    };
    for (const Case& c : {Case{"Bilder/rot.bmp", 30, 20}, Case{"Bilder/klein.gif", 13, 5}}) {
        SCOPED_TRACE(c.file);
        clear_drawing();
        prompts.clear();
        dialogs.answers = {start.q(c.file)};
        const QPoint at(100, 120);
        const kelvo_point first = world(at.x(), at.y());
        // At its own size an image spans width - 1 pixel steps between its corners: 30 x 20 placed
        // at (100, 120) ends at (129, 139).
        const kelvo_point second = world(at.x() + c.width - 1, at.y() + c.height - 1);
        run(res::ID_ERZEUGEN_BITMAP_ORIGINAL, {click(at), cancel()});
        ASSERT_FALSE(dialogs.requests.empty());
        const auto& request = dialogs.requests.back();
        EXPECT_TRUE(request.open);
        EXPECT_EQ(request.default_suffix, QStringLiteral("BMP"));
        EXPECT_EQ(request.filters, (QStringList{QStringLiteral("Bitmap Files (*.BMP)"),
                                                QStringLiteral("GIF Files (*.GIF)")}));
        EXPECT_EQ(prompts.front(), text(res::IDS_UPPER_LEFT_PROMPT));
        // The click gives the upper-left corner, and device y grows downwards while world y grows
        // upwards. The lower-left corner therefore combines the first x with the second y.
        expect_one_image({first.x, second.y}, {second.x, first.y});
    }
    // The BMP shows red on the window.
    const kelvo_device_point inside = device(world(110, 125).x, world(110, 125).y);
    // The loop above ended with the GIF, so the BMP is placed once more. It covers (100, 120) to
    // (129, 139), and the probed pixel near (110, 125) lies inside it.
    clear_drawing();
    dialogs.answers = {start.q("Bilder/rot.bmp")};
    run(res::ID_ERZEUGEN_BITMAP_ORIGINAL, {click({100, 120}), cancel()});
    EXPECT_EQ(pixel(inside.x, inside.y), 0xff0000u);

    // Fitted: the second corner cancelled starts again at the first, without its marker.
    clear_drawing();
    // Taken from the emptied drawing, so that a marker left at the cancelled corner (80, 80) would
    // show up as a difference; the fitted image itself lies well away from there.
    const QImage plain = redrawn();
    prompts.clear();
    dialogs.answers = {start.q("Bilder/rot.bmp")};
    // Pixel row 300 is below row 200, so the first click is the lower-left corner and the second
    // the upper-right one, as the prompts ask.
    const kelvo_point c1 = world(150, 300);
    const kelvo_point c2 = world(350, 200);
    run(res::ID_ERZEUGEN_BITMAP_EINGEPASST,
        {click({80, 80}), cancel(), click({150, 300}), click({350, 200}), cancel()});
    EXPECT_EQ(prompts, (std::vector<std::string>{
                           text(res::IDS_LOWER_LEFT_PROMPT), text(res::IDS_UPPER_RIGHT_PROMPT),
                           text(res::IDS_LOWER_LEFT_PROMPT), text(res::IDS_UPPER_RIGHT_PROMPT),
                           text(res::IDS_LOWER_LEFT_PROMPT)}));
    expect_one_image(c1, c2);
    EXPECT_FALSE(differs(surface(), plain, {80, 80}));
    EXPECT_EQ(view->interaction_state, 0);
}

TEST_F(ViewConstructTest, FileDialogCancelledOrAPathTheCodePageCannotHoldCreatesNothing) {
    write_file(start / "Bilder" / "rot.bmp", red_bmp(4, 4));
    const std::filesystem::path odd = start / "Bilder" / "\xce\xa9.bmp"; // "Ω.bmp"
    write_file(odd, red_bmp(4, 4));
    const QString odd_path = QString::fromStdString(odd.string());
    struct Case {
        int id;
        std::optional<QString> answer;
        std::string message; // empty: none
    };
    const std::string image_message = text(res::IDS_WS_IMAGE_NOT_READ);
    // An absent answer stands for a cancelled dialog and must stay silent. A path that cannot be
    // used must be reported, by the image commands with one shared text and by the picture command
    // with a text that ends in the path.
    const Case cases[] = {
        {res::ID_ERZEUGEN_BITMAP_ORIGINAL, std::nullopt, ""},
        {res::ID_ERZEUGEN_BITMAP_EINGEPASST, std::nullopt, ""},
        {res::ID_SPLINE_ERZEUGEN, std::nullopt, ""},
        {res::ID_ERZEUGEN_BITMAP_ORIGINAL, odd_path, image_message},
        {res::ID_ERZEUGEN_BITMAP_EINGEPASST, odd_path, image_message},
        {res::ID_SPLINE_ERZEUGEN, odd_path,
         "(140) Symbol nicht vorhanden !\n" + odd_path.toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        messages.texts.clear();
        states.clear();
        dialogs.answers = {c.answer};
        // A click that would make an element if a loop ran.
        run(c.id, {click({200, 200}), cancel()});
        // A command waiting for points would record state 2 here, as the first test shows; the
        // single 0 means that no loop began.
        EXPECT_EQ(states, std::vector<int>{0});
        EXPECT_EQ(element_count(), base_count);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.texts.empty());
        } else {
            EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
        }
    }
}

TEST_F(ViewConstructTest, PictureElementsFromADrawingFileOnePerPoint) {
    // The plan has to be saved before the drawing is cleared, because it becomes the content of
    // the file that is inserted below.
    save_plan("teil.vlm");
    clear_drawing();
    dialogs.answers = {start.q("Bilder/teil.vlm")};
    const kelvo_point a = world(100, 100);
    const kelvo_point b = world(400, 300);
    run(res::ID_SPLINE_ERZEUGEN, {click({100, 100}), click({400, 300}), cancel()});
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests.back().default_suffix, QStringLiteral("VLM"));
    EXPECT_EQ(prompts.front(), text(res::IDS_REFERENCE_POINT_PROMPT));
    const auto made = elements(ws());
    ASSERT_EQ(made.size(), 2u);
    // A set, because the order in which the drawing returns the elements does not matter. The
    // coordinates are compared exactly, so each picture must sit at precisely the world point of
    // its click.
    std::set<std::pair<double, double>> at;
    for (const auto& m : made) {
        EXPECT_EQ(m.info.kind, KELVO_PICTURE);
        ASSERT_FALSE(m.info.points.empty());
        at.insert({m.info.points[0].x, m.info.points[0].y});
    }
    EXPECT_EQ(at, (std::set<std::pair<double, double>>{{a.x, a.y}, {b.x, b.y}}));
    EXPECT_EQ(view->interaction_state, 0);
}

TEST_F(ViewConstructTest, ParallelDistanceZeroIsRefusedAndANegativeOneTaken) {
    clear_drawing();
    add_lines(1, 400.0); // from (0, 0) to (400, 0)
    // The plan is gone and one line is left, so the count from SetUp no longer applies.
    base_count = 1;
    // The middle of the line, converted to a pixel, so that the click picks that line and not an
    // end of it.
    const kelvo_device_point on_line = device(200.0, 0.0);
    const QPoint click_at(on_line.x, on_line.y);
    // Both zeros compare equal to 0.0, but -0.0 carries a sign; a check that looked at the sign
    // bit would treat the two differently.
    for (const double zero : {0.0, -0.0}) {
        messages.texts.clear();
        values = {{true, zero}};
        run(res::ID_ERZEUGEN_PARALLELE, {click(click_at), cancel()});
        EXPECT_EQ(messages.texts, std::vector<std::string>{text(res::IDS_VALUE_ZERO)});
        EXPECT_EQ(element_count(), base_count);
    }
    // Cancelled: nothing, no message.
    messages.texts.clear();
    values = {{false, 0.0}};
    run(res::ID_ERZEUGEN_PARALLELE, {click(click_at), cancel()});
    EXPECT_TRUE(messages.texts.empty());
    EXPECT_EQ(element_count(), base_count);

    // Only the last run is to be judged, so the questions and prompts of the refused and cancelled
    // runs are dropped first.
    asked.clear();
    prompts.clear();
    values = {{true, -2.5}};
    run(res::ID_ERZEUGEN_PARALLELE, {click(click_at), cancel()});
    EXPECT_EQ(asked, std::vector<std::string>{text(res::IDS_DISTANCE_PROMPT)});
    EXPECT_EQ(prompts.front(), text(res::IDS_LINE_PROMPT));
    EXPECT_EQ(element_count(), base_count + 1);
    EXPECT_EQ(view->interaction_state, 0);
    // The copy lies 2.5 from the line, parallel to it.
    int found = 0;
    // Either side of the line is accepted: y may be 2.5 or -2.5. The original line at y = 0 is not
    // counted, so exactly one match must be found.
    for (const auto& [e, group] : elements(ws()))
        if (e.kind == KELVO_LINE && std::fabs(std::fabs(e.points[0].y) - 2.5) < 1e-9) {
            EXPECT_NEAR(e.points[1].y, e.points[0].y, 1e-9);
            EXPECT_NEAR(std::fabs(e.points[1].x - e.points[0].x), 400.0, 1e-9);
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST_F(ViewConstructTest, RegularPolygonCountsAndSizesAreCheckedBeforeAnyPoint) {
    const std::string too_few = "Seitenanzahl muss mind. 3 betragen !";
    const std::string too_many = "Seitenanzahl darf höchstens 99 betragen !";
    struct Case {
        int id;
        std::vector<std::pair<bool, double>> values;
        std::vector<std::string> messages;
        std::size_t asked; // values asked for
        int lines;         // created by one click
    };
    // The count is cut to a whole number, not rounded: 3.9 gives 3 sides and 2.9 is too few. 99 is
    // the largest count taken. 1e300 does not fit an int, so the limit has to be tested on the
    // double, before any conversion.
    const Case cases[] = {
        {res::ID_N_ECK_RADIUS, {{true, 2.9}, {true, 5.0}}, {too_few}, 1, 0},
        {res::ID_N_ECK_RADIUS, {{true, -3.0}, {true, 5.0}}, {too_few}, 1, 0},
        {res::ID_N_ECK_RADIUS, {{true, 100.0}, {true, 5.0}}, {too_many}, 1, 0},
        {res::ID_N_ECK_RADIUS, {{true, 1e300}, {true, 5.0}}, {too_many}, 1, 0},
        {res::ID_N_ECK_RADIUS, {{true, 99.0}, {true, 5.0}}, {}, 2, 99},
        {res::ID_N_ECK_RADIUS, {{true, 3.9}, {true, 5.0}}, {}, 2, 3},
        {res::ID_N_ECK_RADIUS,
         {{true, 4.0}, {true, 0.0}},
         {"Der radiale Abstand muss größer als 0.0 sein !"},
         2,
         0},
        {res::ID_N_ECK_SEITENLAENGE,
         {{true, 4.0}, {true, -1.0}},
         {"Die Seitenlänge muss größer als 0.0 sein !"},
         2,
         0},
        {res::ID_N_ECK_SEITENLAENGE, {{false, 4.0}}, {}, 1, 0},
        {res::ID_N_ECK_SEITENLAENGE, {{true, 4.0}, {false, 1.0}}, {}, 2, 0},
        {res::ID_N_ECK_SEITENLAENGE, {{true, 4.0}, {true, 10.0}}, {}, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " " << c.values.front().second);
        clear_drawing();
        messages.texts.clear();
        asked.clear();
        prompts.clear();
        // Replaces what the previous case left over: after a refused count its size answer is
        // still in the list.
        values = c.values;
        run(c.id, {click({300, 300}), cancel()});
        EXPECT_EQ(messages.texts, c.messages);
        EXPECT_EQ(element_count(), c.lines);
        EXPECT_EQ(view->interaction_state, 0);
        // The size is asked only after a count that was taken.
        EXPECT_EQ(asked.size(), c.asked);
        // Without a created polygon no point may have been asked for, and front() on an empty list
        // is undefined.
        if (c.lines > 0) {
            EXPECT_EQ(prompts.front(), "Mittelpunkt bestimmen !");
        }
    }
    // Left over from the last case, which asked for both values, so the two texts are checked once
    // and in order.
    EXPECT_EQ(asked, (std::vector<std::string>{"Anzahl Seiten :", "Seitenlänge :"}));
}

TEST_F(ViewConstructTest, EachPolygonIsAGroupOfItsOwn) {
    // The drawing's lines already carry group numbers the polygons must not take.
    clear_drawing();
    add_lines(2);
    int32_t status = 0;
    Kelvo_pick_all(1, &status);
    // Gives the two lines the drawing's current group number, which is the very number a new
    // polygon would take if the command did not move on to another.
    Kelvo_pick_set_group(ws().group_number, &status);
    Kelvo_pick_clear(&status);
    const int taken = ws().group_number;

    // One count and one size serve both clicks. Were they asked again for the second polygon, the
    // empty list would answer with a cancel.
    values = {{true, 6.0}, {true, 20.0}};
    run(res::ID_N_ECK_RADIUS, {click({200, 200}), click({400, 300}), cancel()});
    std::map<int, int> sides_of_group;
    for (const auto& m : elements(ws()))
        ++sides_of_group[m.group];
    // The two lines form one group and each polygon another. If the polygons shared a number there
    // would be two groups, one of them with 12 sides.
    ASSERT_EQ(sides_of_group.size(), 3u);
    EXPECT_EQ(sides_of_group[taken], 2);
    for (const auto& [group, sides] : sides_of_group) {
        EXPECT_NE(group, 0);
        if (group != taken) {
            EXPECT_EQ(sides, 6) << group;
        }
    }
    // A dimension drawn next, grouped by the current number, joins no polygon.
    EXPECT_EQ(sides_of_group.count(ws().group_number), 0u);
}

TEST_F(ViewConstructTest, SoundRowsAnswerAndTheFirstAppliesTheObjectBar) {
    for (const int id : {res::ID_TEXT_MEHRZEILIG_ERZEUGEN, res::ID_PARALLELE_ERZEUGEN}) {
        SCOPED_TRACE(id);
        // A layer number set only as a tracer, to show below whether the command replaced the
        // layer.
        ws().SetLayer(1111);
        EXPECT_TRUE(view->OnCmdMsg(id, nullptr));
        EXPECT_EQ(view->interaction_state, 0);
        EXPECT_EQ(element_count(), base_count);
        int32_t layer = 0;
        int32_t status = 0;
        Kelvo_layer_get(&layer, &status);
        // Holds in two ways: the parallel row must leave layer 1111 alone, while the text row must
        // have changed it.
        EXPECT_EQ(layer == 1111, id == res::ID_PARALLELE_ERZEUGEN);
    }
}

TEST_F(ViewConstructTest, LoopCommandsAreEnabledWhileNoLoopRuns) {
    const int point_loops[] = {32775, 32776, 32873, 32875, 32780, 32969, 32778, 32784, 32850};
    const int value_loops[] = {32925, 32993, 32994};
    for (const int id : point_loops)
        EXPECT_TRUE(enabled(id)) << id;
    for (const int id : value_loops)
        EXPECT_TRUE(enabled(id)) << id;
    // Filled inside the running loop and judged after it, so a failure lists every command that
    // was wrongly enabled.
    std::vector<int> on_inside;
    run(res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE, {check([&] {
                                                   for (const int id : point_loops)
                                                       if (enabled(id))
                                                           on_inside.push_back(id);
                                                   for (const int id : value_loops)
                                                       if (enabled(id))
                                                           on_inside.push_back(id);
                                               }),
                                               cancel()});
    EXPECT_TRUE(on_inside.empty());
    // Without a value prompt nothing could ask for the value.
    const velmar::ValuePrompt mine = velmar::SetValuePrompt({});
    for (const int id : value_loops)
        EXPECT_FALSE(enabled(id)) << id;
    for (const int id : point_loops)
        EXPECT_TRUE(enabled(id)) << id;
    velmar::SetValuePrompt(mine);
}

// The view closed while each loop waits: the command returns without touching it. A marker held
// at that moment leaves nothing that a later view's redraw would call.
TEST_F(ViewConstructTest, ClosingTheWindowInsideEachLoopEndsTheCommand) {
    write_file(start / "Bilder" / "rot.bmp", red_bmp(4, 4));
    save_plan("teil.vlm");
    struct Case {
        int id;
        std::optional<QString> file;
        std::vector<std::pair<bool, double>> values;
        int clicks_before; // points given before the close
    };
    // The clicks decide what is pending at the close: two for the arc leave both its markers held,
    // one for the fitted image leaves its first corner. After one click the polygon command has
    // already created a polygon and waits for the next centre.
    const Case cases[] = {
        {res::ID_ERZEUGEN_KREISBOGEN_3_PUNKTE, std::nullopt, {}, 2},
        {res::ID_KREISSEGMENT_MITTELPUNKT, std::nullopt, {}, 1},
        {res::ID_ERZEUGEN_BITMAP_ORIGINAL, start.q("Bilder/rot.bmp"), {}, 0},
        {res::ID_ERZEUGEN_BITMAP_EINGEPASST, start.q("Bilder/rot.bmp"), {}, 1},
        {res::ID_SPLINE_ERZEUGEN, start.q("Bilder/teil.vlm"), {}, 0},
        {res::ID_ERZEUGEN_PARALLELE, std::nullopt, {{true, 5.0}}, 0},
        {res::ID_N_ECK_RADIUS, std::nullopt, {{true, 6.0}, {true, 20.0}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The first case uses the view from SetUp. Every case ends with its view closed, so the
        // later ones need a new view and plan.
        if (view == nullptr) {
            start_view();
            add_plan(3, 400.0, 300.0);
            settle();
        }
        dialogs.answers = {c.file};
        values = c.values;
        std::vector<std::function<void()>> steps;
        for (int i = 0; i < c.clicks_before; ++i)
            steps.push_back(click({150 + 60 * i, 200}));
        // The close comes as the last step, while the command still waits inside OnCmdMsg; the
        // call below must nevertheless return normally and report the command as handled.
        steps.push_back([this] { close_view(); });
        script(std::move(steps));
        ASSERT_TRUE(view->OnCmdMsg(c.id, nullptr));
        settle();
        EXPECT_EQ(view, nullptr);
        // A new view draws on a window record of its own; the old markers stay silent.
        start_view();
        // A full redraw is what would call any marker still registered by the closed view.
        view->OnBildNeuZeichnen();
        settle();
        EXPECT_EQ(view->interaction_state, 0);
        close_view();
    }
}

} // namespace
} // namespace shell_test
