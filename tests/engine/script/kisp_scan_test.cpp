// The scanner, the call and prototype grammars and the position report.
#include "kisp_test_support.h"

#include <climits>

namespace {

using namespace kisp_test;

// Pairs a token's code with its text. The defaulted comparison lets a whole scan be checked
// against an expected vector in one EXPECT_EQ.
struct tok {
    int code;
    std::string value;
    bool operator==(const tok&) const = default;
};

std::vector<tok> scan(std::string_view text, int* error = nullptr) {
    kv_kisp_lexer lx;
    kisp_lexer_init(lx, text);
    std::vector<tok> out;
    // The end token stops the loop and is not stored. A scan error shows up as the end too, so a
    // broken text yields just the tokens before the error.
    for (int t = kisp_lex(lx); t != KV_TK_END; t = kisp_lex(lx))
        out.push_back({t, lx.value});
    if (error != nullptr)
        *error = lx.error;
    return out;
}

// The expected codes are bare numbers, so renumbering the KV_TK_ constants breaks this table. A
// minus directly before digits belongs to the number, while a plus is a token of its own with code
// 0. An incomplete exponent is given back: 1e scans as the number 1 and the name e.
TEST(KispScan, Tokens) {
    const struct {
        const char* text;
        std::vector<tok> tokens;
    } cases[] = {
        {"Trace(90);VarDisp();",
         {{17, "Trace"},
          {4, "("},
          {18, "90"},
          {5, ")"},
          {6, ";"},
          {17, "VarDisp"},
          {4, "("},
          {5, ")"},
          {6, ";"}}},
        {"voidx void(", {{17, "voidx"}, {12, "void"}, {4, "("}}},
        {"int double string ... * ,",
         {{13, "int"}, {14, "double"}, {15, "string"}, {11, "..."}, {7, "*"}, {8, ","}}},
        {"-12 -12.5 1e3 + 5", {{18, "-12"}, {19, "-12.5"}, {19, "1e3"}, {0, "+"}, {18, "5"}}},
        {"0x10", {{18, "0"}, {17, "x10"}}},
        {"+inf", {{0, "+"}, {17, "inf"}}},
        {"1e 2.", {{18, "1"}, {17, "e"}, {19, "2."}}},
        {"a /* c\n */ b // x\n c", {{17, "a"}, {17, "b"}, {17, "c"}}},
        {"_x9 # $", {{17, "_x9"}, {0, "#"}, {0, "$"}}},
        {"A(1);\0B(2);", {{17, "A"}, {4, "("}, {18, "1"}, {5, ")"}, {6, ";"}}},
    };
    for (const auto& c : cases) {
        // strlen stops at the embedded NUL, so the last case counts 5 characters and needs 6 more,
        // the NUL and "B(2);", to be passed in full. The scanner must still stop at the NUL. The
        // case is picked by its capital A, so no other text here may start with that letter.
        const std::string_view text(c.text, std::strlen(c.text) + (c.text[0] == 'A' ? 6 : 0));
        EXPECT_EQ(scan(text), c.tokens) << c.text;
    }
}

TEST(KispScan, NumbersSaturateAt32Bits) {
    kv_kisp_lexer lx;
    // The first two constants lie one past either end of the 32-bit range and are clamped, not
    // wrapped. 2147483647 still fits and comes through unchanged, and 1e400 is too large for a
    // double and becomes infinity.
    kisp_lexer_init(lx, "2147483648 -2147483649 2147483647 1e400");
    EXPECT_EQ(kisp_lex(lx), KV_TK_INT_CONST);
    EXPECT_EQ(lx.ivalue, INT_MAX);
    EXPECT_EQ(kisp_lex(lx), KV_TK_INT_CONST);
    EXPECT_EQ(lx.ivalue, INT_MIN);
    EXPECT_EQ(kisp_lex(lx), KV_TK_INT_CONST);
    EXPECT_EQ(lx.ivalue, INT_MAX);
    EXPECT_EQ(kisp_lex(lx), KV_TK_DOUBLE_CONST);
    EXPECT_TRUE(std::isinf(lx.dvalue));
}

TEST(KispScan, StringConstants) {
    // The escape character depends on the quote: a backslash in double quotes, a bar in single
    // quotes, where a backslash is plain text. Neighbouring constants join into one token, even
    // across a comment. In the numeric case \101 gives A, \18 gives the single byte 8 and \x
    // without digits gives a NUL. The expected literal is split after \x08, since C++ would
    // otherwise take the next A as another hex digit.
    const struct {
        const char* text;
        std::string value;
    } cases[] = {
        {R"("a\"b\tc")", "a\"b\tc"},
        {"'a|'b|tc'", "a'b\tc"},
        {R"('a\b')", "a\\b"},
        {R"("x" /* joined */ 'y' "z")", "xyz"},
        {R"("\101\18\x41\x")", std::string("A\x08"
                                           "A") +
                                   '\0'},
        {R"("a\")", ""}, // the escaped quote does not close
    };
    for (const auto& c : cases) {
        int error = 0;
        const std::vector<tok> t = scan(c.text, &error);
        // An empty expected value marks a text that must fail, so a valid empty constant cannot be
        // listed in this table.
        if (c.value.empty()) {
            EXPECT_TRUE(t.empty()) << c.text;
            EXPECT_EQ(error, KV_SCAN_STRING_OPEN) << c.text;
        } else {
            // ASSERT leaves the test on a wrong count, because t[0] below needs an element.
            ASSERT_EQ(t.size(), 1u) << c.text;
            EXPECT_EQ(t[0].code, KV_TK_STRING_CONST);
            EXPECT_EQ(t[0].value, c.value) << c.text;
        }
    }
    int error = 0;
    // A line break leaves the constant open and ends the scan, so def is not returned as a name.
    EXPECT_TRUE(scan("\"abc\ndef\"", &error).empty());
    EXPECT_EQ(error, KV_SCAN_STRING_OPEN);
    EXPECT_EQ(scan("a /* open", &error), (std::vector<tok>{{17, "a"}}));
    EXPECT_EQ(error, KV_SCAN_COMMENT_OPEN);
}

