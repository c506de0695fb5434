// KV_INFO: its byte string through the three encodings, refused lengths, and the parts it does
// not have.
#include "element_io.h"

#include "engine/core/attribs.h"
#include "engine/core/elem_ops.h"

#include <gtest/gtest.h>

namespace {

using namespace kelvo;
using namespace element_io;

// Builds a KV_INFO element that the returned element_ptr owns. The length travels apart from the
// pointer, so zero bytes inside the data survive. It is narrowed to 16 bits, so data of 65536
// bytes or more would wrap to a smaller length.
element_ptr make_info(const std::string& data) {
    kv_attribs attribs{};
    kv_element* e = nullptr;
    EXPECT_EQ(elem_new(&e, KV_INFO, 0, 0, 0, 0, static_cast<std::uint16_t>(data.size()), nullptr,
                       data.data(), &attribs),
              1);
    return element_ptr(e);
}

// Reads the bytes back through elem_get. The count starts at 99 so that the expected 0 proves it
// was written. The call passes no buffer size, so keep test strings within the 64 bytes; the
// result is cut by length, not at the first zero byte.
std::string info_bytes(const kv_element* e) {
    std::uint16_t first = 99;
    std::uint16_t length = 0;
    char buffer[64] = {};
    EXPECT_EQ(elem_get(e, nullptr, nullptr, nullptr, &first, &length, nullptr, buffer), 1);
    EXPECT_EQ(first, 0);
    return {buffer, length};
}

// The explicit 6 is needed because the string starts with a zero byte, where a plain C string
// would end. The set mixes control bytes, a quote, a backslash and a byte above 127.
const std::string ODD_BYTES("\x00\x01\x0A\x22\x5C\xFF", 6);

TEST(InfoElement, BytesRoundTripInEveryEncoding) {
    // In text the length counts decoded bytes: the byte 0x0A appears as a real CRLF inside the
    // quotes yet counts as one, and each octal escape counts as one, giving 6.
    const std::string asc = asc_head(KV_INFO) + "gp\r\n   6 \"\\000\\001\r\n\\042\\134\\377\"\r\n";
    const std::string bin = bytes{}.head(KV_INFO).i16(6).zeros(2).raw(ODD_BYTES).out;
    struct Case {
        Encoding enc;
        std::string record;
    } cases[] = {{Encoding::asc, asc}, {Encoding::bin, bin}, {Encoding::cmp, bin}};
    for (const Case& c : cases) {
        element_ptr e = read_element(c.record, c.enc);
        ASSERT_NE(e, nullptr) << static_cast<int>(c.enc);
        EXPECT_EQ(info_bytes(e.get()), ODD_BYTES);
        EXPECT_EQ(write_element(e.get(), c.enc), c.record);
        // A freshly made element must give the same record as the one read, so a reader and writer
        // that share a mistake do not pass unnoticed.
        element_ptr made = make_info(ODD_BYTES);
        EXPECT_EQ(write_element(made.get(), c.enc), c.record);
    }
}

TEST(InfoElement, EmptyStringIsAnEmptyQuotedToken) {
    element_ptr e = make_info("");
    EXPECT_EQ(write_element(e.get(), Encoding::asc), asc_head(KV_INFO) + "gp\r\n   0 \"\"\r\n");
    element_ptr back = read_element(write_element(e.get(), Encoding::asc), Encoding::asc);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(info_bytes(back.get()), "");
    element_ptr bin = read_element(write_element(e.get(), Encoding::bin), Encoding::bin);
    ASSERT_NE(bin, nullptr);
    EXPECT_EQ(info_bytes(bin.get()), "");
    // Copying has to cope with a length of zero as well, apart from the readers and writers.
    element_ptr copy(elem_copy(bin.get(), 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(info_bytes(copy.get()), "");
}

TEST(InfoElement, BadLengthsAreRefused) {
    const std::string head = asc_head(KV_INFO);
    EXPECT_EQ(read_element(head + "gp\r\n   -1 \"\"\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(head + "gp\r\n   40000 \"a\"\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(head + "gp\r\n   3\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(head + "xp\r\n   0 \"\"\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(bytes{}.head(KV_INFO).i16(-1).zeros(2).out, Encoding::bin), nullptr);
    // The record promises 10 bytes and ends after 3.
    EXPECT_EQ(read_element(bytes{}.head(KV_INFO).i16(10).zeros(2).raw("abc").out, Encoding::bin),
              nullptr);
    // A token shorter or longer than its length breaks the record.
    EXPECT_EQ(read_element(head + "gp\r\n   5 \"ab\"\r\n", Encoding::asc), nullptr);
    EXPECT_EQ(read_element(head + "gp\r\n   2 \"abcd\"\r\n", Encoding::asc), nullptr);
    // The same layout with a matching length is accepted, which pins the refusals above on the
    // mismatch.
    element_ptr exact = read_element(head + "gp\r\n   4 \"abcd\"\r\n", Encoding::asc);
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(info_bytes(exact.get()), "abcd");
}

TEST(InfoElement, CallersLengthsAndChanges) {
    kv_attribs attribs{};
    kv_element* e = nullptr;
    // The buffer really holds 40000 bytes, a length that fits an unsigned 16-bit value but exceeds
    // 32767.
    const std::string big(40000, 'x');
    EXPECT_EQ(elem_new(&e, KV_INFO, 0, 0, 0, 0, 40000, nullptr, big.data(), &attribs), 0);
    EXPECT_EQ(e, nullptr);

    element_ptr info = make_info("abc");
    // elem_change answers 1 even where it leaves the string alone, so the return value does not
    // tell whether the data changed; the bytes have to be read back.
    EXPECT_EQ(elem_change(info.get(), 0, 0, 0, 5, nullptr, nullptr), 1);
    EXPECT_EQ(info_bytes(info.get()), "abc"); // no data: unchanged
    EXPECT_EQ(elem_change(info.get(), 0, 0, 0, 40000, nullptr, big.data()), 1);
    EXPECT_EQ(info_bytes(info.get()), "abc"); // beyond 32767: unchanged
    EXPECT_EQ(elem_change(info.get(), 0, 0, 0, 5, nullptr, "hello"), 1);
    EXPECT_EQ(info_bytes(info.get()), "hello");
}

TEST(InfoElement, NoGeometryAndNoParts) {
    element_ptr info = make_info("data");
    // Both pointers carry a marker value in place of an address, so compare them with
    // KV_PART_MARKER before following them.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info->attr), KV_PART_MARKER);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info->disp), KV_PART_MARKER);
    kv_rect box{};
    EXPECT_EQ(elem_bounds(info.get(), nullptr, &box), 0);
    EXPECT_EQ(box.xmin, KV_RECT_EMPTY_VALUE);
    EXPECT_EQ(box.ymax, KV_RECT_EMPTY_VALUE);
    // Neither call's outcome is checked directly; the unchanged bytes and binary record below show
    // that moving and scaling leave the element as it was.
    elem_translate(info.get(), {5.0, 5.0});
    kv_matrix m;
    elem_transform(info.get(), geo_matrix_scaling(m, 2.0, 3.0));
    EXPECT_EQ(info_bytes(info.get()), "data");
    EXPECT_EQ(write_element(info.get(), Encoding::bin),
              bytes{}.head(KV_INFO).i16(4).zeros(2).raw("data").out);
    element_ptr copy(elem_copy(info.get(), 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copy->disp), KV_PART_MARKER);
    EXPECT_EQ(info_bytes(copy.get()), "data");
}

} // namespace
