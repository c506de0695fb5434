// The script-interpreter exports in process: host functions registered by prototype and called
// from scripts, their argument blocks, variables by scope, element code run by name and
// position, the context's message list, statuses without a context, and the trace lines.
#include "engine/api/session.h"
#include "engine/core/engine_globals.h"
#include "engine/core/error_report.h"
#include "headless_session.h"
#include "kelvo.h"
#include "platform/window/window.h"
#include "trace_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kelvo;
namespace wnd = platform::wnd;

using api_test::kConfig;

using api_trace::g_lines;
using api_trace::g_recorder;
using Messages = std::vector<std::pair<std::string, int>>;

// What a host function saw of its call, read through the argument exports.
struct Call {
    // The zero default equals what a view's context passes, so a test on this field alone cannot
    // show that the call happened. The size of g_calls shows that.
    std::uintptr_t context_client = 0;
    std::uintptr_t client = 0;
    // The count and first start at -1, a value no test passes, so an export that never wrote its
    // output shows up.
    int32_t count = -1;
    // Arguments are numbered from 1 but stored from 0, so types[1] belongs to argument 2.
    std::vector<int32_t> types;
    int32_t first = -1;
    std::string second;
    std::string obj; // OBJ of the running frame (scope 40)
};
// Calls stand in the order they began: a nested call is appended after the one that started it,
// because host_fn records itself before it runs g_extra.
std::vector<Call> g_calls;
// The block of the call that began last. It is kept so that a test can offer it again after the
// call has ended; the tests do not own it.
kelvo_kisp_args* g_kept = nullptr;
// Work a test adds to the host function, on its block.
std::function<void(kelvo_kisp_args*)> g_extra;

// "void HostFn(int Count, string *Out);": notes its call, then sets its second argument when
// that is a text.
void host_fn(std::uintptr_t context_client, std::uintptr_t client, kelvo_kisp_args* args) {
    Call c;
    c.context_client = context_client;
    c.client = client;
    Kelvo_kisp_cbs_argc(args, &c.count, nullptr);
    // For HostFn(7, v) the loop asks for arguments 1 and 2 and leaves {int, string} in types.
    for (int32_t n = 1; n <= c.count; ++n) {
        int32_t type = 0;
        Kelvo_kisp_cbs_typ_get(args, n, &type, nullptr);
        c.types.push_back(type);
    }
    Kelvo_kisp_cbs_int_get(args, 1, &c.first, nullptr);
    const char* text = nullptr;
    // A failed read hands back a null text, which must not reach std::string, so second then stays
    // empty. The copy is needed because the record outlives the block.
    if (Kelvo_kisp_cbs_str_get(args, 2, &text, nullptr) == 0)
        c.second = text;
    const void* obj = nullptr;
    int32_t type = 0;
    // The scope is read and written by the lookup: going in it limits the search to the running
    // frame, coming out it names the scope that answered.
    int32_t scope = KELVO_KISP_FRAME;
    if (Kelvo_kisp_var_get("OBJ", &obj, &type, &scope, nullptr) == 0 && type == KELVO_KISP_STRING)
        c.obj = static_cast<const char*>(obj);
    // The record is stored before the write below, so second keeps the text the script passed in.
    // It is also stored before g_extra, which may count on this call being in g_calls already.
    g_calls.push_back(c);
    g_kept = args;
    // The count is tested first because types has only that many entries; a void prototype leaves
    // it empty. A double as second argument, as in Nums, is left alone.
    if (c.count >= 2 && c.types[1] == KELVO_KISP_STRING)
        Kelvo_kisp_cbs_str_set(args, 2, "changed", nullptr);
    // This runs last and may start further scripts that enter host_fn again, so g_extra has to
    // tell the nested calls apart by itself.
    if (g_extra)
        g_extra(args);
}

// The same text is compared with what callback_get returns and with the message that quotes the
// prototype, so any change here must suit both.
constexpr const char* kHostFn = "void HostFn(int Count, string *Out);";

// A started session whose drawing 1 (bounds 0..100) shows on a headless window's view, so that
// a script context is current; the host function registered in the view's scope with client 77.
class KispApiTest : public api_test::HeadlessSessionTest {
protected:
    // The globals outlive each test and are emptied before anything can call host_fn. The
    // registration comes after the base SetUp because the view's scope needs a current context;
    // without one the call answers 304.
    void SetUp() override {
        g_calls.clear();
        g_kept = nullptr;
        g_extra = nullptr;
        HeadlessSessionTest::SetUp();
        ASSERT_EQ(Kelvo_kisp_callback_set(kHostFn, host_fn, 77, KELVO_KISP_VIEW, nullptr), 0);
    }
    // The lambdas in g_extra capture locals of the test body, which are gone by now. Dropping the
    // function first keeps anything the session's end might run from reaching them.
    void TearDown() override {
        g_extra = nullptr;
        HeadlessSessionTest::TearDown();
    }

