// The built-ins on a drawing in a headless view: constants, variables, the user selection,
// attributes, associations, channels and drawing loading.
#include "capped_child.h"
#include "engine/view/drawing_view.h"
#include "engine/view/pick_select.h"
#include "kisp_test_support.h"

#include <fstream>

namespace {

using namespace kisp_test;

// A null store in Variable_find means the engine-wide store, which scripts search besides the
// store of their view. The test has no fixture, so it starts and stops the interpreter itself.
TEST(KispConstants, EveryScriptSeesTheConstants) {
    engine_globals_reset();
    ASSERT_EQ(kisp_interpreter_start(), 0);
    const struct {
        const char* name;
        int value; // -1: not defined
    } cases[] = {
        {"KV_MARKER_TYPE", 0}, {"KV_FILL_COLOR", 8},      {"KV_FILL_SHAPE", -1},
        {"KV_FILL_DEPTH", -1}, {"KV_TEXT_FONT", 11},      {"KV_TEXT_SIZE", 14},
        {"KV_TEXT_SHAPE", -1}, {"KV_TEXT_LFEED", 19},     {"KV_TEXT_OFFSX", -1},
        {"KV_GRID_COLOR", 22}, {"KV_SYMBOL_CODE", -1},    {"KV_DIAG_SIZE", -1},
        {"KV_ELEM_LAYER", 33}, {"KV_ELEM_VALUE", 39},     {"KV_ELEM_TYP", -1},
        {"KV_VT_STRING", 3},   {"KV_VT_INT", 4},          {"KV_VT_DOUBLE", 5},
        {"KV_SL_PROCESS", 20}, {"KV_SL_VIEW", 30},        {"KV_SL_WIDGET", 30},
        {"KV_SL_CODE", 40},    {"KV_SL_SEARCH", 90},      {"KV_TR_NONE", 0},
        {"KV_TR_ERROR", 30},   {"KV_TR_ALL", 90},         {"KV_EV_BTN_1", 4002},
        {"KV_EV_BTN_2", 4022}, {"KV_EV_BTN_3", 4023},     {"KV_EV_START", 4025},
        {"KV_EV_RUN", 4026},   {"KV_EV_DYN_WRITE", 4028},
    };
    for (const auto& c : cases) {
        const kv_variable* var = Variable_find(nullptr, c.name, 14);
        // An absent name is the expected result here, so the loop moves on before the assertion
        // that would end the test on a null variable.
        if (c.value < 0) {
            EXPECT_EQ(var, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(var, nullptr) << c.name;
        EXPECT_EQ(var->type, KV_VT_INT) << c.name;
        EXPECT_EQ(var->value.i, c.value) << c.name;
        EXPECT_NE(var->flags & KV_VAR_CONST, 0u) << c.name;
    }
    const kv_variable* tag = Variable_find(nullptr, "KV_KISP_TAGNAME", 14);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->value.text, "KISP_PICTURE");
    // The reset also stops the interpreter, so the started flag must read 0 afterwards.
    engine_globals_reset();
    EXPECT_EQ(kisp_interpreter_started(), 0);
}

class Builtins : public ScriptViewTest {
protected:
    // The value lands at code level in the fixture's frame, where later run() calls of the same
    // test find it. The pointer must match the type: a C string for KV_VT_STRING, a 32-bit integer
    // for KV_VT_INT.
    void define(const char* name, int type, const void* value) {
        ASSERT_EQ(kisp_var_set(ctx, frame, KV_SL_CODE, name, 14, value, type, nullptr), 0);
    }
    void strings(std::initializer_list<const char*> names) {
        for (const char* n : names)
            define(n, KV_VT_STRING, "");
    }
};

// Two results have to be told apart: run() returns 321 when the script is stopped, while
// frame->status holds what a built-in reported and can be non-zero although run() returned 0. A
// failing VarDef stops the script; a VarParse that exceeds the length limit does not.
TEST_F(Builtins, VariableBuiltins) {
    EXPECT_EQ(run("VarDef(\"x\", 7, KV_SL_CODE);"), 321);
    EXPECT_EQ(error(), "VarDef: error 310, name=x, type=7, level=40");
    EXPECT_EQ(run("VarDef(\"x\", KV_VT_INT, 55);"), 321);
    EXPECT_EQ(error(), "VarDef: error 330, name=x, type=4, level=55");
    // KV_VT_INT is itself a constant with the value 4, so defining it again is refused with 314.
    EXPECT_EQ(run("VarDef(\"KV_VT_INT\", KV_VT_INT, KV_SL_PROCESS);"), 321);
    EXPECT_EQ(error(), "VarDef: error 314, name=KV_VT_INT, type=4, level=20");
    // The variable e stays in the frame after this run, which is why the next run() can write to
    // it without a VarDef.
    EXPECT_EQ(run("VarDef(\"v\", KV_VT_STRING, KV_SL_VIEW); VarDef(\"e\", KV_VT_INT, KV_SL_CODE);"
                  "VarExist(\"v\", e);"),
              0);
    EXPECT_EQ(text_of("e"), "1");
    EXPECT_EQ(run("VarExist(\"nothing\", e);"), 0);
    EXPECT_EQ(text_of("e"), "0");

    strings({"r"});
    // The limit for the expanded text is 299 characters. The 298 of s299 plus two brackets make
    // 300 and fail; with the opening bracket alone it is 299 and fits.
    define("s299", KV_VT_STRING, std::string(298, 's').c_str());
    define("s300", KV_VT_STRING, std::string(299, 's').c_str());
    EXPECT_EQ(run("VarParse(\"[$s299]\", r);"), 0); // 300 characters
    EXPECT_EQ(frame->status, 301);
    EXPECT_NE(log().find("Error 301 at VarParse(\"[$s299]\", *VarContent): length of variable "
                         "exceeds internal limit (300 > 299)\n"),
              std::string::npos);
    EXPECT_EQ(run("VarParse(\"[$s299\", r);"), 0);
    EXPECT_EQ(text_of("r"), "[" + std::string(298, 's'));
    // $PIC expands to nothing for this drawing, $(ACODE) to 0, and $$ to a single dollar sign,
    // which gives "-0-$". The status returns to 0 after the earlier 301.
    EXPECT_EQ(run("VarParse(\"$PIC-$(ACODE)-$$\", r);"), 0);
    EXPECT_EQ(frame->status, 0);
    EXPECT_EQ(text_of("r"), "-0-$");
}

using Scripts = ScriptTest;

// VarParse also expands references inside the values it inserts, so each level could multiply the
// size by 74. It has to give up once the limit is passed, report 301 and hand back the text as it
// was, "[$v8]".
TEST_F(Scripts, NestedVarParseEndsAtTheLimitInBoundedTimeAndMemory) {
    // Nine variables, each holding 74 references to the one before: expanded whole, the last
    // would be 74^8 * 10 bytes (9e15). The script is 2.6 kB.
    std::string script = "VarDef(\"v0\", KV_VT_STRING, KV_SL_CODE); VarParse(\"0123456789\", v0);";
    for (int k = 1; k <= 8; ++k) {
        const std::string name = "v" + std::to_string(k);
        std::string refs;
        // The doubled dollar defers the expansion: VarParse turns $$v0 into the plain text $v0 and
        // stores that. 74 references of three characters make 222, which stays below 299, so each
        // level can be stored without an error.
        for (int i = 0; i < 74; ++i)
            refs += "$$v" + std::to_string(k - 1);
        script += "VarDef(\"" + name + "\", KV_VT_STRING, KV_SL_CODE); VarParse(\"" + refs +
                  "\", " + name + ");";
    }
    script += "VarDef(\"r\", KV_VT_STRING, KV_SL_CODE); VarParse(\"[$v8]\", r);";
    // The memory cap is 256 MiB (256 << 20 bytes), so an expansion that does not stop fails here.
    // The lambda folds three conditions into one result; the script is then run once more so that
    // its variables and log can be checked one by one.
    const velmar_test::capped_end end = velmar_test::run_capped(
        [&] { return run(script) == 0 && frame->status == 301 && text_of("r") == "[$v8]"; },
        256ull << 20, 60);
    ASSERT_TRUE(end.passed) << end.how;
    // What the levels hold, and the failure as the script's log shows it.
    EXPECT_EQ(run(script), 0);
    EXPECT_EQ(text_of("v1").size(), 74u * 3u);
    // The log shows 301 and not the full size because counting ends at the first length past the
    // limit: the opening bracket and 30 copies of ten characters make 301, while 29 copies make
    // 291 and still fit.
    EXPECT_NE(log().find("Error 301 at VarParse(\"[$v8]\", *VarContent): length of variable "
                         "exceeds internal limit (301 > 299)\n"),
              std::string::npos);
}

// The rows come in the order code, view, process, as the levels 40, 30 and 20 show. A new frame
// replaces the fixture's so that i is the one code-level variable and the first rows have fixed
// positions.
TEST_F(Builtins, VarDispListsTheThreeStores) {
    kisp_frame_free(&frame);
    ASSERT_EQ(kisp_frame_new(&frame, ctx), 0);
    define("i", KV_VT_INT, std::array<std::int32_t, 1>{7}.data());
    EXPECT_EQ(run("VarDisp(1);"), 0);
    const std::vector<std::string>& t = trace_lines();
    ASSERT_GT(t.size(), 4u);
    EXPECT_EQ(t[0], "Varname              typ c lv content\n");
    EXPECT_EQ(t[1], std::string(70, '-') + "\n");
    EXPECT_EQ(t[2], "i                    INT   40 7\n");
    EXPECT_EQ(t[3], "KV_DRAWING_CHANGED   INT C 30 0\n");
    // The place of a process-level constant among the others is not part of the check, so the
    // whole listing is searched.
    bool constant = false;
    for (const std::string& line : t)
        constant = constant || line == "KV_EV_START          INT C 20 4025\n";
    EXPECT_TRUE(constant);
}

// The host starts with L3 picked. PickName builds a separate user selection, which AttrSet reaches
// through "$USRPICK" and, as the colours show, through an empty name; "$SYSPICK" means the host's
// own. Whatever the script selects, picked() must still return L3.
TEST_F(Builtins, UserSelectionLeavesTheHostSelectionAlone) {
    EXPECT_EQ(run("PickName(\"L1\"); PickName(\"L2\"); AttrSet(\"$USRPICK\", KV_LINE_COLOR, "
                  "\"5\");"),
              0);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
    EXPECT_EQ(line_color(l1), 5);
    EXPECT_EQ(line_color(l2), 5);
    EXPECT_EQ(line_color(l3), 1);
    EXPECT_EQ(run("AttrSet(\"\", KV_LINE_COLOR, \"6\"); AttrSet(\"$PICK\", KV_LINE_WIDTH, \"2\");"),
              0);
    EXPECT_EQ(line_color(l2), 6);
    EXPECT_EQ(run("AttrSet(\"$SYSPICK\", KV_LINE_COLOR, \"7\");"), 0);
    EXPECT_EQ(line_color(l3), 7);
    EXPECT_EQ(line_color(l1), 6);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
    // With the user selection emptied, "$USRPICK" stands for no element: the status is 52, the
    // script still ends with 0, and L1 keeps colour 6.
    EXPECT_EQ(run("PickClear(); AttrSet(\"$USRPICK\", KV_LINE_COLOR, \"8\");"), 0);
    EXPECT_EQ(frame->status, 52);
    EXPECT_EQ(ctx->user_pick, 0);
    EXPECT_EQ(line_color(l1), 6);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
    // With nothing picked by the host, the host still has nothing picked afterwards.
    pick_clear(drawing);
    EXPECT_EQ(run("PickName(\"L1\"); AttrSet(\"\", KV_LINE_COLOR, \"9\");"), 0);
    EXPECT_EQ(line_color(l1), 9);
    EXPECT_TRUE(picked().empty());
    // A new drawing forgets the user selection.
    kisp_context_drawing_set(ctx, drawing);
    EXPECT_EQ(ctx->user_pick, 0);
}

// Forwards its arguments unchanged to the built-in AttrSet, looked up by name. The store hands out
// a generic function pointer, which must be cast back to the callback type before the call. A
// failed lookup returns at the assertion.
void attr_set(std::uintptr_t context_client, std::uintptr_t client, kv_kisp_args* args) {
    kv_var_fn fn = nullptr;
    ASSERT_EQ(Variable_get_cb(nullptr, "AttrSet", &fn, nullptr, nullptr, nullptr, nullptr), 0);
    reinterpret_cast<kv_kisp_callback>(fn)(context_client, client, args);
}

// The rows run in order on one drawing and build on each other. The "3.9" row leaves L1 at colour
// 3, so reading L* meets differing colours and gives 51; once the next row has set all matches to
// 4, the same read succeeds.
TEST_F(Builtins, AttrSetAndAttrGet) {
    strings({"v"});
    const struct {
        const char* script;
        int status;
        const char* value; // of v afterwards, when given
    } cases[] = {
        {"AttrSet(\"L1\", 45, \"3\");", 999, nullptr},
        {"AttrGet(\"L1\", -1, v);", 999, nullptr},
        {"AttrSet(\"L1\", 9, \"3\");", 310, nullptr},
        {"AttrSet(\"T1\", KV_TEXT_SIZE, \"2.5\"); AttrGet(\"T1\", KV_TEXT_SIZE, v);", 0, "2.5"},
        {"AttrSet(\"L1\", KV_TEXT_SIZE, \"2.5\");", 52, nullptr},
        {"AttrSet(\"L1\", KV_LINE_COLOR, \"3.9\"); AttrGet(\"L1\", KV_LINE_COLOR, v);", 0, "3"},
        {"AttrGet(\"T1\", KV_ELEM_NAME, v);", 0, "T1"},
        {"AttrGet(\"L*\", KV_LINE_COLOR, v);", 51, nullptr},
        {"AttrSet(\"L*\", KV_LINE_COLOR, \"4\"); AttrGet(\"L*\", KV_LINE_COLOR, v);", 0, "4"},
        {"AttrSet(\"L1\", KV_LINE_COLOR, \"3\", \"(0-10:1)\");", 321, nullptr},
    };
    for (const auto& c : cases) {
        kisp_drawing_changed_set(ctx, 0);
        const int status = run(c.script);
        // Folds both kinds of failure into one number: 321 for a script that was stopped,
        // otherwise the status the last built-in left.
        EXPECT_EQ(status == 321 ? 321 : frame->status, c.status) << c.script;
        if (c.value != nullptr) {
            EXPECT_EQ(text_of("v"), c.value) << c.script;
        }
    }
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
    // The fourth argument, a transformation string, comes through a registration with four
    // parameters.
    ASSERT_EQ(kisp_function_register(
                  nullptr, "void AttrSet4(string ObjName, int AttrId, string AttrVal, string Tr);",
                  attr_set, 0, nullptr),
              0);
    // The string maps 0 to 100 onto 0 to 10, so 50 becomes colour 5. The changed flag was cleared
    // before the last table row, which fails its argument check, so the 1 read below comes from
    // this call.
    EXPECT_EQ(run("AttrSet4(\"L1\", KV_LINE_COLOR, \"50\", \"(0-100:0-10)\");"), 0);
    EXPECT_EQ(line_color(l1), 5);
    EXPECT_EQ(text_of("KV_DRAWING_CHANGED"), "1");
}

TEST_F(Builtins, AssozGet) {
    strings({"v"});
    asso(l1, 77, "abc");
    // The explicit length keeps the bytes behind the NUL in the association; AssozGet still
    // returns the text up to the NUL, "ab".
    asso(l2, 77, std::string_view("ab\0cd", 5));
    const struct {
        const char* name;
        int status;
        const char* value;
    } cases[] = {{"L1", 0, "abc"}, {"L2", 0, "ab"}, {"L3", 46, ""}, {"None", 52, ""}};
    for (const auto& c : cases) {
        // Starting from "old" tells an emptied result from an untouched one: for a missing
        // association (46) and a missing element (52) AssozGet clears v.
        define("v", KV_VT_STRING, "old");
        EXPECT_EQ(run(std::string("AssozGet(\"") + c.name + "\", 77, v);"), 0);
        EXPECT_EQ(frame->status, c.status) << c.name;
        EXPECT_EQ(text_of("v"), c.value) << c.name;
    }
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
}

// What the code of channel elements saw.
std::vector<std::string> channel_calls;
void seen(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    const char* obj = nullptr;
    const char* val = nullptr;
    kisp_args_str(args, 1, &obj);
    kisp_args_str(args, 2, &val);
    channel_calls.push_back(std::string(obj) + "=" + val);
}

// Channel names are compared whole and without regard to letter case, so "K1" reaches k1 and K1
// but not K10. The element's code gets its name in OBJ and the value in VAL, and "$SYSPICK" means
// that element while its code runs. The host's selection and buffer must be back afterwards.
TEST_F(Builtins, ChannelUpdate) {
    ASSERT_EQ(kisp_function_register(nullptr, "void Seen(string O, string V);", seen, 0, nullptr),
              0);
    asso(l1, KV_ASSO_CHANNEL, "k1");
    asso(l2, KV_ASSO_CHANNEL, std::string_view("K1\0x", 4)); // the NUL ends the name
    asso(t1, KV_ASSO_CHANNEL, "K10");
    asso(l1, KV_EV_DYN_WRITE, "Seen(OBJ, VAL);");
    asso(l2, KV_EV_DYN_WRITE, "Seen(OBJ, VAL); AttrSet(\"$SYSPICK\", KV_LINE_COLOR, VAL);");
    buffer_op(drawing, 1); // the host's buffer holds L3
    channel_calls.clear();
    // No element has this channel, which gives 52, yet the drawing-changed flag is raised all the
    // same.
    EXPECT_EQ(run("ChannelUpdate(\"nothing\", \"1\");"), 0);
    EXPECT_EQ(frame->status, 52);
    EXPECT_EQ(text_of("KV_DRAWING_CHANGED"), "1");
    EXPECT_EQ(run("ChannelUpdate(\"K1\", \"3\");"), 0);
    EXPECT_EQ(frame->status, 0);
    std::sort(channel_calls.begin(), channel_calls.end());
    EXPECT_EQ(channel_calls, (std::vector<std::string>{"L1=3", "L2=3"}));
    EXPECT_EQ(line_color(l2), 3);
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
    EXPECT_EQ(view_test::elements_of(drawing->buffer), std::vector<kv_element*>{l3});
}

// The session's loader in the tests: a fresh drawing for every load, with the drawing's own code
// when the file name says so, made current in the context.
kv_kisp_context* load_context = nullptr;
// The load hook receives no pointer to the fixture, so context, view and results pass through
// these globals, which Loading::SetUp sets anew for each test.
kv_view* load_view = nullptr;
kv_drawing* loaded = nullptr;
int loads = 0;
std::string start_code;

int test_load(const char* name, int, kv_drawing** out) {
    ++loads;
    kv_drawing* d = drawing_new();
    if (!start_code.empty()) {
        kv_element* e = view_test::named(view_test::line({1, 1}, {5, 5}), KV_KISP_TAGNAME);
        asso(e, KV_EV_START, start_code);
        d->elements = view_test::list_of({e});
    }
    drawing_set_name(d, "", name);
    drawing_attach_view(d, load_view);
    drawing_set_bounds(d, KV_INIT_WINDOW, 0, 0, 100, 100);
    // The old drawing is freed after the context has moved to the new one, so the context does not
    // point to freed memory. When start code loads again, the drawing it came from is freed while
    // that code is still running.
    kv_drawing* old = loaded;
    loaded = d;
    kisp_context_drawing_set(load_context, d);
    if (old != nullptr)
        drawing_free(old);
    *out = d;
    return 0;
}

class Loading : public Builtins {
protected:
    void SetUp() override {
        Builtins::SetUp();
        load_context = ctx;
        load_view = view;
        loaded = nullptr;
        loads = 0;
        start_code.clear();
        file = (dir.path() / "next.klv").string();
        std::ofstream(file) << "x";
        kisp_load_hook_set(test_load);
    }
    // The context and the view go back to the fixture's drawing before the base class cleans up,
    // and the context lets go of the loaded drawing before that is freed.
    void TearDown() override {
        kisp_context_drawing_set(ctx, drawing);
        if (loaded != nullptr) {
            loaded->view = nullptr;
            drawing_free(loaded);
        }
        drawing_attach_view(drawing, view);
        Builtins::TearDown();
    }
    // The view argument is inserted as it stands: VIEW passes the variable, a quoted text passes a
    // literal.
    std::string load_call(const std::string& view_arg) {
        return "DrawingLoad(" + view_arg + ", \"" + file + "\", 1);";
    }
    velmar_test::TempDir dir;
    std::string file;
};

// Adds hundreds to the load counter, so one number records both events: two loads and one Mark(1)
// give 102.
void mark(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t v = 0;
    kisp_args_int(args, 1, &v);
    loads += 100 * v;
}

TEST_F(Loading, DamagedViewTextLoadsNothing) {
    std::string view_text = text_of("VIEW");
    ASSERT_EQ(view_text.size(), 31u);
    // Swaps one character for a different one whatever it was, so the text keeps its 31 characters
    // but no longer decodes. The hook must not be reached, hence loads stays 0.
    view_text[6] = view_text[6] == '0' ? '1' : '0';
    EXPECT_EQ(run(load_call("\"" + view_text + "\"")), 0);
    EXPECT_EQ(frame->status, 342);
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(run(load_call("\"VIEW\"")), 0);
    EXPECT_EQ(frame->status, 342);
    kisp_load_hook_set(nullptr);
    EXPECT_EQ(run(load_call("VIEW")), 0);
    EXPECT_EQ(frame->status, 999);
    EXPECT_EQ(run("DrawingLoad(VIEW, \"" + dir.path().string() + "\", 1);"), 0);
}

TEST_F(Loading, StartCodeRunsAndMissingCodeIsNoError) {
    EXPECT_EQ(run(load_call("VIEW")), 0);
    EXPECT_EQ(frame->status, 0);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(ctx->drawing, loaded);
    ASSERT_EQ(kisp_function_register(nullptr, "void Mark(int V);", mark, 0, nullptr), 0);
    start_code = "Mark(1);";
    EXPECT_EQ(run(load_call("VIEW")), 0);
    EXPECT_EQ(frame->status, 0);
    EXPECT_EQ(loads, 102);
    EXPECT_EQ(ctx->messages->count, 0);
}

// Each loaded drawing carries code that loads the next, until the nesting limit ends it. The outer
// script still returns 0, the message is left in the context's list, and the depth must be back at
// 0.
TEST_F(Loading, StartCodeReloadingItsOwnIdEndsCleanly) {
    start_code = load_call("VIEW");
    EXPECT_EQ(run(load_call("VIEW")), 0);
    EXPECT_GE(loads, 2);
    EXPECT_EQ(list_of(ctx->messages).front().first, "too many rekursions (cnt=6)");
    EXPECT_EQ(ctx->depth, 0);
    EXPECT_EQ(ctx->drawing, loaded);
}

} // namespace