// Returns the last message of a failed parse and an empty string on success.
std::string proto_error(const char* text) {
    kv_kisp_msg_list list;
    kv_kisp_prototype p;
    if (kisp_parse_prototype(text, p, &list) == 0)
        return "";
    return list.entries[static_cast<std::size_t>(list.count - 1)].text;
}

// The same p is parsed into repeatedly, so values of an earlier parse must not remain: after the
// three parameters of V, D must count 1, its lone void.
TEST(KispParse, Prototypes) {
    kv_kisp_prototype p;
    ASSERT_EQ(kisp_parse_prototype("void F(int A, ...);", p, nullptr), 0);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.params[1].type, KV_VT_VARARGS);
    // A parameter without a type is an int and its word becomes the name, as with Count. A type
    // without a name, as with double, is accepted too.
    ASSERT_EQ(kisp_parse_prototype("void V(string *Out, Count, double);", p, nullptr), 0);
    EXPECT_EQ(p.name, "V");
    EXPECT_EQ(p.params[0].type, KV_VT_STRING);
    EXPECT_EQ(p.params[0].pointer, 1);
    EXPECT_EQ(p.params[0].name, "Out");
    EXPECT_EQ(p.params[1].type, KV_VT_INT);
    EXPECT_EQ(p.params[1].name, "Count");
    ASSERT_EQ(kisp_parse_prototype("void D(void);", p, nullptr), 0);
    EXPECT_EQ(p.count, 1);
    // A bare name is a full prototype with return type 0. The timer tests register their host
    // callbacks in this form.
    ASSERT_EQ(kisp_parse_prototype("KvTimerInstall", p, nullptr), 0);
    EXPECT_EQ(p.return_type, 0);
    EXPECT_EQ(p.name, "KvTimerInstall");

    std::string seventeen = "void F(";
    for (int i = 0; i < 17; ++i)
        seventeen += i == 0 ? "int" : ", int";
    seventeen += ");";
    const std::string long_name = "void " + std::string(51, 'n') + "();";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"void F(int A, ..., int B);", ") expected"},
        {seventeen, "too many parameter (max=16)"},
        {"Name extra", "no extra token allowed / type expected"},
        {"void F(int); x", "no extra token allowed"},
        {"( F();", "type-identifier expected"},
        {"void F(int, 5);", "type-identifier expected"},
        {"void 5();", "function_name expected"},
        {long_name, "function_name expected"},
        {"void F int);", "( expected"},
        {"void F(int A B);", ", or ) expected"},
        {"void F(int)", "; expected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proto_error(c.text.c_str()), c.error) << c.text;
    // 50 characters is the longest name accepted, next to the failing 51 above. The temporary
    // string lives until the full expression ends, so the pointer holds during the call.
    EXPECT_EQ(proto_error(("void " + std::string(50, 'n') + "();").c_str()), "");
}