    // Runs a script and checks that the returned status and the one written through the pointer
    // agree. The -1 start would expose a status that was never written.
    static int32_t exec(const char* script, int32_t flags = 0) {
        int32_t s = -1;
        const int32_t answer = Kelvo_kisp_exec_string(script, flags, nullptr, 0, 0, &s);
        EXPECT_EQ(answer, s);
        return answer;
    }
    // The context's messages, cleared.
    static Messages messages() {
        // Each text is copied into the list before the next message is fetched. Because the
        // context is cleared at the end, a second call gives an empty list, and tests also call
        // this just to drop old messages.
        Messages all;
        const char* text = nullptr;
        int32_t code = 0;
        for (int32_t s = Kelvo_kisp_error_get_first(&text, &code, nullptr); s == 0;
             s = Kelvo_kisp_error_get_next(&text, &code, nullptr))
            all.emplace_back(text, code);
        EXPECT_EQ(Kelvo_kisp_error_clear(nullptr), 0);
        return all;
    }
    static std::string string_var(const char* name, int32_t scope) {
        const void* value = nullptr;
        int32_t type = 0;
        if (Kelvo_kisp_var_get(name, &value, &type, &scope, nullptr) != 0 ||
            type != KELVO_KISP_STRING)
            return "<none>";
        return static_cast<const char*>(value);
    }
    // A line named name with code for the event, picked alone.
    static void coded_line(double x, const char* name, int32_t event, const char* code) {
        // The box reaches one unit past the line on every side. For x = 60 the line runs from
        // (60,10) to (70,20) and the box from (59,9) to (71,21), well clear of a line at x = 10.
        const kelvo_point p[2] = {{x, 10}, {x + 10, 20}};
        const kelvo_point box[2] = {{x - 1, 9}, {x + 11, 21}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, p, 0, nullptr, nullptr, nullptr), 0);
        // The name and the code go to whatever is picked, so an earlier selection has to be
        // dropped first. The new line stays picked on return, and tests that care about the
        // selection clear it themselves.
        Kelvo_pick_clear(nullptr);
        ASSERT_EQ(Kelvo_pick(box, nullptr), 0);
        ASSERT_EQ(Kelvo_pick_set_name(name, nullptr), 0);
        if (code != nullptr) {
            // The length counts the terminating zero: "HostFn(3, v);" is 13 characters and is
            // passed as 14.
            const auto length = static_cast<int32_t>(std::strlen(code) + 1);
            ASSERT_EQ(Kelvo_pick_set_assoz(event, 0, code, length, nullptr), 0);
        }
    }
};

// ---- Host functions ---------------------------------------------------------------------------

TEST_F(KispApiTest, ViewFunctionGetsAConstantAndAVariableAndWritesTheVariable) {
    // In VarDef the 3 is the text type and the 30 the view's scope, the same numbers the trace
    // test prints for KELVO_KISP_STRING and KELVO_KISP_VIEW. The variable starts as an empty text.
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30); HostFn(7, v);"), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    const Call& c = g_calls[0];
    EXPECT_EQ(c.client, 77u);
    EXPECT_EQ(c.context_client, 0u); // a view's context passes 0
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.types, (std::vector<int32_t>{KELVO_KISP_INT, KELVO_KISP_STRING}));
    EXPECT_EQ(c.first, 7);
    EXPECT_EQ(c.second, "");
    // The host function set its argument 2, and the new text has reached the script's variable
    // once the run is over.
    EXPECT_EQ(string_var("v", KELVO_KISP_SEARCH), "changed");
    EXPECT_TRUE(messages().empty());

    // The registration reads back from the view's scope with its prototype.
    kelvo_kisp_function fn = nullptr;
    uintptr_t client = 0;
    int32_t scope = -1;
    const char* prototype = nullptr;
    EXPECT_EQ(Kelvo_kisp_callback_get("HostFn", &fn, &client, &scope, &prototype, nullptr), 0);
    EXPECT_EQ(fn, &host_fn);
    EXPECT_EQ(client, 77u);
    EXPECT_EQ(scope, KELVO_KISP_VIEW);
    EXPECT_STREQ(prototype, kHostFn);
    // Names are case-sensitive. A failed lookup also resets its outputs, so the function and scope
    // found just before do not linger.
    EXPECT_EQ(Kelvo_kisp_callback_get("hostfn", &fn, &client, &scope, &prototype, nullptr), 302);
    EXPECT_EQ(fn, nullptr);
    EXPECT_EQ(scope, 0);
}

// The end of a session frees the process store; the next start registers the built-ins again.
TEST_F(KispApiTest, BuiltInsComeBackAfterARestart) {
    // The restart discards the fixture's view and its HostFn registration, so the view is formed
    // and assigned again before any script can run. Only built-in functions are used afterwards.
    ASSERT_EQ(Kelvo_exit(nullptr), 0);
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
    EXPECT_EQ(Kelvo_view_form(win(), nullptr), 0);
    EXPECT_EQ(Kelvo_view_assign(win(), nullptr), 0);
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30);"), 0);
    EXPECT_EQ(exec("PickClear();"), 0);
    EXPECT_EQ(messages(), Messages{});
}

