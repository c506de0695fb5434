// KV_SCALE records: creation from the ten points and its refusals, the label texts, reporting,
// the geometric rows, and the payloads against the fixtures with their broken twins.
#include "scale_support.h"

#include "hex_fixture.h"
#include "temp_dir.h"

#include "engine/core/lineattr.h"
#include "platform/base/binary_file.h"
#include "platform/base/text_file.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace scale_test;
using velmar_test::file_bytes;
using velmar_test::fixture;
using velmar_test::hex_fixture;
using velmar_test::put_file;

// Checks what a scale computes and stores rather than what it paints. The first tests create
// elements from a changed default set and compare labels, tick counts, vectors and refusals with
// values worked out by hand, then transform them and look at the record again. The payload tests
// work one level lower: they call the read and write functions of the type's tables directly,
// attributes before geometry, since both lie one behind the other in the file. Intact bytes must
// come back unchanged, and cut or patched ones must be refused.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(Scale, Labels) {
    struct label_case {
        const char* what;
        scale_spec spec;
        std::vector<std::string> want; // every label (the title follows)
    };
    scale_spec base;
    // Works on a copy, so a change made for one row does not reach the next.
    auto with = [&](auto change) {
        scale_spec s = base;
        change(s);
        return s;
    };
    // One label that does not fit empties the whole row: at width 2 the "100" is too long, so "10"
    // to "90" are dropped as well. An end that is not on a step is moved on to the next one, so
    // 0..95 in tens still gives 11 labels up to 100.
    const label_case cases[] = {
        {"0..100 step 10",
         base,
         {"  0", " 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80", " 90", "100"}},
        {"width 2: 100 does not fit", with([](scale_spec& s) { s.width = 2; }),
         std::vector<std::string>(11)},
        {"0..95 ends at 100",
         with([](scale_spec& s) { s.last = 95; }),
         {"  0", " 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80", " 90", "100"}},
        {"hours:minutes",
         with([](scale_spec& s) {
             s.type = 2;
             s.p1 = {1000, 0};
             s.width = 5;
             s.last = 7200;
             // 7200 seconds in steps of 1800 are four intervals, hence five labels half an hour
             // apart.
             s.step = 1800;
         }),
         {"0:00", "0:30", "1:00", "1:30", "2:00"}},
        {"hours:minutes:seconds below width 7", with([](scale_spec& s) {
             s.type = 4;
             // A text such as "0:00:00" has seven characters, one more than this width, so the
             // five labels stay empty.
             s.width = 6;
             s.last = 7200;
             s.step = 1800;
         }),
         std::vector<std::string>(5)},
        {"a date before 1970 is empty",
         with([](scale_spec& s) {
             s.type = 6;
             s.p1 = {1000, 0};
             s.width = 8;
             // One day before the start of 1970 in seconds. The next steps land on 0, 86400 and
             // 172800, the first three days of that year, while the first label stays empty but
             // still counts as a major tick.
             s.first = -86400;
             s.last = 172800;
             s.step = 86400;
         }),
         {"", "01.01.70", "02.01.70", "03.01.70"}},
        {"decimals",
         with([](scale_spec& s) {
             s.width = 5;
             s.decimals = 2;
             s.last = 1;
             s.step = 0.25;
         }),
         {" 0.00", " 0.25", " 0.50", " 0.75", " 1.00"}},
    };
    for (const label_case& c : cases) {
        SCOPED_TRACE(c.what);
        scale_spec s = c.spec;
        // The title is expected as the last text, behind the labels, also when those are empty.
        s.title = "T";
        element_ptr e = make_scale(s);
        ASSERT_NE(e, nullptr);
        std::vector<std::string> want = c.want;
        want.push_back("T");
        EXPECT_EQ(texts(e.get()), want);
        EXPECT_EQ(record(e.get()).majors, static_cast<int>(c.want.size()));
    }
    element_ptr e = make_scale(base);
    // Ten intervals of ten subdivisions make 100 minor steps, and the closing tick makes 101.
    EXPECT_EQ(record(e.get()).ticks, 101);
}

