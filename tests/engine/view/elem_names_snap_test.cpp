// Names, name paths, patterns and name lists; snapping and the intersections of elements.
#include "view_test_support.h"

#include "engine/core/elem_snap.h"
#include "engine/core/geo_intersect.h"
#include "platform/base/text_file.h"
#include "temp_dir.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

using namespace view_test;

using Names = DrawingTest;

// Takes over the list: its nodes are freed here, while the elements stay with the drawing. Order
// is kept, and an element without a name shows as "?".
std::vector<std::string> names(kv_list list) {
    std::vector<std::string> out;
    for (kv_element* e : elements_of(list))
        out.push_back(e->name_length > 0 ? std::string(elem_name(e), e->name_length) : "?");
    list_free(list);
    return out;
}

TEST_F(Names, SetGetAndCompare) {
    kv_element* e = line({0, 0}, {1, 1});
    EXPECT_EQ(elem_set_name(nullptr, "x", 1, 1), 0);
    // The last argument 0 forbids replacing, yet the call succeeds because there is no name so
    // far.
    EXPECT_EQ(elem_set_name(e, "abcde", 5, 0), 1);
    EXPECT_EQ(elem_set_name(e, "zz", 2, 0), 0); // kept: not to be replaced
    const std::string big(32768, 'n');
    // Replacing is allowed here, so the refusal comes from the length alone.
    EXPECT_EQ(elem_set_name(e, big.data(), 32768, 1), 0); // refused, old name kept
    EXPECT_EQ(elem_name_equals(e, "abcde", 5), 1);
    EXPECT_EQ(elem_name_equals(e, "abcd", 4), 0);

    struct row {
        int size;
        int answer;
        const char* text;
    };
    // The size counts the terminator: 6 just holds "abcde" and answers 2, while 4 cuts it to "abc"
    // and answers 3. Size 0 writes nothing, so the "####" put in for each row survives. The length
    // reported is the full 5 in every row.
    for (const row& r : {row{10, 2, "abcde"}, row{6, 2, "abcde"}, row{4, 3, "abc"}, row{1, 3, ""},
                         row{0, 3, "####"}}) {
        char buffer[16] = "####";
        int length = -1;
        EXPECT_EQ(elem_get_name(e, buffer, r.size, &length), r.answer) << r.size;
        EXPECT_EQ(length, 5);
        EXPECT_STREQ(buffer, r.text) << r.size;
    }
    // A null name of length 0 clears the name, after which reading answers 1; 0 is kept for a null
    // element.
    EXPECT_EQ(elem_set_name(e, nullptr, 0, 1), 1);
    int length = -1;
    EXPECT_EQ(elem_get_name(e, nullptr, 0, &length), 1); // no name
    EXPECT_EQ(elem_get_name(nullptr, nullptr, 0, &length), 0);
    elem_free(e);
}

TEST_F(Names, PathNames) {
    // The line comes before the container in the list, so "outer" alone finds the line, while
    // "outer-a" must go on past it to the container that holds "a".
    named(f.line, "outer"); // a second, plain element of the container's name
    kv_list list = f.drawing->elements;
    EXPECT_EQ(elem_list_find_path_name(list, "outer"), f.line);
    EXPECT_EQ(elem_list_find_path_name(list, "outer-a"), f.a);
    EXPECT_EQ(elem_list_find_path_name(list, "outer-inner-b"), f.b);
    // A path has to name each level: "b" lies in "inner", so leaving that out finds nothing.
    EXPECT_EQ(elem_list_find_path_name(list, "outer-b"), nullptr);
    EXPECT_EQ(elem_list_find_path_name(list, ""), nullptr);
    ASSERT_EQ(delimiter_set(1, '/'), 0);
    EXPECT_EQ(elem_list_find_path_name(list, "outer/inner/b"), f.b);
}