TEST_F(KispApiTest, BareNameIsRegisteredButNoScriptFunction) {
    // A name without return type and parameter list is accepted and reads back with an empty
    // prototype, but a script that calls it fails and host_fn is not entered.
    EXPECT_EQ(Kelvo_kisp_callback_set("KvTimerInstall", host_fn, 5, KELVO_KISP_PROCESS, nullptr),
              0);
    int32_t scope = -1;
    const char* prototype = nullptr;
    EXPECT_EQ(
        Kelvo_kisp_callback_get("KvTimerInstall", nullptr, nullptr, &scope, &prototype, nullptr),
        0);
    EXPECT_EQ(scope, KELVO_KISP_PROCESS);
    EXPECT_STREQ(prototype, "");
    EXPECT_EQ(exec("KvTimerInstall();"), 321);
    EXPECT_TRUE(g_calls.empty());
    const Messages m = messages();
    ASSERT_FALSE(m.empty());
    // The first message gives the cause, the last one names the export that failed together with
    // its script text and flags. Other failing runs here are checked in the same way.
    EXPECT_EQ(m.front().first, "callback KvTimerInstall is no Kisp-function");
    EXPECT_EQ(m.back(), (std::pair<std::string, int>{
                            "Error 321 at _kisp_exec_string(\"KvTimerInstall();\", 0)", 321}));
}

TEST_F(KispApiTest, ParseOnlyAndFailingRunsWithTheirMessages) {
    // Parsing alone does not look the function up, so an unknown name passes. The run below fails
    // on the same name.
    EXPECT_EQ(exec("Nowhere(1);", KELVO_KISP_PARSE_ONLY), 0);
    EXPECT_TRUE(messages().empty());
    // The text in the last message is cut to 40 characters.
    const std::string script = "Nowhere(1); " + std::string(60, ' ') + "HostFn(1, v);";
    // The run stops at Nowhere, so HostFn is not reached and its undefined v does not matter.
    EXPECT_EQ(exec(script.c_str()), 321);
    EXPECT_TRUE(g_calls.empty());
    const Messages m = messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m.front().first, "function Nowhere not declared/not found (302)");
    // "Nowhere(1); " takes 12 characters, so the 40 kept ones end with 28 of the 60 blanks and
    // HostFn does not appear in the message.
    EXPECT_EQ(m.back().first,
              "Error 321 at _kisp_exec_string(\"" + script.substr(0, 40) + "\", 0)");
    EXPECT_EQ(m.back().second, 321);
    EXPECT_TRUE(messages().empty());
    // A scanner error: the open string.
    EXPECT_EQ(exec("HostFn(1, \"open);"), 321);
    EXPECT_FALSE(messages().empty());
}

TEST_F(KispApiTest, AtMostTwentyMessagesInACallAndInTheContext) {
    std::vector<int32_t> answers;
    // The lambda tries 21 messages in one call: the first twenty are accepted and the last is
    // answered with 324.
    g_extra = [&answers](kelvo_kisp_args* args) {
        for (int i = 1; i <= 21; ++i)
            answers.push_back(
                Kelvo_kisp_cbs_error_add(args, ("m" + std::to_string(i)).c_str(), i, nullptr));
    };
    // HostFn(2, v) is there to show the stop: if the messages did not end the script, g_calls
    // would hold two entries.
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30); HostFn(1, v); HostFn(2, v);"), 321);
    ASSERT_EQ(answers.size(), 21u);
    EXPECT_EQ(answers[19], 0);
    EXPECT_EQ(answers[20], 324);
    EXPECT_EQ(g_calls.size(), 1u); // the messages stop the script after the call
    const Messages m = messages();
    ASSERT_EQ(m.size(), 20u);
    // The twentieth place holds the host's own m20. The full list leaves no room for the "Error
    // 321 at" line that closes other failed runs.
    EXPECT_EQ(m[19], (std::pair<std::string, int>{"m20", 20}));
    // The write-back of a call that left messages does not happen.
    EXPECT_EQ(string_var("v", KELVO_KISP_VIEW), "");
}