TEST(Scale, CreationRefusals) {
    struct refusal {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*change)(scale_spec&);
        bool made;
    };
    const refusal cases[] = {
        {"the base scale", [](scale_spec&) {}, true},
        {"first = last", [](scale_spec& s) { s.first = 100; }, false},
        {"step 0", [](scale_spec& s) { s.step = 0; }, false},
        {"first + step beyond last", [](scale_spec& s) { s.step = 101; }, false},
        {"no subdivisions", [](scale_spec& s) { s.subdivisions = 0; }, false},
        {"2h along x and 5h along y",
         [](scale_spec& s) {
             // Text size 100 gives h = 10. This axis covers 20 by 50 units, 2h by 5h, and is
             // refused; the next case widens x to 30, which is 3h, and is accepted.
             s.text_size = 100;
             s.p1 = {20, 50};
         },
         false},
        {"3h along x",
         [](scale_spec& s) {
             s.text_size = 100;
             s.p1 = {30, 50};
         },
         true},
        {"negative step",
         [](scale_spec& s) {
             s.first = 0;
             s.step = -10;
         },
         false},
        {"subdivisions -1", [](scale_spec& s) { s.subdivisions = -1; }, false},
        {"40,000 ticks",
         [](scale_spec& s) {
             // 4000 steps of ten subdivisions give 40,001 ticks, more than a signed 16-bit number
             // can count.
             s.last = 4000;
             s.step = 1;
         },
         false},
        {"width 300", [](scale_spec& s) { s.width = 300; }, false},
        {"decimals 256", [](scale_spec& s) { s.decimals = 256; }, false},
        {"coinciding ends, text size 0",
         [](scale_spec& s) {
             // With h at 0 a minimum length measured in h would vanish too, so ends that coincide
             // need a refusal of their own.
             s.text_size = 0;
             s.p1 = s.p0;
         },
         false},
        {"first NaN", [](scale_spec& s) { s.first = NaN; }, false},
        {"factor NaN", [](scale_spec& s) { s.factor = NaN; }, false},
        {"arc without radius",
         [](scale_spec& s) {
             // For an arc the first point is the centre and the second the start, so equal points
             // leave a radius of 0.
             s.type = 1;
             s.p1 = s.p0;
             s.p2 = {0, 10};
         },
         false},
    };
    for (const refusal& c : cases) {
        scale_spec s;
        c.change(s);
        EXPECT_EQ(make_scale(s) != nullptr, c.made) << c.what;
    }
}

TEST(Scale, StraightAndArcRecords) {
    scale_spec s;
    s.p0 = {10, 20};
    s.p1 = {10, 120}; // upwards
    s.side = 1;
    s.grid = 1;
    // At creation this point is the grid line vector. The record keeps that vector in g and uses
    // its own p[2] for the step from tick to tick, here 100 units over 100 steps, which is 1.
    s.p2 = {-30, 0};
    s.text_size = 20; // h = 2
    s.title = "Achse";
    element_ptr e = make_scale(s);
    ASSERT_NE(e, nullptr);
    const kv_scale_prim& r = record(e.get());
    EXPECT_EQ(r.ticks, 101);
    EXPECT_EQ(r.majors, 11);
    EXPECT_DOUBLE_EQ(r.p[2].y, 1.0) << "the step between ticks";
    // Left of an upward axis is negative x, and half of h = 2 is 1.
    EXPECT_DOUBLE_EQ(r.minor.dx, -1.0) << "left of the axis, h / 2 long";
    // The label offset of 2.5 lies past the major ticks, which are h = 2 long.
    EXPECT_DOUBLE_EQ(r.label.dx, -2.5);
    EXPECT_DOUBLE_EQ(r.g.dx, -30.0) << "the grid line vector";
    EXPECT_DOUBLE_EQ(r.anchor.y, 122.0) << "h beyond the end";

    // Reporting: the creation layout, the type and the title.
    kv_point q[10];
    char title[16] = {};
    std::uint16_t type = 0;
    std::uint16_t length = 0;
    elem_get(e.get(), nullptr, nullptr, nullptr, &type, &length, q, title);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(length, 5);
    EXPECT_STREQ(title, "Achse");
    // Reporting gives back the creation layout: the grid vector is in slot 2 again, although the
    // record uses its p[2] for something else.
    EXPECT_DOUBLE_EQ(q[2].x, -30.0);
    EXPECT_DOUBLE_EQ(q[6].x, 10.0);
    EXPECT_DOUBLE_EQ(q[8].x, 100.0);
    EXPECT_EQ(prim_ops(KV_SCALE).prim_set(&e->prim, 0, 0, q, nullptr), 999);

    // Arcs: the title anchor is the centre from half a turn on, else the chord's midpoint.
    struct arc_case {
        kv_point end;
        kv_point anchor;
    };
    // Arcs run counter-clockwise from (10, 0). An end at (0, 10) is a quarter turn, so the anchor
    // is the chord's midpoint (5, 5); an end at (0, -10) is three quarters, so it is the centre.
    for (const arc_case& c : {arc_case{{0, 10}, {5, 5}}, arc_case{{0, -10}, {0, 0}}}) {
        scale_spec a;
        a.type = 1;
        a.p1 = {10, 0};
        a.p2 = c.end;
        element_ptr arc = make_scale(a);
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(record(arc.get()).anchor.x, c.anchor.x, 1e-12);
        EXPECT_NEAR(record(arc.get()).anchor.y, c.anchor.y, 1e-12);
        // The minor tick is 0.5 long and points away from the centre: 0.5 times 10 at the upper
        // end, -0.5 times -10 at the lower one. An inward tick would give -5.
        EXPECT_NEAR(record(arc.get()).minor.dy * c.end.y, 5.0, 1e-12) << "radial at the end";
    }
}

