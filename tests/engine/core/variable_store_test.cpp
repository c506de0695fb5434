/*
 * Exercises a store of named, typed variables: defining and finding them, turning values into
 * text, expanding references inside text, registering functions and listing the contents. The
 * fixture gives each test a fresh store and resets the engine globals around it, because a null
 * store pointer stands for one engine-wide store that would otherwise leak between tests. Most
 * calls answer with a status, 0 for success, and the tests check both that number and what is left
 * in the variable or output afterwards. The expansion tests concentrate on the limits for nesting
 * depth and text length, partly in a child with capped memory and time.
 */
#include "engine/core/engine_globals.h"
#include "engine/core/variable_store.h"

#include "capped_child.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using namespace kelvo;

class VariableStore : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that no engine-wide store is left over; some tests rely on a
        // null store being refused until they create it.
        engine_globals_reset();
        ASSERT_EQ(Variable_store_create(&store_), 0);
    }
    void TearDown() override {
        // Takes the address of the pointer, so that it can set the fixture's pointer to null as
        // well as release the store.
        Variable_store_free(&store_);
        EXPECT_EQ(store_, nullptr);
        engine_globals_reset();
    }
    int define_text(const char* name, const char* text, std::uint32_t flags = 0) {
        return Variable_define(store_, name, flags, text, KV_VT_STRING);
    }
    // Passes the address of a parameter that is gone once the call returns. That works for
    // KV_VT_INT because the number is taken during the call; KV_VT_INT_PTR would need storage that
    // lives on.
    int define_int(const char* name, std::int32_t v, std::uint32_t flags = 0) {
        return Variable_define(store_, name, flags, &v, KV_VT_INT);
    }
    std::string text_of(const char* name) {
        return Variable_get_text(store_, name).value_or("<none>");
    }
    kv_var_store* store_ = nullptr;
};

TEST_F(VariableStore, DefineTypesAndConstants) {
    EXPECT_EQ(define_text("v", "abc"), 0);
    // With KV_VAR_SAME_TYPE a change from text to integer is refused with 312 and "abc" survives.
    // The same call without the flag, two lines on, changes type and value.
    EXPECT_EQ(define_int("v", 5, KV_VAR_SAME_TYPE), 312);
    EXPECT_EQ(text_of("v"), "abc");
    EXPECT_EQ(define_int("v", 5), 0);
    EXPECT_EQ(Variable_find(store_, "v", 0)->type, KV_VT_INT);
    EXPECT_EQ(text_of("v"), "5");

    EXPECT_EQ(define_text("c", "one", KV_VAR_CONST), 0);
    struct Case {
        const char* value;
        int type;
        std::uint32_t flags;
        int status;
        const char* after;
    };
    const std::int32_t seven = 7;
    // The rows run in order on one constant, so each starts from what the row before left. Writing
    // the equal value "one" passes, a different text gives 314, a different type 312, and
    // KV_VAR_REPLACE_CONST lets "two" in.
    for (Case c : {Case{"one", KV_VT_STRING, 0, 0, "one"}, Case{"two", KV_VT_STRING, 0, 314, "one"},
                   Case{nullptr, KV_VT_INT, 0, 312, "one"},
                   Case{"two", KV_VT_STRING, KV_VAR_REPLACE_CONST, 0, "two"}}) {
        // The integer row has no text, so its value comes from seven; like other numbers it is
        // passed by address.
        const void* value = c.type == KV_VT_INT ? static_cast<const void*>(&seven) : c.value;
        EXPECT_EQ(Variable_define(store_, "c", c.flags, value, c.type), c.status) << c.value;
        EXPECT_EQ(text_of("c"), c.after);
    }

    // A type without a value of its own: a new variable stays with that type, an old one as it is.
    EXPECT_EQ(Variable_define(store_, "t7", 0, nullptr, 7), 310);
    // Filled with its own address, and type with -1, so the checks below prove that both outputs
    // are written even though the call reports 310.
    const void* value = &value;
    int type = -1;
    EXPECT_EQ(Variable_get(store_, "t7", 0, &value, &type), 310);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(Variable_define(store_, "v", 0, nullptr, 1), 310);
    EXPECT_EQ(text_of("v"), "5");

    // Escapes are decoded in a copy; the caller's text stays as it was.
    char raw[] = "a\\tb\\x41";
    EXPECT_EQ(define_text("e", raw, KV_VAR_UNESCAPE), 0);
    EXPECT_STREQ(raw, "a\\tb\\x41");
    EXPECT_EQ(text_of("e"), "a\tbA");
    // A null text is accepted and stored as an empty one, not as a missing variable.
    EXPECT_EQ(define_text("n", nullptr), 0);
    EXPECT_EQ(text_of("n"), "");

    EXPECT_EQ(define_text("", "x"), 304);
    EXPECT_EQ(Variable_define(nullptr, "x", 0, "x", KV_VT_STRING), 304); // no engine-wide store
}