TEST_F(KispApiTest, HostVariablesAreConstantsForScripts) {
    // A variable defined through the export can be read by scripts but not changed by them, unlike
    // one made with VarDef in a script.
    EXPECT_EQ(Kelvo_kisp_var_define("hv", KELVO_KISP_STRING, KELVO_KISP_VIEW, nullptr), 0);
    EXPECT_EQ(exec("HostFn(1, hv);"), 321);
    // The function was called all the same. The refusal comes afterwards, when its changed
    // argument is to be written back to hv.
    ASSERT_EQ(g_calls.size(), 1u);
    const Messages m = messages();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0].first, "parm 2: error at var_set hv (314), prototype is");
    EXPECT_EQ(m[1].first, kHostFn);
    EXPECT_EQ(string_var("hv", KELVO_KISP_VIEW), "");
    // The host itself changes it; a script still cannot.
    EXPECT_EQ(Kelvo_kisp_var_set("hv", "host", KELVO_KISP_STRING, KELVO_KISP_SEARCH, nullptr), 0);
    EXPECT_EQ(string_var("hv", KELVO_KISP_VIEW), "host");
    EXPECT_EQ(exec("VarDef(\"hv\", 3, 30);"), 321);
    // Drops the messages of the refused VarDef, so that the first message read further down
    // belongs to the run with hp.
    messages();
    EXPECT_EQ(string_var("hv", KELVO_KISP_VIEW), "host");
    // Setting a variable in a named scope creates it if needed; hp was not defined before. It is
    // as constant for scripts as one made by var_define.
    EXPECT_EQ(Kelvo_kisp_var_set("hp", "p", KELVO_KISP_STRING, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(exec("HostFn(1, hp);"), 321);
    EXPECT_EQ(messages()[0].first, "parm 2: error at var_set hp (314), prototype is");
    EXPECT_EQ(string_var("hp", KELVO_KISP_PROCESS), "p");
}

TEST_F(KispApiTest, VariablesByScopeAndTheEnvironment) {
    const double half = 0.5;
    EXPECT_EQ(Kelvo_kisp_var_set("d", &half, KELVO_KISP_DOUBLE, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_var_set("s", "view", KELVO_KISP_STRING, KELVO_KISP_VIEW, nullptr), 0);
    const void* value = nullptr;
    int32_t type = 0;
    // The search goes in as KELVO_KISP_SEARCH and comes back as the process scope, where d was
    // found.
    int32_t scope = KELVO_KISP_SEARCH;
    EXPECT_EQ(Kelvo_kisp_var_get("d", &value, &type, &scope, nullptr), 0);
    EXPECT_EQ(type, KELVO_KISP_DOUBLE);
    EXPECT_EQ(scope, KELVO_KISP_PROCESS);
    EXPECT_EQ(*static_cast<const double*>(value), 0.5);
    // Asking for one scope does not fall back to another: s exists in the view's scope only, so
    // the answer is 302 with a null value and scope 0.
    scope = KELVO_KISP_PROCESS;
    EXPECT_EQ(Kelvo_kisp_var_get("s", &value, &type, &scope, nullptr), 302);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(scope, 0);
    // A type of its own for an existing variable, another scope, no running frame.
    const int32_t one = 1;
    EXPECT_EQ(Kelvo_kisp_var_set("s", &one, KELVO_KISP_INT, KELVO_KISP_VIEW, nullptr), 312);
    EXPECT_EQ(Kelvo_kisp_var_set("s", &one, KELVO_KISP_INT, 50, nullptr), 330);
    EXPECT_EQ(Kelvo_kisp_var_set("f", &one, KELVO_KISP_INT, KELVO_KISP_FRAME, nullptr), 311);
    // The unknown type is refused with 310 and not with the 312 of a type that differs from the
    // variable's own.
    EXPECT_EQ(Kelvo_kisp_var_set("s", &one, 10, KELVO_KISP_VIEW, nullptr), 310);
    EXPECT_EQ(Kelvo_kisp_var_set("nowhere", &one, KELVO_KISP_INT, KELVO_KISP_SEARCH, nullptr), 302);
    scope = KELVO_KISP_FRAME;
    EXPECT_EQ(Kelvo_kisp_var_get("s", &value, &type, &scope, nullptr), 311);
    EXPECT_EQ(Kelvo_kisp_var_define("n", 6, KELVO_KISP_VIEW, nullptr), 310);
    // Defining in the frame scope is refused as a scope, with 330, while setting or reading there
    // answers 311 because no frame is running.
    EXPECT_EQ(Kelvo_kisp_var_define("n", KELVO_KISP_INT, KELVO_KISP_FRAME, nullptr), 330);
    // Unknown to every scope: the process environment's (scripts never see it).
    ::setenv("KISP_API_TEST_ENV", "from env", 1);
    // The scope has to be set again, since the lookups above wrote to it. Scope 0 after a
    // successful lookup marks a value that came from the environment.
    scope = KELVO_KISP_SEARCH;
    EXPECT_EQ(Kelvo_kisp_var_get("KISP_API_TEST_ENV", &value, &type, &scope, nullptr), 0);
    EXPECT_STREQ(static_cast<const char*>(value), "from env");
    EXPECT_EQ(type, KELVO_KISP_STRING);
    EXPECT_EQ(scope, 0);
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30); HostFn(1, KISP_API_TEST_ENV);"), 321);
    EXPECT_EQ(messages()[0].first, "parm 2: variable KISP_API_TEST_ENV unkown (302)");
    ::unsetenv("KISP_API_TEST_ENV");
}

// ---- Argument blocks --------------------------------------------------------------------------

TEST_F(KispApiTest, ArgumentsByNumberAndBlocksOutsideTheirCall) {
    // The function is registered for the process, not the view, and scripts find it too. Its
    // second argument is a double, so host_fn does not write its usual text.
    ASSERT_EQ(Kelvo_kisp_callback_set("void Nums(string s, double d);", host_fn, 0,
                                      KELVO_KISP_PROCESS, nullptr),
              0);
    struct Read {
        // The start values differ from 0 and null, so the checks can tell an output that was reset
        // on failure from one that was left alone.
        int32_t s_int = -1, d_int = -1, type = -1, zero_int = -1;
        double s_dbl = -1, zero_dbl = -1;
        const char* zero_text = "x";
        int32_t s0 = -1, s3 = -1, s3_text = -1, s3_int = -1, s3_set = -1, status = -1;
    } r;
    g_extra = [&r](kelvo_kisp_args* args) {
        Kelvo_kisp_cbs_int_get(args, 1, &r.s_int, nullptr);
        Kelvo_kisp_cbs_dbl_get(args, 1, &r.s_dbl, nullptr);
        Kelvo_kisp_cbs_int_get(args, 2, &r.d_int, nullptr);
        // Valid numbers are 1 and 2 here. Both 0 and 3 lie outside and answer 304, and the get
        // calls still reset their output to zero or null.
        r.s0 = Kelvo_kisp_cbs_typ_get(args, 0, &r.type, nullptr);
        r.s3 = Kelvo_kisp_cbs_dbl_get(args, 3, &r.zero_dbl, nullptr);
        r.s3_text = Kelvo_kisp_cbs_str_get(args, 3, &r.zero_text, nullptr);
        r.s3_int = Kelvo_kisp_cbs_int_get(args, 3, &r.zero_int, nullptr);
        r.s3_set = Kelvo_kisp_cbs_int_set(args, 3, 1, nullptr);
        // The status belongs to the block and reads back as set. It does not fail the script,
        // which still answers 0.
        Kelvo_kisp_cbs_sts_set(args, 17, nullptr);
        Kelvo_kisp_cbs_sts_get(args, &r.status, nullptr);
    };
    // A text read as a number by the locale-free scanner; a double beyond int32 saturates.
    EXPECT_EQ(exec("Nums(\"12.75xyz\", 30000000000.5);"), 0);
    // The scan stops at the first character that is no part of the number, so "12.75xyz" gives
    // 12.75 as a double and 12 as an integer. 30000000000.5 is beyond 2147483647 and is held at
    // that limit.
    EXPECT_EQ(r.s_int, 12);
    EXPECT_EQ(r.s_dbl, 12.75);
    EXPECT_EQ(r.d_int, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(r.s0, 304);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.s3, 304);
    EXPECT_EQ(r.zero_dbl, 0.0);
    EXPECT_EQ(r.s3_text, 304);
    EXPECT_EQ(r.zero_text, nullptr);
    EXPECT_EQ(r.s3_int, 304);
    EXPECT_EQ(r.zero_int, 0);
    EXPECT_EQ(r.s3_set, 304);
    EXPECT_EQ(r.status, 17);
    // The block kept past its call: every argument function answers 304.
    ASSERT_NE(g_kept, nullptr);
    // The pointer is not null, yet each call below refuses it as it refuses a null block, resets
    // its output, and leaves no message in the context.
    int32_t count = -1;
    const char* text = "x";
    EXPECT_EQ(Kelvo_kisp_cbs_argc(g_kept, &count, nullptr), 304);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Kelvo_kisp_cbs_str_get(g_kept, 1, &text, nullptr), 304);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(Kelvo_kisp_cbs_str_set(g_kept, 1, "late", nullptr), 304);
    EXPECT_EQ(Kelvo_kisp_cbs_error_add(g_kept, "late", 1, nullptr), 304);
    EXPECT_EQ(Kelvo_kisp_cbs_macro(g_kept, "HostFn(1, v);", 0, nullptr), 304);
    EXPECT_EQ(Kelvo_kisp_cbs_argc(nullptr, &count, nullptr), 304);
    EXPECT_TRUE(messages().empty());
}