TEST(Scale, GeometricRows) {
    scale_spec s;
    s.title = "x";
    element_ptr e = make_scale(s);
    EXPECT_DOUBLE_EQ(measure(e.get(), 1), 100.0);
    kv_point at{};
    measure(e.get(), 3, 25.0, &at);
    EXPECT_DOUBLE_EQ(at.x, 25.0);
    // The point lies 7 units off the axis. Ticks and labels that may be nearer do not count.
    EXPECT_DOUBLE_EQ(elem_distance(e.get(), nullptr, {50, 7}, 0), 7.0) << "the axis only";
    EXPECT_EQ(points_of(e.get()).size(), 2u);

    elem_translate(e.get(), {5, 1});
    EXPECT_DOUBLE_EQ(record(e.get()).p[1].x, 105.0);
    // The anchor was h = 1 beyond the end, at 101, and moves along with the points by 5.
    EXPECT_DOUBLE_EQ(record(e.get()).anchor.x, 106.0);

    // Scaling x alone scales uniformly about P0, the text scale factor with it.
    kv_matrix m{};
    geo_matrix_scaling_about(m, 0, 0, 2, 1);
    elem_transform(e.get(), m);
    const kv_scale_prim& r = record(e.get());
    // The end was at 105 and doubles to 210. The height stays at 1, because the scale lies level
    // and grows about its own start.
    EXPECT_DOUBLE_EQ(r.p[1].x, 210.0);
    EXPECT_DOUBLE_EQ(r.p[1].y, 1.0);
    EXPECT_FLOAT_EQ(r.text_factor, 2.0F);
    // Side 0 puts the ticks right of the axis, which is downwards here, and h has grown from 1 to
    // 2.
    EXPECT_DOUBLE_EQ(r.minor.dy, -1.0) << "h / 2 at the doubled size";

    // A mirrored arc keeps its ticks radial and outward at the (new) end point.
    scale_spec a;
    a.type = 1;
    a.p1 = {10, 0};
    a.p2 = {0, 10};
    element_ptr arc = make_scale(a);
    // The mirror line is the y axis, so the start (10, 0) goes to (-10, 0) while (0, 10) stays
    // where it is.
    geo_matrix_mirror_line(m, 0, 0, KV_PI_2);
    elem_transform(arc.get(), m);
    const kv_scale_prim& ar = record(arc.get());
    const kv_vector to_end = geo_vector_sub(ar.p[2], ar.p[0]);
    // A cross product of zero means the tick is parallel to the radius; the positive dot product
    // below means that it points outwards.
    EXPECT_NEAR(to_end.dx * ar.minor.dy - to_end.dy * ar.minor.dx, 0.0, 1e-9);
    EXPECT_GT(to_end.dx * ar.minor.dx + to_end.dy * ar.minor.dy, 0.0);
    EXPECT_EQ(points_of(arc.get()).size(), 3u);
    // The length shows that the ends changed roles. Counter-clockwise from (0, 10) to (-10, 0) is
    // a quarter turn, whereas keeping the old order would give three quarters.
    EXPECT_NEAR(measure(arc.get(), 1), 10 * KV_PI_2, 1e-9);

    // The colour change of the line kind sets the line colour.
    for (int selector : {2, 16}) {
        elem_attr_change(e.get(), selector, 77);
        EXPECT_EQ(static_cast<const kv_scale_attr*>(e->attr)->line_color, 77);
        // Put back to 5 so that the second selector has to set the colour itself, and so that
        // selector 8 below can be seen to leave it alone.
        elem_attr_change(e.get(), selector, 5);
    }
    elem_attr_change(e.get(), 8, 77);
    EXPECT_EQ(static_cast<const kv_scale_attr*>(e->attr)->line_color, 5);
}