TEST_F(VariableStore, LookupRules) {
    define_text("ABC", "upper");
    define_text("abc", "lower"); // without the case flag this sets ABC
    EXPECT_EQ(text_of("ABC"), "lower");
    EXPECT_EQ(Variable_find(store_, "aBc", KV_VAR_CASE), nullptr);
    // The case flag makes this a second variable beside "ABC", which the earlier define without
    // the flag had overwritten.
    define_text("abc", "own", KV_VAR_CASE);
    EXPECT_EQ(Variable_find(store_, "abc", KV_VAR_CASE)->value.text, "own");

    define_text("f", "function f");
    // Without KV_VAR_WHOLE_NAME the name ends at the opening parenthesis, so a call written as
    // "f(x)" finds the variable f. Expansion of "$(f(1))" depends on this.
    EXPECT_EQ(Variable_find(store_, "f(x)", 0)->name, "f");
    EXPECT_EQ(Variable_find(store_, "f(x)", KV_VAR_WHOLE_NAME), nullptr);
    // Neither a shorter nor a longer name matches: "ab" and "abcd" both miss "abc".
    EXPECT_EQ(Variable_find(store_, "ab", 0), nullptr);
    EXPECT_EQ(Variable_find(store_, "abcd", 0), nullptr);

    ::setenv("VELMAR_TEST_ONLY_ENV", "from the environment", 1);
    const void* value = nullptr;
    int type = 0;
    // A name that the store doesn't hold is looked up in the environment and comes back as a
    // string.
    EXPECT_EQ(Variable_get(store_, "VELMAR_TEST_ONLY_ENV", 0, &value, &type), 0);
    EXPECT_EQ(type, KV_VT_STRING);
    EXPECT_STREQ(static_cast<const char*>(value), "from the environment");
    EXPECT_EQ(text_of("VELMAR_TEST_ONLY_ENV"), "from the environment");
    // 302 says that the name is unknown in both places, while 304 below is for an unusable
    // argument such as an empty name.
    EXPECT_EQ(Variable_get(store_, "VELMAR_TEST_NOWHERE", 0, &value, &type), 302);
    EXPECT_EQ(text_of("VELMAR_TEST_NOWHERE"), "<none>");
    EXPECT_EQ(Variable_get(store_, "", 0, &value, &type), 304);

    // A null store is the engine-wide one: 304 until it exists.
    EXPECT_EQ(Variable_get(nullptr, "g", 0, &value, &type), 304);
    ASSERT_EQ(Variable_store_init_global(), 0);
    EXPECT_EQ(Variable_define(nullptr, "g", 0, "global", KV_VT_STRING), 0);
    EXPECT_EQ(Variable_get(nullptr, "g", 0, &value, &type), 0);
    EXPECT_STREQ(static_cast<const char*>(value), "global");
    // The engine-wide store is separate: a name defined there isn't found through the fixture's
    // store.
    EXPECT_EQ(Variable_find(store_, "g", 0), nullptr);
}