TEST_F(KispApiTest, MacroRunsInTheCallingFrameAndCountsTowardTheDepth) {
    // A macro's failure goes to the context; the calling script goes on.
    int32_t macro = -1;
    g_extra = [&macro](kelvo_kisp_args* args) {
        // host_fn has already recorded the call, so a size of 1 means the first HostFn. The second
        // one runs no macro and only proves that the script went on.
        if (g_calls.size() == 1)
            macro = Kelvo_kisp_cbs_macro(args, "Nowhere();", 0, nullptr);
    };
    // Scope 40 puts v in the script's own frame.
    EXPECT_EQ(exec("VarDef(\"v\", 3, 40); HostFn(1, v); HostFn(2, v);"), 0);
    EXPECT_EQ(macro, 321);
    EXPECT_EQ(g_calls.size(), 2u);
    const Messages m = messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back().first, "Error 321 at _kisp_cbs_macro(\"Nowhere();\", 0)");

    // A function that runs itself by macro: four nested runs, the fifth refused.
    g_calls.clear();
    std::vector<int32_t> answers;
    g_extra = [&answers](kelvo_kisp_args* args) {
        // The status is stored only after the nested run has returned, so the deepest call stores
        // first and answers.front() is the refused macro. Finding v at each level depends on the
        // macro running in the frame of its caller.
        answers.push_back(Kelvo_kisp_cbs_macro(args, "HostFn(1, v);", 0, nullptr));
    };
    EXPECT_EQ(exec("VarDef(\"v\", 3, 40); HostFn(1, v);"), 0);
    // One call comes from the script and four from macros that were allowed to run. The fifth
    // macro is refused, which gives five answers too. Its message says 6 because the outer script
    // counts as a run.
    EXPECT_EQ(g_calls.size(), 5u);
    EXPECT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers.front(), 321);
    bool limit = false;
    // Each level may add messages of its own, so the text is looked for in the whole list and not
    // at a fixed place.
    for (const auto& [text, code] : messages())
        limit = limit || text.find("too many rekursions (cnt=6)") != std::string::npos;
    EXPECT_TRUE(limit);
}