// ---- Payloads ----------------------------------------------------------------------------------

constexpr int VERSION = 40;

// The two scales of the fixtures: a straight one with grid and a title that begins with blanks,
// and an arc time scale.
struct part_pair {
    // Holds the attribute part and the geometry part of one scale without an element around them.
    // Both are allocated and freed through the type's own tables.
    void* a = nullptr;
    void* p = nullptr;
    part_pair() {
        attr_ops(KV_SCALE).attr_alloc(&a);
        prim_ops(KV_SCALE).prim_alloc(&p);
    }
    ~part_pair() {
        prim_ops(KV_SCALE).prim_free(p);
        attr_ops(KV_SCALE).attr_free(a);
    }
    // A copy would free the same two parts a second time.
    part_pair(const part_pair&) = delete;
    part_pair& operator=(const part_pair&) = delete;
};

enum class enc { asc, bin, cmp };

class ScalePayload : public ::testing::Test {
protected:
    // Reads the two scales' parts from the bytes; 1 when every row answers 1.
    int read(enc e, const std::string& bytes, part_pair (&parts)[2]) {
        const auto path = dir_ / "in";
        put_file(path, bytes);
        const kv_attr_column& ac = attr_ops(KV_SCALE);
        const kv_prim_column& pc = prim_ops(KV_SCALE);
        if (e == enc::asc) {
            auto f = platform::TextFile::open(path, platform::TextMode::read);
            // The file holds attributes and geometry of the first scale, then those of the second,
            // with nothing in between to search for. The first refusal ends the reading, because
            // the position in the file is of no use after it.
            for (part_pair& pp : parts) {
                if (ac.attr_read_asc(pp.a, *f, VERSION) == 0 ||
                    pc.prim_read_asc(pp.p, *f, VERSION) == 0)
                    return 0;
            }
            return 1;
        }
        auto f = platform::BinaryFile::open(path, platform::BinaryMode::read);
        for (part_pair& pp : parts) {
            // The attribute part has one binary form, shared by both encodings; just the geometry
            // has a compact one.
            if (ac.attr_read_bin(pp.a, *f, VERSION) == 0 ||
                (e == enc::cmp ? pc.prim_read_cmp(pp.p, *f, VERSION)
                               : pc.prim_read_bin(pp.p, *f, VERSION)) == 0)
                return 0;
        }
        return 1;
    }
    std::string write(enc e, const part_pair (&parts)[2]) {
        const auto path = dir_ / "out";
        const kv_attr_column& ac = attr_ops(KV_SCALE);
        const kv_prim_column& pc = prim_ops(KV_SCALE);
        if (e == enc::asc) {
            auto f = platform::TextFile::open(path, platform::TextMode::write);
            for (const part_pair& pp : parts) {
                EXPECT_EQ(ac.attr_write_asc(pp.a, *f), 1);
                EXPECT_EQ(pc.prim_write_asc(pp.p, *f), 1);
            }
            // Closed before the bytes are read back, so that buffered output is in the file, and a
            // failure to write it is noticed.
            EXPECT_TRUE(f->close());
        } else {
            auto f = platform::BinaryFile::open(path, platform::BinaryMode::write);
            for (const part_pair& pp : parts) {
                EXPECT_EQ(ac.attr_write_bin(pp.a, *f), 1);
                EXPECT_EQ(e == enc::cmp ? pc.prim_write_cmp(pp.p, *f) : pc.prim_write_bin(pp.p, *f),
                          1);
            }
            EXPECT_TRUE(f->close());
        }
        return file_bytes(path);
    }
    static std::string fixture_bytes(enc e) {
        switch (e) {
        case enc::asc:
            return file_bytes(fixture("types/scale.asc"));
        case enc::bin:
            // The binary fixtures are kept as hex text and turned into bytes here.
            return hex_fixture("types/scale.bin.hex");
        default:
            return hex_fixture("types/scale.cmp.hex");
        }
    }
    velmar_test::TempDir dir_;
};