TEST_F(VariableStore, ValuesAsText) {
    const double half = 2.5, big = 1e20;
    std::int32_t held = -17;
    double held_d = 0.125;
    define_int("i", 42);
    Variable_define(store_, "d", 0, &half, KV_VT_DOUBLE);
    Variable_define(store_, "big", 0, &big, KV_VT_DOUBLE);
    Variable_define(store_, "pi", 0, &held, KV_VT_INT_PTR);
    Variable_define(store_, "pd", 0, &held_d, KV_VT_DOUBLE_PTR);
    // The pointer types for numbers get the address of the number, but for text the character
    // pointer itself is passed.
    Variable_define(store_, "pt", 0, "elsewhere", KV_VT_TEXT_PTR);
    Variable_define(store_, "fn", 0, &held, KV_VT_FUNCTION);
    Variable_define(store_, "i0", 0, nullptr, KV_VT_INT);
    EXPECT_EQ(text_of("i"), "42");
    EXPECT_EQ(text_of("d"), "2.5");
    EXPECT_EQ(text_of("big"), "1e+20");
    EXPECT_EQ(text_of("pi"), "-17");
    held = 3; // pointer types follow the value held elsewhere
    EXPECT_EQ(text_of("pi"), "3");
    EXPECT_EQ(text_of("pd"), "0.125");
    EXPECT_EQ(text_of("pt"), "elsewhere");
    // A function address has no text form, so the result is missing rather than empty.
    EXPECT_EQ(text_of("fn"), "<none>");
    // An integer defined with a null value reads as 0.
    EXPECT_EQ(text_of("i0"), "0");
    EXPECT_EQ(Variable_type_name(KV_VT_CALLBACK), "CAB");
    // A type without a name gives a question mark and two digits, 7 becoming "?07", which keeps to
    // the three characters of the listing's type column.
    EXPECT_EQ(Variable_type_name(13), "?13");
    EXPECT_EQ(Variable_type_name(7), "?07");
}

struct Expansion {
    const char* text;
    // When this isn't 0, result repeats the input, because a failed expansion must leave the text
    // untouched.
    int status;
    const char* result; // the text afterwards
    const char* message;
};

TEST_F(VariableStore, ExpandReferences) {
    define_text("x", "X");
    define_text("n", "x");
    define_text("pre_x", "P");
    define_text("f", "F");
    define_text("d", "$$x"); // expands to "$x", which is not scanned again
    define_text("self", "<$self>");
    define_text("long", std::string(40, 'L').c_str());
    ::setenv("VELMAR_TEST_EXPAND_ENV", "/home/velmar", 1);
    const std::string unknown = "$" + std::string(40, 'u');
    // The tests pass a size of 64, which leaves 63 characters. "$long$long" needs 40 + 40 = 80 and
    // fails. In "$($n)" the inner reference is expanded first and gives the name x, then $(x)
    // gives "X"; "${pre_$n}" becomes pre_x in the same way. In "$x.y" the dot ends the name. The
    // message for the unknown name shows only the start of its 40 characters.
    const Expansion cases[] = {
        {"a$$b", 0, "a$b", ""},
        {"$x", 0, "X", ""},
        {"<$(x)|${x}|$x.y>", 0, "<X|X|X.y>", ""},
        {"$(f(1))z", 0, "Fz", ""}, // nested parentheses stay in the name; "f(1)" finds f
        {"$($n)|${pre_$n}", 0, "X|P", ""},
        {"$d", 0, "$x", ""},
        {"$VELMAR_TEST_EXPAND_ENV/sub", 0, "/home/velmar/sub", ""},
        {"abc$", 301, "abc$", "internal error (no name, no content)"},
        {unknown.c_str(), 301, unknown.c_str(),
         "unknown referenced variable \"uuuuuuuuuuuuuuuuuuuuuuuuuuuuuu\""},
        {"$self", 306, "$self", "too many recursions (max=10)"},
        {"$long$long", 301, "$long$long", "length of variable exceeds internal limit (80 > 63)"},
    };
    for (const Expansion& c : cases) {
        std::string text = c.text;
        // Starts out stale so that a successful expansion has to clear it.
        std::string message = "stale";
        EXPECT_EQ(Variable_expand(store_, {}, text, 64, &message), c.status) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
        EXPECT_EQ(message, c.message) << c.text;
    }

    // With a name the variable's value is expanded.
    std::string out = "unchanged";
    EXPECT_EQ(Variable_expand(store_, "d", out, 64, nullptr), 0);
    EXPECT_EQ(out, "$x");
}