TEST_F(Names, Patterns) {
    named(f.line, "alpha");
    named(f.rectangle, "alps");
    struct row {
        const char* pattern;
        std::vector<std::string> expected; // pushed in front: last match first
    };
    // A single * stays on the top level and ** goes through all depths. U adds the unnamed
    // elements, shown as "?". Plain ** leaves out the containers "outer" and "inner", and T brings
    // them in.
    const std::vector<row> rows = {
        {"alpha", {"alpha"}},
        {"al*", {"alps", "alpha"}},
        {"al*U", {"alps", "alpha"}},
        {"*", {"outer", "alps", "alpha"}},
        {"*U", {"outer", "?", "alps", "?", "alpha"}},
        {"**", {"b", "a", "alps", "alpha"}},
        {"**U", {"b", "a", "?", "alps", "?", "alpha"}},
        {"*T", {"outer", "alps", "alpha"}},
        {"outer-*", {"inner", "a"}},
        {"**T", {"outer", "inner", "b", "a", "alps", "alpha"}},
        {"outer-inner-b", {"b"}},
        {"outer-", {}},
        {"", {}},
    };
    for (const row& r : rows)
        EXPECT_EQ(names(elem_list_select_name(f.drawing->elements, r.pattern, nullptr)), r.expected)
            << r.pattern;
    // Changed delimiters.
    ASSERT_EQ(delimiter_set(1, '.'), 0);
    ASSERT_EQ(delimiter_set(2, '%'), 0);
    EXPECT_EQ(names(elem_list_select_name(f.drawing->elements, "outer.%", nullptr)),
              (std::vector<std::string>{"inner", "a"}));
    // With % as the wildcard, * is an ordinary character, and no element is named "al*".
    EXPECT_EQ(names(elem_list_select_name(f.drawing->elements, "al*", nullptr)),
              (std::vector<std::string>{}));
}

// Binary mode keeps the \r\n line ends as they are in the file, so that the comparison sees them
// on every platform.
std::string file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(Names, WritingNameLists) {
    velmar_test::TempDir dir;
    ASSERT_EQ(delimiter_set(1, '/'), 0); // the list joins with '-' whatever the delimiter
    // The unnamed elements of the drawing get no line in the file.
    named(f.line, "top");
    const auto path = dir.path() / "names.txt";
    {
        auto file = platform::TextFile::open(path, platform::TextMode::write);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(elem_list_write_names(f.drawing->elements, *file, "p:", 2), 1);
        ASSERT_TRUE(file->close());
    }
    EXPECT_EQ(file_bytes(path),
              "p:top\r\np:outer\r\np:outer-a\r\np:outer-inner\r\np:outer-inner-b\r\n");

    // A name path of 256 characters and more is left out with its contents; the rest is written.
    const std::string long_name(250, 'x');
    // "outer-" and 250 characters make 256, just reaching the limit, so "inner" is dropped and "b"
    // with it.
    named(f.inner, long_name.c_str());
    {
        auto file = platform::TextFile::open(path, platform::TextMode::write);
        ASSERT_NE(file, nullptr);
        // The answer 0 reports the omission, although the other names are still written.
        EXPECT_EQ(elem_list_write_names(f.drawing->elements, *file, nullptr, 0), 0);
        ASSERT_TRUE(file->close());
    }
    EXPECT_EQ(file_bytes(path), "top\r\nouter\r\nouter-a\r\n");
}

class Snap : public ::testing::Test {
protected:
    TablesInstalled tables;
};