std::string call_error(const std::string& text, messages* all = nullptr) {
    kv_kisp_lexer lx;
    kisp_lexer_init(lx, text);
    kv_kisp_msg_list list;
    kv_kisp_args args;
    std::string name;
    while (kisp_lex(lx) != KV_TK_END) {
        // The token was read just to see whether the text has ended. It is the function name, so
        // it must go back before the call is parsed.
        kisp_lex_push_back(lx);
        if (kisp_parse_call(lx, name, args, &list) != 0)
            break;
    }
    if (lx.error != 0)
        kisp_report_position(lx, &list);
    if (all != nullptr)
        *all = list_of(&list);
    return list.count > 0 ? list.entries[static_cast<std::size_t>(list.count - 1)].text : "";
}

TEST(KispParse, Calls) {
    std::string seventeen = "F(";
    for (int i = 0; i < 17; ++i)
        seventeen += i == 0 ? "1" : ",1";
    seventeen += ");";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"F(1, a, 2.5, \"s\"); G();", ""},
        {seventeen, "too many parameter (max=16)"},
        {"5();", "function_name expected"},
        {std::string(51, 'f') + "();", "function_name expected"},
        {"F 1);", "( expected"},
        {"F(1)", "; expected"},
        {"F(1,);", "constant or variable expected"},
        {"F(1 2);", ", or ) expected"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call_error(c.text), c.error) << c.text;
    EXPECT_EQ(call_error(std::string(50, 'f') + "();"), "");
}

TEST(KispParse, PositionReports) {
    // Cut at both ends: 40 characters before the error column, 60 shown.
    const std::string both = std::string(70, ' ') + "F(1 2); " + std::string(40, 'y');
    // Near the end of the text the shown part starts 61 characters before it.
    const std::string end = std::string(80, ' ') + "F(1 2);";
    // In the text cut at both ends the error is at index 74, so the shown part starts at 74 - 40 =
    // 34. The caret then stands at 4 + 40 = 44, behind the leading dots, which equals the 15
    // characters of "line: 1 col:75 " plus 29 dashes.
    const struct {
        std::string text;
        messages report;
    } cases[] = {
        {"F(1 2);", {{"F(1 2);", 0}, {"----^ line: 1 col: 5 ", 0}, {", or ) expected", 321}}},
        {"A();\nB();\n  C(x y);",
         {{"  C(x y);", 0}, {"------^ line: 3 col: 7 ", 0}, {", or ) expected", 321}}},
        {both,
         {{"... " + both.substr(34, 60) + " ...", 0},
          {"line: 1 col:75 " + std::string(29, '-') + "^ ", 0},
          {", or ) expected", 321}}},
        {end,
         {{"... " + end.substr(26, 60) + " ...", 0},
          {"line: 1 col:85 " + std::string(47, '-') + "^ ", 0},
          {", or ) expected", 321}}},
        {"F(\"abc\n\");",
         {{"string-const not closed", 0},
          {"F(\"abc", 0},
          {"--^ line: 1 col: 3 ", 0},
          {"constant or variable expected", 321}}},
        {"F(); /* open",
         {{"comment not closed", 0}, {"F(); /* open", 0}, {"-----^ line: 1 col: 6 ", 0}}},
    };
    for (const auto& c : cases) {
        messages all;
        call_error(c.text, &all);
        EXPECT_EQ(all, c.report) << c.text;
    }
}

} // namespace