TEST_F(VariableStore, ExpansionDepthLimit) {
    // c0 -> c1 -> ... -> c<n-1> = "end"
    auto chain = [&](int n) {
        // Cleared for each chain, so that a link of an earlier chain can't stand in for one of
        // this chain.
        Variable_store_clear(store_);
        for (int i = 0; i < n; ++i) {
            std::string name = std::string("c") + std::to_string(i);
            // For n = 3 the values are c0 = "$c1", c1 = "$c2" and c2 = "end", so n is also the
            // number of variables opened inside each other.
            std::string value = i + 1 < n ? std::string("$c") + std::to_string(i + 1) : "end";
            define_text(name.c_str(), value.c_str());
        }
        std::string text = "$c0";
        std::string message;
        int status = Variable_expand(store_, {}, text, 300, &message);
        return std::make_pair(status, status == 0 ? text : message);
    };
    EXPECT_EQ(chain(5), std::make_pair(0, std::string("end")));
    EXPECT_EQ(chain(11), std::make_pair(306, std::string("too many recursions (max=10)")));
}

TEST_F(VariableStore, ExpandStatic) {
    define_text("x", "X");
    int status = -1;
    // The input is cut to 299 characters before expansion: 350 letters come back as 299 with
    // status 0.
    EXPECT_EQ(Variable_expand_static(store_, std::string(350, 'a'), &status, nullptr),
              std::string(299, 'a'));
    EXPECT_EQ(status, 0);
    // 297 + 2 = 299 characters just fit, so the reference at the end is still whole and is
    // expanded.
    EXPECT_EQ(Variable_expand_static(store_, std::string(297, 'a') + "$x", &status, nullptr),
              std::string(297, 'a') + "X");
    // 298 + 1 characters of "$x" cut to "$" at the end: the expansion fails, the text stays.
    std::string message;
    EXPECT_EQ(Variable_expand_static(store_, std::string(298, 'a') + "$x", &status, &message),
              std::string(298, 'a') + "$");
    EXPECT_EQ(status, 301);
}

// Levels v1 .. v<levels>, each referring to the level below `fan` times; v0 holds the leaf.
// Expanded whole, v<levels> is fan^levels leaves long.
void nested(kv_var_store* store, int levels, int fan, const std::string& leaf) {
    // ASSERT_EQ returns from this helper only, and needs it to return void; a calling test goes on
    // after a failure here.
    ASSERT_EQ(Variable_define(store, "v0", 0, leaf.c_str(), KV_VT_STRING), 0);
    for (int k = 1; k <= levels; ++k) {
        // With a fan of 2, v2 becomes "$(v1)$(v1)".
        std::string value;
        for (int i = 0; i < fan; ++i)
            value += "$(v" + std::to_string(k - 1) + ")";
        const std::string name = "v" + std::to_string(k);
        ASSERT_EQ(Variable_define(store, name.c_str(), 0, value.c_str(), KV_VT_STRING), 0);
    }
}