TEST_F(ScalePayload, FixturesReadAndWriteByteExact) {
    for (enc e : {enc::asc, enc::bin, enc::cmp}) {
        SCOPED_TRACE(static_cast<int>(e));
        const std::string bytes = fixture_bytes(e);
        part_pair parts[2];
        ASSERT_EQ(read(e, bytes, parts), 1);
        const auto& straight = *static_cast<const kv_scale_prim*>(parts[0].p);
        const auto& arc = *static_cast<const kv_scale_prim*>(parts[1].p);
        // The two leading blanks belong to the title and must survive the text encoding as well.
        EXPECT_EQ(counted_text_view(straight.title), "  Achse");
        EXPECT_EQ(straight.grid, 1);
        EXPECT_EQ(straight.ticks, 11);
        EXPECT_DOUBLE_EQ(straight.g.dy, 50.0);
        EXPECT_EQ(arc.type, 3);
        EXPECT_EQ(arc.majors, 5);
        EXPECT_DOUBLE_EQ(arc.g.dy, KV_PI_2);
        EXPECT_EQ(counted_text_view(arc.title), "Zeit");
        EXPECT_EQ(static_cast<const kv_scale_attr*>(parts[1].a)->text_size, 20);
        EXPECT_EQ(write(e, parts), bytes);
    }
}

TEST_F(ScalePayload, EveryTruncationRefuses) {
    for (enc e : {enc::asc, enc::bin, enc::cmp}) {
        const std::string bytes = fixture_bytes(e);
        // An ASCII record cut inside its last number still reads that number's start.
        const std::size_t end = e == enc::asc ? bytes.rfind(' ') + 1 : bytes.size();
        // Begins with an empty file and stops one short of the limit. For the binary encodings
        // that is the full record less one byte; for ASCII at least the last number is missing.
        for (std::size_t n = 0; n < end; ++n) {
            part_pair parts[2];
            EXPECT_EQ(read(e, bytes.substr(0, n), parts), 0) << static_cast<int>(e) << " " << n;
        }
    }
}

TEST_F(ScalePayload, PatchedFieldsRefuse) {
    // Offsets into the binary fixture: the attribute part (7 bytes), then the record.
    constexpr std::size_t R = 7;
    struct patch {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    // Low byte first, as in the file: 300 becomes 2C 01 and -1 becomes FF FF.
    auto i16 = [](int v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    };
    std::string nan(8, '\0');
    const double q = NaN;
    std::memcpy(nan.data(), &q, 8);
    // The patches hit the first scale, whose 11 ticks agree with its major ticks and subdivisions.
    // A count of 12 breaks that agreement, and a single major tick would leave no interval at all.
    const patch cases[] = {
        {"tick count disagrees", R + 10, i16(12)},
        {"subdivisions 0", R + 14, i16(0)},
        {"width 300", R + 4, i16(300)},
        {"title length -1", R + 8, i16(-1)},
        {"title length 32767", R + 8, i16(32767)},
        {"step NaN", R + 32, nan},
        {"one major tick", R + 12, i16(1)},
    };
    for (const patch& c : cases) {
        std::string bytes = fixture_bytes(enc::bin);
        // The replacement is as long as the field it covers, so later offsets stay valid and the
        // patched field is the sole difference.
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        part_pair parts[2];
        EXPECT_EQ(read(enc::bin, bytes, parts), 0) << c.what;
    }
    // The ASCII title: one blank after the length, then exactly that many characters.
    std::string asc = fixture_bytes(enc::asc);
    // The length takes four columns, then comes one blank, then the seven characters of the title:
    // two blanks and "Achse".
    const std::size_t at = asc.find("   7   Achse");
    ASSERT_NE(at, std::string::npos);
    // The first value fits the four columns but asks for more than the seven characters of the
    // title, the second is negative, and the third runs over the column width.
    for (const char* length : {"9999", "  -1", "99999"}) {
        std::string broken = asc;
        broken.replace(at, 4, length);
        part_pair parts[2];
        EXPECT_EQ(read(enc::asc, broken, parts), 0) << length;
    }
}

TEST_F(ScalePayload, CompactWriteRefusesAnAxisNarrowedOntoItself) {
    scale_spec s;
    // With h at 0 the axis of one unit is long enough to be created.
    s.text_size = 0;
    s.p0 = {1e8, 0};
    // Near 1e8 neighbouring single-precision numbers are 8 apart, so both ends narrow to the same
    // value and the axis would have no length when read back. The compact form refuses to write
    // that, while the full binary form keeps the ends apart.
    s.p1 = {1e8 + 1, 0};
    element_ptr e = make_scale(s);
    ASSERT_NE(e, nullptr);
    // Both writes go to this file, but just their answers matter; the content is not read.
    auto f = platform::BinaryFile::open(dir_ / "c", platform::BinaryMode::write);
    EXPECT_EQ(prim_ops(KV_SCALE).prim_write_cmp(e->prim, *f), 0);
    EXPECT_EQ(prim_ops(KV_SCALE).prim_write_bin(e->prim, *f), 1);
}

} // namespace