TEST_F(Snap, ToleranceAndTheFourSnaps) {
    const kv_rect pick{-1, -1, 1, 1};
    // The margin is narrow enough that a plain 1, half the width of the pick box, would fail.
    EXPECT_NEAR(elem_snap_tolerance(pick), 1.0001, 5e-5);
    kv_element* l = line({0.5, 0.5}, {10, 0.5});
    kv_element* far = line({0.9, -0.9}, {10, -0.9});
    kv_list list = list_of({l, far});
    kv_point out{-7, -7};
    // The end (0.5, 0.5) is about 0.71 away from the origin and (0.9, -0.9) about 1.27, so the
    // first line wins.
    EXPECT_EQ(elem_list_snap_point(list, nullptr, pick, {0, 0}, &out), 1);
    EXPECT_DOUBLE_EQ(out.x, 0.5);
    EXPECT_DOUBLE_EQ(out.y, 0.5);
    EXPECT_EQ(elem_list_snap_nearest(list, nullptr, pick, {1, 0}, &out), 1);
    EXPECT_DOUBLE_EQ(out.y, 0.5);
    EXPECT_EQ(elem_list_snap_nearest_all(list, nullptr, pick, {1, 0}, &out), 1);
    EXPECT_DOUBLE_EQ(out.y, 0.5);
    // Only one candidate near the point: no intersection snap; a crossing line makes two.
    EXPECT_EQ(elem_list_snap_intersection(list, nullptr, pick, {1, 0.5}, &out), 0);
    kv_element* cross = line({1, -5}, {1, 5});
    list = list_push(list, v(cross));
    // The nearest snaps already left y at 0.5, so without this reset a call that wrote nothing
    // could pass the checks below.
    out = {-7, -7};
    // The point is 0.1 from the first line and 0.2 from the crossing one; the line at y = -0.9 is
    // 1.3 away, beyond the tolerance.
    EXPECT_EQ(elem_list_snap_intersection(list, nullptr, pick, {1.2, 0.4}, &out), 1);
    EXPECT_NEAR(out.x, 1, 1e-12);
    EXPECT_NEAR(out.y, 0.5, 1e-12);
    // Points in a rectangle: pointers into the elements.
    kv_list points = nullptr;
    kv_list owners = nullptr;
    // Only the start of the first line lies in the rectangle; the ends of the crossing line are at
    // y = -5 and 5.
    EXPECT_EQ(elem_list_points_in_rect(list, nullptr, {0, 0, 2, 2}, &points, &owners, 1), 1);
    ASSERT_EQ(list_length(points), 1u);
    EXPECT_EQ(elements_of(owners), (std::vector<kv_element*>{l}));
    reinterpret_cast<kv_point*>(list_value(points))->x = 0.25; // writes through to the line
    kv_point read[2];
    std::uint16_t n = 0;
    elem_get(l, nullptr, nullptr, nullptr, &n, nullptr, read, nullptr);
    EXPECT_DOUBLE_EQ(read[0].x, 0.25);
    list_free(points);
    list_free(owners);
    elem_list_free(list);
}

// A test column at KV_TEXT: a box of two points with bounds, to show that a text never
// intersects.
struct text_box {
    kv_point a;
    kv_point b;
};
// Reads two points whatever count is passed, so a text must be made with at least two.
void tb_new(void** out, void*, std::uint16_t, std::uint16_t, const void* d, const void*) {
    const auto* p = static_cast<const kv_point*>(d);
    *out = new text_box{p[0], p[1]};
}
void tb_free(void* p) {
    delete static_cast<text_box*>(p);
}
// The corners are not sorted: the first point must be the lower left one.
int tb_bounds(const void* p, const void*, kv_view*, kv_rect* out) {
    const auto* t = static_cast<const text_box*>(p);
    *out = {t->a.x, t->a.y, t->b.x, t->b.y};
    return 1;
}
// The drawable holds nothing of use; it only gives tb_disp_free something to release.
void tb_disp(void** out, const void*) {
    *out = new int{};
}
void tb_disp_free(void* d) {
    delete static_cast<int*>(d);
}
constexpr kv_prim_entries text_box_entries = {.prim_new = &tb_new,
                                              .prim_free = &tb_free,
                                              .prim_bounds = &tb_bounds,
                                              .prim_drawable_new = &tb_disp,
                                              .prim_drawable_free = &tb_disp_free};
constexpr kv_prim_column text_box_column =
    prim_column_build(KV_TEXT, text_box_entries, kv_fill::pending);

