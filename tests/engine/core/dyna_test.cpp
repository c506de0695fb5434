// The dynamics container with test kinds: records, the element hooks and both stored forms.
#include "engine/core/dyna.h"

#include "elem_test_types.h"
#include "hex_fixture.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

using namespace kelvo;
using namespace elem_test;

using Dyna = TestTypes;

using velmar_test::file_bytes;
using velmar_test::put_file;

// The rule the element hooks keep: KV_FLAG_HAS_DYNA is set exactly when a container exists. A set
// flag without a container fails here just as a container without the flag does.
bool in_step(const kv_element* e) {
    return ((e->flags & KV_FLAG_HAS_DYNA) != 0) == (elem_dyna_of(e) != nullptr);
}

// Walks one element through adding, removing, refused and failing records, and checks the flag
// after the steps that could create or drop the container.
TEST_F(Dyna, AddAndRemoveKeepTheFlagInStepWithTheContainer) {
    kv_element* e = make(1);
    const kv_point p{3, 1};
    EXPECT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &p), 1);
    EXPECT_EQ(elem_dyna_add(e, KV_DYNA_FILL, 1, &p), 1);
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) != nullptr);
    EXPECT_EQ(elem_dyna_has(e, KV_DYNA_FILL), 1);
    // One of two records goes, so the container and the flag must stay.
    EXPECT_EQ(elem_dyna_remove(e, KV_DYNA_MOVE), 1);
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) != nullptr);
    EXPECT_EQ(elem_dyna_remove(e, KV_DYNA_FILL), 1); // the last one: the container goes
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) == nullptr);
    EXPECT_EQ(elem_dyna_remove(e, KV_DYNA_FILL), 0);
    // Kinds outside 0..11 and records their kind refuses change nothing.
    EXPECT_EQ(elem_dyna_add(e, 12, 1, &p), 0);
    EXPECT_EQ(elem_dyna_add(e, -1, 1, &p), 0);
    // The kind's own check refuses a path with a count of 0. No empty container may be left behind
    // by the attempt.
    EXPECT_EQ(elem_dyna_add(e, KV_DYNA_PATH, 0, &p), 0);
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) == nullptr);
    // A record that cannot be made: a container made for it goes again, an old one stays.
    state().fail_dyna_new = true;
    EXPECT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &p), 0);
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) == nullptr);
    state().fail_dyna_new = false;
    ASSERT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &p), 1);
    state().fail_dyna_new = true;
    // Adding a kind that is already there replaces its record. The new record has to exist before
    // the old one is released, otherwise this failure would lose both.
    EXPECT_EQ(elem_dyna_add(e, KV_DYNA_MOVE, 1, &p), 0);
    EXPECT_EQ(elem_dyna_has(e, KV_DYNA_MOVE), 1); // the old record is kept
    state().fail_dyna_new = false;
    elem_dyna_delete(e);
    EXPECT_TRUE(in_step(e) && elem_dyna_of(e) == nullptr);
    elem_free(e);
}

TEST_F(Dyna, ValuesParametersApplyAndMoves) {
    kv_element* e = make(1);
    // The test record takes x as its value and y as the answer it later gives when a value is set,
    // so p9 means value 9.0 and answer 2.
    const kv_point p2{2.0, 1}, p9{9.0, 2}, p5{5.0, 0};
    elem_dyna_add(e, KV_DYNA_MOVE, 1, &p2);
    elem_dyna_add(e, KV_DYNA_MOVE_XY, 1, &p9);
    double value[2] = {0, 0};
    // Kinds 2 and 9 are both present here. The lower number and the earlier insertion both speak
    // for kind 2, yet kind 9 takes precedence.
    EXPECT_EQ(elem_dyna_get_value(e, value), 1);
    EXPECT_EQ(value[0], 9.0); // kind 9 first
    elem_dyna_remove(e, KV_DYNA_MOVE_XY);
    elem_dyna_add(e, KV_DYNA_TEXT, 1, &p5);
    EXPECT_EQ(elem_dyna_get_value(e, value), 1);
    EXPECT_EQ(value[0], 2.0); // else the lowest kind
    EXPECT_EQ(value[1], 0.0);
    std::int32_t count = 0;
    kv_point out{};
    EXPECT_EQ(elem_dyna_get(e, KV_DYNA_TEXT, 1, &count, &out), KV_DYNA_PARAMS_DONE);
    EXPECT_EQ(out.x, 5.0);
    // With no room the count is still filled in, so a caller can ask with 0 first, allocate, and
    // then ask again. A kind that is not there has its own answer, distinct from lack of room.
    EXPECT_EQ(elem_dyna_get(e, KV_DYNA_TEXT, 0, &count, &out), KV_DYNA_PARAMS_NO_ROOM);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(elem_dyna_get(e, KV_DYNA_FILL, 1, &count, &out), KV_DYNA_PARAMS_ABSENT);
    // Answers 1 and 2 join to 3.
    elem_dyna_remove(e, KV_DYNA_TEXT);
    elem_dyna_add(e, KV_DYNA_MOVE_XY, 1, &p9);
    const double v = 7.0;
    // The MOVE record from the start is still there and answers 1; the MOVE_XY record just added
    // answers 2. The element returns both joined.
    EXPECT_EQ(elem_dyna_set_value(e, &v, 1, 0, 0), 3);
    EXPECT_EQ(elem_dyna_blink(e), 0);
    // Moving the element moves its dynamics; moving its geometry alone does not.
    elem_translate(e, {1, 1});
    elem_transform(e, KV_MATRIX_IDENTITY);
    elem_translate_geometry(e, 1, 1);
    // The record counts translate and transform calls together: one from elem_translate, one from
    // elem_transform, none from elem_translate_geometry.
    EXPECT_EQ(static_cast<test_record*>(elem_dyna_of(e)->slots[KV_DYNA_MOVE])->translated, 2);
    elem_free(e);
    // The container functions also work without an element. A zeroed container has no kinds, and a
    // kind outside the range is refused here as it is through the element.
    kv_dyna empty{};
    EXPECT_EQ(dyna_get_value(&empty, value), 0);
    EXPECT_EQ(dyna_kind_remove(&empty, KV_DYNA_MOVE), 0);
    EXPECT_EQ(dyna_kind_set(&empty, 12, 1, &p2), 0);
}

