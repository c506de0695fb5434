// A drawing with an element for every dynamics kind, end to end on a headless view: loaded from
// its ASCII file, driven by values and blink steps, probed, saved in the three encodings and read
// back with the same records.
#include "view_test_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/date.h"
#include "engine/core/dyna.h"
#include "engine/core/klv_file.h"
#include "engine/view/pick_dyna.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace view_test;
using velmar_test::file_bytes;
using velmar_test::fixture;

std::string today_text() {
    kv_date d{};
    date_today(d);
    return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

// Every record of every element: kind, parameters and values.
struct kind_state {
    int kind;
    std::int32_t count;
    std::vector<kv_point> parameters;
    double values[2];
    bool operator==(const kind_state& o) const {
        if (kind != o.kind || count != o.count || values[0] != o.values[0] ||
            values[1] != o.values[1] || parameters.size() != o.parameters.size())
            return false;
        for (std::size_t k = 0; k < parameters.size(); ++k) {
            if (parameters[k].x != o.parameters[k].x || parameters[k].y != o.parameters[k].y)
                return false;
        }
        return true;
    }
};

std::vector<kind_state> records_of(const kv_drawing* d) {
    std::vector<kind_state> out;
    for (kv_list n = d->elements; n != nullptr; n = list_next(n)) {
        const auto* e = reinterpret_cast<const kv_element*>(list_value(n));
        for (int kind = 0; kind < KV_DYNA_NKINDS; ++kind) {
            if (elem_dyna_has(e, kind) == 0)
                continue;
            kind_state s{kind, 0, std::vector<kv_point>(16, kv_point{0, 0}), {0, 0}};
            EXPECT_EQ(elem_dyna_get(e, kind, 16, &s.count, s.parameters.data()),
                      KV_DYNA_PARAMS_DONE);
            elem_dyna_get_value(e, s.values);
            out.push_back(std::move(s));
        }
    }
    return out;
}

kv_element* element_with(const kv_drawing* d, int kind) {
    for (kv_list n = d->elements; n != nullptr; n = list_next(n)) {
        auto* e = reinterpret_cast<kv_element*>(list_value(n));
        if (elem_dyna_has(e, kind) != 0)
            return e;
    }
    return nullptr;
}

bool near(kv_rect b, kv_rect expected) {
    return std::fabs(b.xmin - expected.xmin) < 1e-9 && std::fabs(b.ymin - expected.ymin) < 1e-9 &&
           std::fabs(b.xmax - expected.xmax) < 1e-9 && std::fabs(b.ymax - expected.ymax) < 1e-9;
}

class DynaDrawing : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        drawing = drawing_new();
        const std::string folder = fixture("klv").string();
        ASSERT_EQ(drawing_read(drawing, folder.c_str(), "dyna_all.klv"), 1);
        f.drawing->view = nullptr;
        ASSERT_EQ(drawing_attach_view(drawing, view), 1);
        ASSERT_EQ(drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, 100, 100), 0);
    }
    void TearDown() override {
        view_ctx_free(view);
        drawing->view = nullptr;
        drawing_free(drawing);
        engine_globals_reset();
    }
    void redraw() {
        drawing_clear_view(drawing);
        drawing_redraw(drawing);
    }
    kv_rect bounds_of(int kind) const {
        kv_rect r{};
        elem_bounds(element_with(drawing, kind), nullptr, &r);
        return r;
    }
    std::string saved(const char* name, int format) {
        EXPECT_EQ(drawing_write(drawing, dir.path().c_str(), name, format), 0);
        return file_bytes(dir / name);
    }

    kv_drawing* drawing = nullptr;
    velmar_test::TempDir dir;
};

