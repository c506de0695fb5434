// Transformation strings and view handle texts.
#include "kisp_test_support.h"

namespace {

using namespace kisp_test;

// The table drives kisp_tr_apply directly and compares the return value with the produced text.
// The tests that read log() rely on it holding nothing but that test's own messages, since they
// compare the whole log.
class Transform : public ScriptTest {};

// Rules are tried from left to right, and the last one serves as the fallback: "maybe" fits
// neither ON nor OFF and still gives 0, and 150 is carried on past 0-100 to 15. Source bounds are
// put in ascending order, target bounds are not: 30 in (100-0:0-10) gives 3, while 2 in
// (0-10:10-0) gives 8. A string that does not parse returns 0 and hands the input back as the
// output.
TEST_F(Transform, Rules) {
    const struct {
        const char* rules;
        const char* input;
        const char* out;
        int matched;
    } cases[] = {
        {"(0-100:0-10)", "50", "5", 1},
        {"(0-100:0-10)", "150", "15", 1},
        {"(0-10:1)(10-20:2)(*:3)", "15", "2", 1},
        {"(0-10:1)(10-20:2)(*:3)", "25", "3", 1},
        {"(100-0:0-10)(*:x)", "30", "3", 1},
        {"(0-10:10-0)", "2", "8", 1},
        {"(ON:1)(OFF:0)", "OFF", "0", 1},
        {"(ON:1)(OFF:0)", "ON", "1", 1},
        {"(ON:1)(OFF:0)", "maybe", "0", 1},
        {"(5:10-20)", "5", "10", 1}, // equal source bounds: the first target bound
        {"(5-5:10-20)(*:x)", "5", "10", 1},
        {"(-10--5:a)(*:b)", "-7", "a", 1},
        {" ( -10 - -5 : -1 - -2 ) ", "-7.5", "-1.5", 1},
        {"(1:*)", "input", "input", 1},
        {"(*:'it\\'s')", "x", "it's", 1},
        {"(*:\"a|\"b\\n\")", "x", "a\"b\\n", 1},
        {"(*:'a\\tb')", "x", "a\tb", 1},
        {"(x:1)(abc:2)", "abc", "2", 1},
        {"(0-10:1)", "text", "1", 1}, // no number: 0
        {"1:2 3:4", "3", "4", 1},
        {"(0-10 1)", "5", "5", 0},
        {"(0-10:1", "5", "5", 0},
        {"", "5", "5", 0},
        {"(:1)", "5", "5", 0},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(kisp_tr_apply(c.rules, c.input, out), c.matched) << c.rules;
        EXPECT_EQ(out, c.out) << c.rules << " " << c.input;
    }
}

TEST_F(Transform, ParseErrorsAreLoggedWithTheirPosition) {
    std::string out;
    EXPECT_EQ(kisp_tr_apply("(0-10:1)(20 30)", "25", out), 0);
    EXPECT_EQ(kisp_tr_apply("", "25", out), 0);
    // Positions count from 0: in the first string the blank at 11 is skipped and the parser stops
    // at the 3 of "30", index 12, where it needs a "-" or ":".
    EXPECT_EQ(log(), "Error in transformation-string \"(0-10:1)(20 30)\" at pos 12\n"
                     "Error in transformation-string \"\" at pos 0\n");
}

TEST_F(Transform, TextsEndAfter246Steps) {
    std::string out;
    const std::string long_text(300, 't');
    EXPECT_EQ(kisp_tr_apply("(*:" + long_text + ")", "x", out), 0); // no ")" after 246 steps
    EXPECT_EQ(kisp_tr_apply("*:" + long_text, "x", out), 1);        // "*" matches first
    EXPECT_EQ(out, std::string(246, 't'));
    // The 246 backslashes between the quotes form 123 escaped pairs, so the result is 123
    // characters long.
    EXPECT_EQ(
        kisp_tr_apply("*:'" + std::string(123, '\\') + std::string(123, '\\') + "'", "x", out), 1);
    EXPECT_EQ(out, std::string(123, '\\'));
}

TEST(KispViewHandle, EncodeAndDecode) {
    const std::string text = kisp_view_handle_encode(0x1234, 0xABCD0001);
    // Each value is written as its bytes from low to high: 0x1234 becomes 34 12 00 00.
    EXPECT_EQ(text, "VIEW 34120000 0100CDAB 8C020000");
    std::uint32_t w = 0;
    std::uint32_t dc = 0;
    EXPECT_EQ(kisp_view_handle_decode(text, &w, &dc), 0);
    EXPECT_EQ(w, 0x1234u);
    EXPECT_EQ(dc, 0xABCD0001u);
    // Runs of blanks between the groups are accepted; lower-case hex digits, further down, are
    // not.
    EXPECT_EQ(kisp_view_handle_decode("VIEW  34120000   0100CDAB  8C020000", &w, &dc), 0);
    // Changing one character at a time, in the VIEW word and in the three groups alike, has to be
    // noticed, so the last group cannot be ignored by the decoder.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        std::string changed = text;
        changed[i] = text[i] == '0' ? '1' : '0';
        EXPECT_EQ(kisp_view_handle_decode(changed, &w, &dc), KV_KISP_BAD_VIEW_TEXT) << changed;
    }
    for (std::size_t n = 0; n < text.size(); ++n)
        EXPECT_EQ(kisp_view_handle_decode(text.substr(0, n), &w, &dc), KV_KISP_BAD_VIEW_TEXT) << n;
    EXPECT_EQ(kisp_view_handle_decode("VIEW 34120000 0100cdab 8C020000", &w, &dc),
              KV_KISP_BAD_VIEW_TEXT);
    EXPECT_EQ(kisp_view_handle_decode("VIEX" + text.substr(4), &w, &dc), KV_KISP_BAD_VIEW_TEXT);
    EXPECT_EQ(kisp_view_handle_decode("", &w, &dc), KV_KISP_BAD_VIEW_TEXT);
}

} // namespace