// A container with kinds 10 and 2, added in that order.
kv_dyna* two_kinds() {
    kv_dyna* d = dyna_new();
    // Kind 10 goes in before kind 2 so that the writers have something to sort: both stored forms
    // must put 2 first.
    const kv_point p10{0.5, 1}, p2{-2.0, 0};
    dyna_kind_set(d, KV_DYNA_FILL, 1, &p10);
    dyna_kind_set(d, KV_DYNA_MOVE, 1, &p2);
    // A value other than 0 shows that the word survives writing, reading and copying.
    d->reserved = 7;
    return d;
}

TEST_F(Dyna, BinaryFormWritesKindsInOrder) {
    velmar_test::TempDir dir;
    kv_dyna* d = two_kinds();
    {
        // The inner scope ends the writing handle before the same file is compared and opened
        // again for reading.
        auto f = platform::BinaryFile::open(dir / "d.bin", platform::BinaryMode::write);
        ASSERT_EQ(dyna_write_bin(d, *f), 1);
        ASSERT_TRUE(f->close());
    }
    // Each piece is built with an explicit length because the bytes contain zeros; without it the
    // string would end at the first one. The layout is a 4-byte word, 4 + 8 + 4 bytes for each
    // kind and a 4-byte end mark, which makes 4 + 16 + 16 + 4 = 40 bytes, low byte first.
    const std::string expected = std::string("\x07\x00\x00\x00", 4) + // reserved word
                                 std::string("\x02\x00\x00\x00", 4) + // kind 2
                                 std::string("\x00\x00\x00\x00\x00\x00\x00\xC0", 8) + // -2.0
                                 std::string("\x00\x00\x00\x00", 4) + // its answer 0
                                 std::string("\x0A\x00\x00\x00", 4) + // kind 10
                                 std::string("\x00\x00\x00\x00\x00\x00\xE0\x3F", 8) + // 0.5
                                 std::string("\x01\x00\x00\x00", 4) + // its answer 1
                                 std::string("\xFF\xFF\xFF\xFF", 4);  // end mark
    EXPECT_EQ(file_bytes(dir / "d.bin"), expected);
    auto f = platform::BinaryFile::open(dir / "d.bin", platform::BinaryMode::read);
    kv_dyna* back = dyna_read_bin(*f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->reserved, 7);
    EXPECT_EQ(static_cast<test_record*>(back->slots[KV_DYNA_FILL])->value, 0.5);
    EXPECT_EQ(static_cast<test_record*>(back->slots[KV_DYNA_MOVE])->value, -2.0);
    // What a reader returns belongs to the caller. dyna_free takes the address of the pointer so
    // that it can set it to null.
    dyna_free(&back);
    dyna_free(&d);
    EXPECT_EQ(d, nullptr);
}

TEST_F(Dyna, AsciiFormWritesKindsInOrder) {
    velmar_test::TempDir dir;
    kv_dyna* d = two_kinds();
    {
        auto f = platform::TextFile::open(dir / "d.txt", platform::TextMode::write);
        ASSERT_EQ(dyna_write_asc(d, *f), 1);
        ASSERT_TRUE(f->close());
    }
    // The raw bytes are compared, so the CR LF line ends and the indents of three and six spaces
    // are part of the expected form.
    EXPECT_EQ(file_bytes(dir / "d.txt"),
              "dp 7\r\n   2\r\n      -2 0\r\n   10\r\n      0.5 1\r\n   -1\r\n");
    auto f = platform::TextFile::open(dir / "d.txt", platform::TextMode::read);
    kv_dyna* back = dyna_read_asc(*f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->reserved, 7);
    EXPECT_EQ(dyna_has_kind(back, KV_DYNA_FILL) + dyna_has_kind(back, KV_DYNA_MOVE), 2);
    dyna_free(&back);
    dyna_free(&d);
}