TEST_F(DynaDrawing, LoadsDrivesAndSavesEveryKind) {
    // The file saves back as it stands (but for today's date).
    const std::string original = file_bytes(fixture("klv") / "dyna_all.klv");
    EXPECT_EQ(
        saved("same.klv", KV_FORMAT_ASCII),
        velmar_test::replaced(original, "dd 1.2.2024 1.2.2024", "dd 1.2.2024 " + today_text()));
    ASSERT_EQ(list_length(drawing->elements), 12u);

    redraw();
    EXPECT_EQ(at({20, 95}), black); // blinking line
    EXPECT_EQ(at({20, 90}), black); // coloured line
    EXPECT_EQ(at({20, 85}), black); // visible line
    EXPECT_EQ(at({20, 30}), red);   // filled to 100 %
    EXPECT_EQ(at({42, 80}), black); // moving line

    EXPECT_EQ(drawing_dyna_blink_init(drawing), 0);
    pick_add_list(drawing, list_copy(drawing->elements), 0);
    double value = 25;
    EXPECT_EQ(pick_dyna_update(drawing, &value, 1, 0), 0);
    // The update repaints the changed elements over the base buffer; on a view this small their
    // margins reach their neighbours, so the picture is probed after a redraw.
    redraw();
    EXPECT_EQ(at({20, 90}), red);   // colour of [0, 50)
    EXPECT_EQ(at({20, 85}), black); // still inside [0, 50)
    EXPECT_EQ(at({20, 15}), red);   // filled to 25 %
    EXPECT_EQ(at({20, 30}), white);
    EXPECT_EQ(at({10, 30}), black); // the outline everywhere
    EXPECT_EQ(at({42, 80}), white);
    EXPECT_EQ(at({55, 80}), black); // moved by 12.5
    EXPECT_TRUE(near(bounds_of(KV_DYNA_SCALE), {70, 60, 76.25, 66.25}));
    EXPECT_TRUE(near(bounds_of(KV_DYNA_PATH), {55, 40, 59, 40}));
    EXPECT_TRUE(near(bounds_of(KV_DYNA_MOVE_XY), {15, 70, 19, 70}));
    const kv_rect turned = bounds_of(KV_DYNA_ROTATE);
    EXPECT_NEAR(turned.xmax, 50 + 10 * std::cos(KV_PI / 8), 1e-9);
    EXPECT_NEAR(turned.ymax, 60 + 10 * std::sin(KV_PI / 8), 1e-9);
    char text[32] = {};
    std::uint16_t first = 0, length = 0;
    double text_values[6] = {};
    elem_get(element_with(drawing, KV_DYNA_TEXT), nullptr, nullptr, nullptr, &first, &length,
             text_values, text);
    EXPECT_EQ(std::string(text, length), " 125.0");

    // Blinking by its own phase: rate 1, a switch on every step after the first.
    std::vector<bool> shown;
    for (int k = 0; k < 4; ++k) {
        drawing_dyna_blink(drawing);
        shown.push_back(at({20, 95}) != white);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true, false}));

    // Leaving the visibility range hides after the redraw; the turning path turns the corner.
    value = 75;
    EXPECT_EQ(pick_dyna_update(drawing, &value, 1, 0), 0);
    redraw(); // drawn once more, then hidden
    redraw();
    EXPECT_EQ(at({20, 85}), white);
    EXPECT_EQ(at({20, 90}), blue);
    // The path turns clockwise at its corner: so does the element.
    EXPECT_TRUE(near(bounds_of(KV_DYNA_PATH_TURN), {60, 16, 60, 20}));

    // Saved in every encoding and read back, the records are the same.
    const std::vector<kind_state> records = records_of(drawing);
    ASSERT_EQ(records.size(), 12u);
    for (int format : {KV_FORMAT_ASCII, KV_FORMAT_BINARY, KV_FORMAT_COMPACT}) {
        SCOPED_TRACE(format);
        const std::string name = "out" + std::to_string(format) + ".klv";
        const std::string bytes = saved(name.c_str(), format);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(drawing_read(back, dir.path().c_str(), name.c_str()), 1);
        EXPECT_TRUE(records_of(back) == records);
        // Saved again under a name of the same length (the head keeps the name's length).
        const std::string again = "bak" + std::to_string(format) + ".klv";
        EXPECT_EQ(drawing_write(back, dir.path().c_str(), again.c_str(), format), 0);
        EXPECT_EQ(file_bytes(dir / again), bytes);
        drawing_free(back);
    }
}

// The binary and compact dumps of the drawing load with the ASCII file's records and save back
// byte for byte, and the ASCII file saved in each encoding gives the same bytes (but for the
// writer's folder and file-name lengths and the modification date in the head).
TEST_F(DynaDrawing, BinaryAndCompactDumpsLoadAndSaveByteForByte) {
    const std::vector<kind_state> records = records_of(drawing);
    const std::pair<const char*, int> dumps[] = {{"klv/dyna_all_b.hex", KV_FORMAT_BINARY},
                                                 {"klv/dyna_all_c.hex", KV_FORMAT_COMPACT}};
    for (const auto& [name, format] : dumps) {
        SCOPED_TRACE(name);
        std::string expected = velmar_test::hex_fixture(name);
        velmar_test::put_file(dir / "dump.klv", expected);
        kv_drawing* back = drawing_new();
        ASSERT_EQ(drawing_read(back, dir.path().c_str(), "dump.klv"), 1);
        EXPECT_TRUE(records_of(back) == records);
        EXPECT_EQ(drawing_write(back, dir.path().c_str(), "back.klv", format), 0);
        drawing_free(back);
        const std::string from_dump = file_bytes(dir / "back.klv");
        ASSERT_EQ(from_dump.size(), expected.size());
        constexpr std::size_t head = KV_KLV_BODY_OFFSET;
        for (std::size_t at : {head + 20, head + 21, head + 36, head + 37, head + 38, head + 39})
            expected[at] = from_dump[at];
        EXPECT_EQ(from_dump, expected);
        EXPECT_EQ(saved("asci.klv", format), expected);
    }
}

} // namespace