TEST_F(KispApiTest, AnOuterBlockIsRefusedInsideANestedCall) {
    int32_t outer = -1;
    kelvo_kisp_args* first = nullptr;
    g_extra = [&](kelvo_kisp_args* args) {
        // The first entry is the outer call: it keeps its block and starts a second script, which
        // enters this lambda again with first already set.
        if (first == nullptr) {
            first = args;
            Kelvo_kisp_exec_string("HostFn(2, w);", 0, nullptr, 0, 0, nullptr);
            return;
        }
        int32_t n = 0;
        // The outer call is still open at this point, but only the block of the innermost call is
        // accepted.
        outer = Kelvo_kisp_cbs_argc(first, &n, nullptr);
    };
    // Both variables live in the view's scope, so the nested script, a run of its own, can find w.
    // The refused block leaves no message and does not fail either script.
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30); VarDef(\"w\", 3, 30); HostFn(1, v);"), 0);
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(outer, 304);
    EXPECT_TRUE(messages().empty());
}

// ---- Element code -----------------------------------------------------------------------------

TEST_F(KispApiTest, CodeByPositionKeepsTheHostsSelection) {
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30);"), 0);
    coded_line(10, "plain", 0, nullptr);
    coded_line(60, "coded", 4002, "HostFn(3, v);");
    // The host has picked the plain line.
    Kelvo_pick_clear(nullptr);
    // This selection of exactly one line, named plain, is what has to be found again at the end.
    ASSERT_EQ(Kelvo_pick_name("plain", nullptr), 0);
    kelvo_device_point at{};
    // (65,15) is the middle of the coded line, which runs from (60,10) to (70,20). The point is
    // converted because the export takes view coordinates.
    ASSERT_EQ(Kelvo_world_to_view(65, 15, &at, nullptr), 0);
    int32_t s = -1;
    EXPECT_EQ(Kelvo_kisp_exec_code_by_pos(at.x, at.y, 1, 4002, 0, &s), 0);
    EXPECT_EQ(s, 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, 3);
    // OBJ in the running frame holds the name of the element whose code runs.
    EXPECT_EQ(g_calls[0].obj, "coded");
    EXPECT_EQ(string_var("v", KELVO_KISP_VIEW), "changed");
    // No code for the event, nothing at the point.
    EXPECT_EQ(Kelvo_kisp_exec_code_by_pos(at.x, at.y, 1, 4022, 0, &s), 350);
    ASSERT_EQ(Kelvo_world_to_view(15, 15, &at, nullptr), 0);
    // The plain line is hit at its middle but has no code, hence 350. The empty spot at (40,80)
    // answers 52, so a caller can tell the two cases apart.
    EXPECT_EQ(Kelvo_kisp_exec_code_by_pos(at.x, at.y, 1, 4002, 0, &s), 350);
    ASSERT_EQ(Kelvo_world_to_view(40, 80, &at, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_exec_code_by_pos(at.x, at.y, 1, 4002, 0, &s), 52);
    EXPECT_EQ(g_calls.size(), 1u);
    // The host's selection is back after each.
    int32_t count = -1;
    // Count and name are checked together: one picked element could also be the coded line left
    // behind by the lookup.
    Kelvo_pick_get_count(&count, nullptr);
    EXPECT_EQ(count, 1);
    char name[16] = {};
    EXPECT_EQ(Kelvo_pick_get_name(name, sizeof name, nullptr, nullptr), 0);
    EXPECT_STREQ(name, "plain");
}

TEST_F(KispApiTest, CodeByNameAndTheDrawingsOwnCode) {
    EXPECT_EQ(exec("VarDef(\"v\", 3, 30);"), 0);
    // A null element name below stands for the element called KISP_PICTURE, as OBJ shows.
    coded_line(10, "KISP_PICTURE", 4025, "HostFn(4, v);");
    // A text constant is passed where the prototype wants an int, which makes the run fail with
    // 321.
    coded_line(60, "broken", 4002, "HostFn(\"x\", v);");
    // The helper leaves its last line picked. Starting from nothing lets the count of 0 at the end
    // show that running code by name leaves no selection behind.
    Kelvo_pick_clear(nullptr);
    EXPECT_EQ(Kelvo_kisp_exec_code_by_name(nullptr, 4025, 0, nullptr), 0);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].first, 4);
    EXPECT_EQ(g_calls[0].obj, "KISP_PICTURE");
    // An unknown name and a known element without code for the event both answer 350; there is no
    // separate status as there is for an empty position.
    EXPECT_EQ(Kelvo_kisp_exec_code_by_name("nope", 4025, 0, nullptr), 350);
    EXPECT_EQ(Kelvo_kisp_exec_code_by_name("KISP_PICTURE", 4002, 0, nullptr), 350);
    EXPECT_EQ(Kelvo_kisp_exec_code_by_name("broken", 4002, 0, nullptr), 321);
    const Messages m = messages();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), (std::pair<std::string, int>{
                            "Error 321 at _kisp_exec_code_by_name(broken, 4002, 0)", 321}));
    int32_t count = -1;
    Kelvo_pick_get_count(&count, nullptr);
    EXPECT_EQ(count, 0);
}