// Each case must make the reader answer null and also release whatever it had built up before the
// error.
TEST_F(Dyna, BrokenRecordsAreRefusedWithoutLeaks) {
    velmar_test::TempDir dir;
    const std::string word0("\x00\x00\x00\x00", 4);
    // One complete record of 16 bytes: kind 2, the value 1.0 and the answer 0. word0 serves both
    // as the answer here and as the leading reserved word below.
    const std::string kind2 = std::string("\x02\x00\x00\x00", 4) +
                              std::string("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8) + word0;
    const std::string end("\xFF\xFF\xFF\xFF", 4);
    struct Case {
        const char* what;
        std::string binary;
        std::string ascii;
        bool fail_payload = false;
    };
    // Most rows break after one good record, so there is something to clean up. "ends in 12" has a
    // number just past the valid 0..11 where the end mark belongs. "cut short" keeps 10 bytes of
    // the binary record, the kind and 6 of the 8 value bytes, while its text form only lacks the
    // end mark. "no number" stops after 2 of the 4 bytes of the kind.
    const std::vector<Case> cases = {
        {"ends in 12", word0 + kind2 + std::string("\x0C\x00\x00\x00", 4),
         "dp 0\n   2\n  1 0\n   12\n"},
        {"repeated kind", word0 + kind2 + kind2 + end, "dp 0\n   2\n 1 0\n   2\n 1 0\n   -1\n"},
        {"payload refused", word0 + kind2 + end, "dp 0\n   2\n 1 0\n   -1\n", true},
        {"cut short", word0 + kind2.substr(0, 10), "dp 0\n   2\n 1 0\n"},
        {"pending kind", word0 + std::string("\x08\x00\x00\x00", 4) + end, "dp 0\n   8\n   -1\n"},
        {"no number", word0 + std::string("\x02\x00", 2), "dp 0\n   2\n 1 0\n   x\n"},
        {"other tag", "", "gp 0\n   -1\n"},
        {"longer tag", "", "dpx 0\n   -1\n"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // Set on every pass, so the failure asked for by one row does not carry over to the next.
        state().fail_dyna_read = c.fail_payload;
        // The tag exists only in the text form, so the two tag rows have no binary part and skip
        // this reader. The "empty" row has neither and still goes in, to try a file of zero bytes.
        if (!c.binary.empty() || c.ascii.empty()) {
            put_file(dir / "b", c.binary);
            auto f = platform::BinaryFile::open(dir / "b", platform::BinaryMode::read);
            EXPECT_EQ(dyna_read_bin(*f), nullptr) << c.what;
        }
        put_file(dir / "a", c.ascii);
        auto f = platform::TextFile::open(dir / "a", platform::TextMode::read);
        EXPECT_EQ(dyna_read_asc(*f), nullptr) << c.what;
        // Counts the test parts still allocated. It is checked after each row so that a leak is
        // reported with the case that caused it.
        EXPECT_EQ(state().parts_alive, 0) << c.what;
    }
    state().fail_dyna_read = false;
    // A record without kinds is valid and writes back the same.
    put_file(dir / "a", "dp 5\r\n   -1\r\n");
    auto in = platform::TextFile::open(dir / "a", platform::TextMode::read);
    kv_dyna* d = dyna_read_asc(*in);
    ASSERT_NE(d, nullptr);
    {
        auto out = platform::TextFile::open(dir / "o", platform::TextMode::write);
        EXPECT_EQ(dyna_write_asc(d, *out), 1);
        out->close();
    }
    EXPECT_EQ(file_bytes(dir / "o"), "dp 5\r\n   -1\r\n");
    dyna_free(&d);
}

TEST_F(Dyna, CopyFailureLeavesOnlyCompleteRecords) {
    kv_dyna* d = two_kinds();
    kv_dyna* c = dyna_new();
    state().fail_dyna_copy = true;
    // The copy answers 0 and the slot whose record failed stays null, not half filled. The target
    // still belongs to the caller and can be freed as usual.
    EXPECT_EQ(dyna_copy(c, d), 0);
    EXPECT_EQ(c->slots[KV_DYNA_MOVE], nullptr);
    dyna_free(&c);
    state().fail_dyna_copy = false;
    c = dyna_new();
    EXPECT_EQ(dyna_copy(c, d), 1);
    EXPECT_EQ(c->reserved, 7);
    dyna_free(&c);
    dyna_free(&d);
    // A null address is accepted too, which is not the same as the address of a null pointer.
    dyna_free(nullptr);
}

} // namespace