// These points belong to the list and go with it, unlike those of elem_list_points_in_rect, which
// lie inside the elements.
std::size_t count_between(const kv_element* a, const kv_element* b) {
    kv_list points = elem_intersections(a, b, nullptr);
    const std::size_t n = list_length(points);
    geo_point_list_free(points);
    return n;
}

TEST_F(Snap, IntersectionsOfTypePairsInBothOrders) {
    // The tables keep the address of the column, not a copy, which is why the column has static
    // storage. It must be in place before the text is made below.
    tables.tables().prim[KV_TEXT] = &text_box_column;
    tables.tables().attr[KV_TEXT] = &level_attr_column;
    kv_element* ln = line({-10, 0}, {10, 0});
    kv_element* dl = line({-10, -10}, {10, 10});
    kv_element* pl = make(KV_POLYLINE, {{-10, 1}, {3, 1}, {3, -1}});
    kv_element* rc = rect({-3, -3}, {3, 3});
    // The sides cross y = 0 at x = -1 and 1, and each also crosses the rectangle's top and bottom,
    // giving 2 and 4.
    kv_element* pg = make(KV_POLYGON, {{-2, -8}, {2, -8}, {0, 8}});
    kv_element* ci = make(KV_CIRCLE, {{0, 0}, {5, 0}});
    kv_element* ar = make(KV_ARC, {{0, 0}, {4, 0}, {0, 4}});       // 0 to 90 degrees, radius 4
    // The two curves meet at about (3.71, 1.5). The pie's straight side on y = 3 would also cross
    // the arc near (2.65, 3), so the expected 1 does not count both.
    kv_element* pie = make(KV_ARC_PIE, {{0, 3}, {0, -1}, {4, 3}}); // 270 to 360 degrees
    kv_element* tx = make(KV_TEXT, {{-20, -20}, {20, 20}});
    kv_element* away = line({100, 100}, {110, 110});
    struct row {
        kv_element* a;
        kv_element* b;
        std::size_t expected;
    };
    const std::vector<row> rows = {
        {ln, pl, 1}, {ln, rc, 2},   {ln, pg, 2},   {rc, pg, 4}, {ln, ci, 2},
        {rc, ci, 0}, {dl, ar, 1},   {ci, ar, 0},   {pl, ci, 1}, {ar, pie, 1},
        {ln, tx, 0}, {ln, away, 0}, {ci, away, 0},
    };
    for (const row& t : rows) {
        EXPECT_EQ(count_between(t.a, t.b), t.expected) << t.a->type << ' ' << t.b->type;
        EXPECT_EQ(count_between(t.b, t.a), t.expected) << t.b->type << ' ' << t.a->type;
    }
    kv_list all = list_of({ln, rc});
    kv_point first[1]{};
    // The answer is the full number of points, 2, though the buffer takes just one. Either side of
    // the rectangle may come first, hence the absolute value.
    EXPECT_EQ(elem_list_intersections_get(all, first, 1), 2u);
    EXPECT_DOUBLE_EQ(std::fabs(first[0].x), 3.0);
    // Frees the nodes only; both elements are still needed for the loop that frees them.
    list_free(all);
    for (kv_element* e : {ln, dl, pl, rc, pg, ci, ar, pie, tx, away})
        elem_free(e);
}

TEST_F(Snap, LongPolylinesAreReadWhole) {
    // 1,000 points in a zig-zag: every one of the 999 segments crosses the line y = 0.5.
    std::vector<kv_point> zigzag;
    for (int i = 0; i < 1000; ++i)
        zigzag.push_back({static_cast<double>(i), (i % 2) != 0 ? 1.0 : 0.0});
    kv_element* pl = make(KV_POLYLINE, zigzag);
    // The line runs past both ends of the zig-zag, so the first crossing at x = 0.5 and the last
    // at 998.5 are well inside it.
    kv_element* ln = line({-1, 0.5}, {1001, 0.5});
    EXPECT_EQ(count_between(ln, pl), 999u);
    EXPECT_EQ(count_between(pl, ln), 999u);
    elem_free(pl);
    elem_free(ln);
}

} // namespace