TEST_F(VariableStore, NestedReferencesStopAtTheLimitInBoundedTimeAndMemory) {
    // Eight levels and the text itself: the deepest nesting there is. Whole, these expansions
    // would need 60^8 * 10 bytes (1.7e15) of text, or 60^8 steps to find that every leaf is
    // empty. Each child may map 256 MB more and use 60 s of processor time.
    constexpr unsigned long long memory = 256ull << 20;
    // Ten-character leaves pass 299 at the 30th leaf (300) and 256 at the 26th (260), so the
    // message shows how early the work stopped. The "$$" leaf gives one character and also stops
    // at 300. The empty leaf never reaches the limit and has to finish within the time allowed.
    const struct {
        const char* leaf;
        std::size_t size; // of the buffer; the limit is one less
        int status;
        const char* text;
    } cases[] = {
        {"0123456789", 300, 301, "length of variable exceeds internal limit (300 > 299)"},
        {"0123456789", 257, 301, "length of variable exceeds internal limit (260 > 256)"},
        {"", 300, 0, ""},
        {"$$", 300, 301, "length of variable exceeds internal limit (300 > 299)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("leaf \"") + c.leaf + "\", size " + std::to_string(c.size));
        nested(store_, 8, 60, c.leaf);
        const velmar_test::capped_end end = velmar_test::run_capped(
            [&] {
                // Runs in the child, where a failed EXPECT would not count for the parent test.
                // The outcome therefore goes back as the return value, and details go to stderr.
                std::string text = "$v8";
                std::string message;
                const int status = Variable_expand(store_, {}, text, c.size, &message);
                const bool ok = status == 0 ? text == c.text : message == c.text;
                if (!ok || status != c.status)
                    std::fprintf(stderr, "status %d, text \"%s\", message \"%s\"\n", status,
                                 text.c_str(), message.c_str());
                return ok && status == c.status;
            },
            memory, 60);
        EXPECT_TRUE(end.passed) << end.how;
    }
    // The configuration's own expansion of a value through its name, to 256 characters.
    nested(store_, 8, 60, "0123456789");
    std::string out = "kept";
    std::string message;
    // v2 would be 60 * 60 * 10 = 36000 characters long; it stops at 260, and out keeps its old
    // text because the expansion failed.
    EXPECT_EQ(Variable_expand(store_, "v2", out, 257, &message), 301);
    EXPECT_EQ(message, "length of variable exceeds internal limit (260 > 256)");
    EXPECT_EQ(out, "kept");
    // A name built from references keeps to the limit as well.
    ASSERT_EQ(define_text("w", "$($v6)"), 0);
    EXPECT_EQ(Variable_expand(store_, "w", out, 300, &message), 301);
    EXPECT_EQ(message, "length of variable exceeds internal limit (300 > 299)");
}

TEST_F(VariableStore, RepeatedReferencesExpandAsOften) {
    // A name met again, at another depth or inside a name, gives what it gave the first time;
    // a failure deeper down still ends the expansion.
    define_text("a", "<$b|$b>");
    define_text("b", "[$c]");
    define_text("c", "c");
    define_text("n", "c");
    define_text("r", "$r");
    // Here b is first met inside a and then directly, and c is also reached through n, whose value
    // is the name "c". Both "${$n}" and "$($n)" therefore give c.
    std::string text = "$a $b $c ${$n} $($n)$a";
    std::string message;
    EXPECT_EQ(Variable_expand(store_, {}, text, 300, &message), 0) << message;
    EXPECT_EQ(text, "<[c]|[c]> [c] c c c<[c]|[c]>");
    // The first $b expands without trouble, but r refers to itself, so the whole text fails with
    // 306.
    text = "$b $r $b";
    EXPECT_EQ(Variable_expand(store_, {}, text, 300, &message), 306);
    EXPECT_EQ(message, "too many recursions (max=10)");
}

// Never called here; the tests only need its address to register and compare.
void host_function() {}