// ---- Statuses ---------------------------------------------------------------------------------

TEST_F(KispApiTest, RegistrationFailuresAndScopes) {
    // The prototype breaks off inside its parameter list. The messages begin with the "Error" line
    // and the prototype as given, while a failed script run ends with its "Error" line.
    EXPECT_EQ(Kelvo_kisp_callback_set("void Fn(int a", host_fn, 0, KELVO_KISP_PROCESS, nullptr),
              321);
    Messages m = messages();
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ(m[0], (std::pair<std::string, int>{"Error 321 at _callback_set, Prototype:", 321}));
    EXPECT_EQ(m[1].first, "void Fn(int a");
    EXPECT_EQ(Kelvo_kisp_callback_get("Fn", nullptr, nullptr, nullptr, nullptr, nullptr), 302);
    EXPECT_EQ(Kelvo_kisp_callback_set(kHostFn, host_fn, 0, 40, nullptr), 330);
    // Variables and functions share their names within a scope, so this variable blocks the
    // function of the same name with 312.
    EXPECT_EQ(Kelvo_kisp_var_define("Taken", KELVO_KISP_INT, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_callback_set("void Taken(void);", host_fn, 0, KELVO_KISP_PROCESS, nullptr),
              312);
    m = messages();
    ASSERT_GE(m.size(), 3u);
    // The messages were last cleared before the registration in scope 40, so its 330 left none in
    // the context.
    EXPECT_EQ(m[0].first, "Error 312 at _callback_set, Prototype:");
    EXPECT_EQ(m[2].first, "Error 312 at Variable_set_cb, Prototype:");
    // A view registration hides the process one of the same name.
    EXPECT_EQ(
        Kelvo_kisp_callback_set("void HostFn(void);", host_fn, 1, KELVO_KISP_PROCESS, nullptr), 0);
    int32_t scope = 0;
    EXPECT_EQ(Kelvo_kisp_callback_get("HostFn", nullptr, nullptr, &scope, nullptr, nullptr), 0);
    // The process registration succeeded beside the fixture's one, and the search still reports
    // the view's.
    EXPECT_EQ(scope, KELVO_KISP_VIEW);
}

// This test has no fixture: it resets the session and the globals itself, before and after,
// because both outlive a single test.
TEST(KispApiNoContext, WithoutAViewOnlyTheProcessScopeAnswers) {
    session_reset();
    engine_globals_reset();
    // Before the start there is no process store either.
    EXPECT_EQ(Kelvo_kisp_callback_set(kHostFn, host_fn, 0, KELVO_KISP_PROCESS, nullptr), 304);
    EXPECT_EQ(Kelvo_kisp_var_define("p", KELVO_KISP_INT, KELVO_KISP_PROCESS, nullptr), 304);
    ASSERT_EQ(Kelvo_init(kConfig.c_str(), KELVO_INIT_WINDOW, nullptr), 0);
    // There is a started session from here on but no view assigned, so the process store works and
    // no script context is current.
    EXPECT_EQ(Kelvo_drawing_load("", "missing.klv", 1, nullptr), 2);
    const int32_t one = 1;
    const void* value = nullptr;
    int32_t type = 0;
    int32_t scope = KELVO_KISP_PROCESS;
    EXPECT_EQ(Kelvo_kisp_callback_set(kHostFn, host_fn, 0, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_var_define("p", KELVO_KISP_INT, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_var_set("p", &one, KELVO_KISP_INT, KELVO_KISP_PROCESS, nullptr), 0);
    EXPECT_EQ(Kelvo_kisp_var_get("p", &value, &type, &scope, nullptr), 0);
    EXPECT_EQ(*static_cast<const int32_t*>(value), 1);
    // Each row needs a script context. Even names that exist in the process scope, HostFn and p,
    // answer 304 when the lookup does not name that scope.
    const std::vector<std::function<int32_t(int32_t*)>> rows = {
        [](int32_t* s) { return Kelvo_kisp_callback_set(kHostFn, host_fn, 0, 30, s); },
        [](int32_t* s) {
            return Kelvo_kisp_callback_get("HostFn", nullptr, nullptr, nullptr, nullptr, s);
        },
        [](int32_t* s) { return Kelvo_kisp_var_define("p", KELVO_KISP_INT, 30, s); },
        [&](int32_t* s) { return Kelvo_kisp_var_set("p", &one, KELVO_KISP_INT, 90, s); },
        [](int32_t* s) { return Kelvo_kisp_var_get("p", nullptr, nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_kisp_exec_string("HostFn(1, v);", 0, nullptr, 0, 0, s); },
        [](int32_t* s) { return Kelvo_kisp_exec_code_by_pos(1, 1, 1, 4002, 0, s); },
        [](int32_t* s) { return Kelvo_kisp_exec_code_by_name(nullptr, 4025, 0, s); },
        [](int32_t* s) { return Kelvo_kisp_error_get_first(nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_kisp_error_get_next(nullptr, nullptr, s); },
        [](int32_t* s) { return Kelvo_kisp_error_clear(s); },
        [](int32_t* s) { return Kelvo_kisp_cbs_sts_set(nullptr, 1, s); },
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The status is reset for each row so that no row passes on the value of the one before.
        // The second call shows that a null status pointer changes nothing in the answer.
        int32_t s = -1;
        EXPECT_EQ(rows[i](&s), 304);
        EXPECT_EQ(s, 304);
        EXPECT_EQ(rows[i](nullptr), 304);
    }
    session_reset();
    engine_globals_reset();
}

// ---- Trace ------------------------------------------------------------------------------------

TEST_F(KispApiTest, TraceLinesByteForByte) {
    Kelvo_warn_level_set(1 | 4, nullptr);
    debug_window_hook_set(&g_recorder);
    int s = 0;
    debug_window_init(nullptr, nullptr, "t", s);
    // Drops whatever was traced while the window was set up, so the comparison starts with the
    // first call below.
    g_lines.clear();
    // The empty macro and the message give lines from inside a host call. The message also makes
    // the script that calls Traced answer 321.
    g_extra = [](kelvo_kisp_args* args) {
        Kelvo_kisp_cbs_macro(args, "", 2, nullptr);
        Kelvo_kisp_cbs_error_add(args, "oops", 9, nullptr);
    };
    const int32_t seven = 7;
    const double half = 0.5;
    int32_t scope = KELVO_KISP_SEARCH;
    Kelvo_kisp_callback_set("void Traced(void);", host_fn, 0, KELVO_KISP_PROCESS, nullptr);
    Kelvo_kisp_callback_get("Traced", nullptr, nullptr, nullptr, nullptr, nullptr);
    Kelvo_kisp_callback_get(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    Kelvo_kisp_var_define("i", KELVO_KISP_INT, KELVO_KISP_VIEW, nullptr);
    Kelvo_kisp_var_set("i", &seven, KELVO_KISP_INT, KELVO_KISP_VIEW, nullptr);
    Kelvo_kisp_var_set("d", &half, KELVO_KISP_DOUBLE, KELVO_KISP_PROCESS, nullptr);
    Kelvo_kisp_var_set("t", std::string(50, 'a').c_str(), KELVO_KISP_STRING, 30, nullptr);
    Kelvo_kisp_var_set("x", &seven, 6, KELVO_KISP_VIEW, nullptr);
    Kelvo_kisp_var_get("i", nullptr, nullptr, &scope, nullptr);
    // The name "el" becomes OBJ of the frame, and host_fn reads it. The line of this call comes
    // after the lines of the calls made inside it, since it also carries the final status.
    Kelvo_kisp_exec_string("Traced(); /* a comment beyond forty characters */", 0, "el", 0, 0,
                           nullptr);
    Kelvo_kisp_exec_code_by_pos(3, 4, 1, 4002, 0, nullptr);
    Kelvo_kisp_exec_code_by_name(nullptr, 4025, 2, nullptr);
    // These last two calls add no line: the expected list ends with the run by name.
    Kelvo_kisp_error_clear(nullptr);
    Kelvo_kisp_error_get_first(nullptr, nullptr, nullptr);
    const std::vector<std::string> expected = {
        "_kisp_callback_set(void Traced(void);, ptr, ptr, 20, 0)\n",
        "_kisp_callback_get(Traced, ptr, ptr, 20, void Traced(void);, 0)\n",
        "_kisp_callback_get((null), ptr, ptr, 0, , 302)\n",
        "_kisp_var_define(i, 4, 30, 0)\n",
        "_kisp_var_set(i, 7, 4, 30, 0)\n",
        "_kisp_var_set(d, 0.5, 5, 20, 0)\n",
        "_kisp_var_set(t, " + std::string(40, 'a') + ", 3, 30, 0)\n",
        "_kisp_var_set(x, ??, 6, 30, 310)\n",
        "_kisp_var_get(i, 7, 4, (i90 o30), 0)\n",
        "_kisp_var_get(OBJ, el, 3, (i40 o40), 0)\n",
        "_kisp_cbs_macro(,2,0)\n",
        "_kisp_error_add(oops,9,0)\n",
        "_kisp_exec_string(\"Traced(); /* a comment beyond forty char\", 0, 321)\n",
        "_kisp_exec_code_by_pos((3,4),1,4002,0,52)\n",
        "_kisp_exec_code_by_name((null),4025,2,350)\n",
    };
    // The whole list is compared, so an extra line, a missing one or a changed order fails as
    // well. The argument reads in host_fn leave no lines.
    EXPECT_EQ(g_lines, expected);
}

} // namespace