TEST_F(VariableStore, RegisteredFunctions) {
    kv_cb_params params{};
    params[0] = {std::string("first"), 4, 1};
    params[15] = {std::string("last"), 5, 0};
    EXPECT_EQ(Variable_set_cb(store_, "Kv(int a)", host_function, 77, 2, &params, "int Kv(int a)"),
              0);
    // Registering takes the contents out of the caller's array, so afterwards its slots hold no
    // text and a word1 of 0.
    for (const kv_cb_param& p : params) {
        EXPECT_FALSE(p.text.has_value());
        EXPECT_EQ(p.word1, 0);
    }

    kv_var_fn fn = nullptr;
    std::uintptr_t client = 0;
    int count = 0;
    kv_cb_params* slots = nullptr;
    const char* prototype = nullptr;
    EXPECT_EQ(Variable_get_cb(store_, "Kv(int a)", &fn, &client, &count, &slots, &prototype), 0);
    EXPECT_EQ(fn, host_function);
    EXPECT_EQ(client, 77u);
    EXPECT_EQ(count, 2);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ((*slots)[0].text, "first");
    EXPECT_EQ((*slots)[0].word1, 4);
    EXPECT_EQ((*slots)[15].text, "last");
    EXPECT_STREQ(prototype, "int Kv(int a)");
    // The name must match in case, unlike a plain Variable_find without KV_VAR_CASE. Outputs that
    // aren't wanted may be null.
    EXPECT_EQ(Variable_get_cb(store_, "kv(int a)", &fn, nullptr, nullptr, nullptr, nullptr), 302);

    // Registering again replaces; without slots and prototype they are cleared.
    EXPECT_EQ(Variable_set_cb(store_, "Kv(int a)", nullptr, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Variable_get_cb(store_, "Kv(int a)", nullptr, nullptr, nullptr, &slots, &prototype),
              0);
    EXPECT_FALSE((*slots)[0].text.has_value());
    EXPECT_EQ(prototype, nullptr);

    define_text("plain", "text");
    // An existing text variable isn't turned into a function (312), and asking for it as one gives
    // 302, as if the name were unknown.
    EXPECT_EQ(Variable_set_cb(store_, "plain", host_function, 0, 0, nullptr, nullptr), 312);
    EXPECT_EQ(Variable_get_cb(store_, "plain", nullptr, nullptr, nullptr, nullptr, nullptr), 302);

    EXPECT_EQ(Variable_cb_params_free(nullptr), 304);
    params[3].text = "p";
    // Empties the slots but doesn't release the array, which lives on the stack here.
    EXPECT_EQ(Variable_cb_params_free(&params), 0);
    EXPECT_FALSE(params[3].text.has_value());
}

TEST_F(VariableStore, ListingFormat) {
    const double d = 0.5;
    define_int("count", -3);
    Variable_define(store_, "ratio", 0, &d, KV_VT_DOUBLE);
    define_text("a_rather_long_variable_name", std::string(60, 's').c_str(), KV_VAR_CONST);
    Variable_set_cb(store_, "cb", host_function, 0, 0, nullptr, "void cb()");
    Variable_define(store_, "ptr", 0, &d, KV_VT_FUNCTION);

    ::testing::internal::CaptureStdout();
    Variable_store_list(store_, 3, KV_VAR_LIST_HEADER);
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The newest variable comes first. Names are cut to 20 characters and contents to 50. The
    // prototype is padded to 50 as well (9 + 41 blanks), while numbers aren't. C marks the
    // constant, and the lv column repeats the 3 passed in the call.
    const std::string expected =
        "Varname              typ c lv content\n" + std::string(70, '-') + "\n" +
        "ptr                  FCT    3 \n"
        "cb                   CAB    3 void cb()" +
        std::string(41, ' ') + "\n" + "a_rather_long_variab STR C  3 " + std::string(50, 's') +
        "\n"
        "ratio                DBL    3 0.5\n"
        "count                INT    3 -3\n";
    EXPECT_EQ(out, expected);

    ::testing::internal::CaptureStdout();
    Variable_store_list(store_, 12, 0);
    // Without the header flag the output starts with the first variable. The level is
    // right-aligned, so 12 takes one of the blanks in front of 3, and the line has 31 characters
    // with its newline.
    EXPECT_EQ(::testing::internal::GetCapturedStdout().substr(0, 31),
              "ptr                  FCT   12 \n");
}

} // namespace
