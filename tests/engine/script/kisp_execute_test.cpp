// Executing scripts: lookup, argument checks and casts, write-back, nesting, budget, trace.
#include "engine/core/config_file.h"
#include "kisp_test_support.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace kisp_test;

// What the last call of a test function received.
kv_kisp_args seen;
std::uintptr_t seen_client = 0;

// Copies the whole argument block so that a test can look at it after the run. The client value
// tells which registration was called.
void record(std::uintptr_t, std::uintptr_t client, kv_kisp_args* args) {
    seen = *args;
    seen_client = client;
}

// Sets a status and adds an error. The added error is what stops the script with 321; a status
// alone, as status_only sets it, lets the script go on.
void fail(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    kisp_args_status_set(args, 7);
    kisp_args_error_add(args, "failed here", 5);
}

void status_only(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t s = 0;
    kisp_args_int(args, 1, &s);
    kisp_args_status_set(args, s);
}

class Execute : public ScriptTest {
protected:
    // A null store registers the function engine-wide, ctx->store for the view alone.
    void reg(const char* proto, kv_kisp_callback fn, kv_var_store* store = nullptr,
             std::uintptr_t client = 0) {
        ASSERT_EQ(kisp_function_register(store, proto, fn, client, nullptr), 0) << proto;
    }
    void def(const char* name, int type, const void* value, int scope = KV_SL_CODE) {
        ASSERT_EQ(kisp_var_set(ctx, frame, scope, name, 14, value, type, nullptr), 0);
    }
};

// Both stores hold a Who with the same prototype, so the client value 30 shows that the view's
// entry won.
TEST_F(Execute, ViewStoreBeforeGlobalStoreAndBareNames) {
    reg("void Who(int A);", record, nullptr, 20);
    reg("void Who(int A);", record, ctx->store, 30);
    EXPECT_EQ(run("Who(1);"), 0);
    EXPECT_EQ(seen_client, 30u);
    // A name without a parameter list can be registered, but it has no prototype to check
    // arguments against, so a script cannot call it.
    reg("KvBare", record);
    EXPECT_EQ(run("KvBare();"), 321);
    EXPECT_EQ(error(), "callback KvBare is no Kisp-function");
    EXPECT_EQ(run("Nobody();"), 321);
    EXPECT_EQ(error(), "function Nobody not declared/not found (302)");
    reg("void None();", record);
    EXPECT_EQ(run("None(1);"), 321);
    // A failed argument check adds the reason and then the prototype, so the reason is the last
    // message but one.
    EXPECT_EQ(msgs()[msgs().size() - 2].first, "no parameter allowed, prototype is");
    EXPECT_EQ(last(), "void None();");
    // A registration without function prints and goes on.
    reg("void Null(void);", nullptr);
    EXPECT_EQ(run("Null();"), 0);
    EXPECT_EQ(trace_lines().back(), "Aufruf von Null, fu_ptr==NULL\n");
}

// Text must be a whole number to become an int, so "12a" and "1.5" fail although a leading blank
// is accepted. A double is cut towards zero, 2.9 to 2 and -2.9 to -2, and 1e10 is held at the
// largest int, 2147483647.
TEST_F(Execute, CastsOfArguments) {
    reg("void I(int A);", record);
    reg("void D(double A);", record);
    reg("void S(string A);", record);
    const struct {
        const char* script;
        int type;
        std::int32_t i;
        double d;
        const char* s;
        bool ok;
    } cases[] = {
        {"I(\"12\");", KV_VT_INT, 12, 0, "", true},
        {"I(\" -7\");", KV_VT_INT, -7, 0, "", true},
        {"I(\"12a\");", 0, 0, 0, "", false},
        {"I(\"1.5\");", 0, 0, 0, "", false},
        {"I(2.9);", KV_VT_INT, 2, 0, "", true},
        {"I(-2.9);", KV_VT_INT, -2, 0, "", true},
        {"I(1e10);", KV_VT_INT, 2147483647, 0, "", true},
        {"D(\"2.5\");", KV_VT_DOUBLE, 0, 2.5, "", true},
        {"D(3);", KV_VT_DOUBLE, 0, 3.0, "", true},
        {"D(\"inf\");", 0, 0, 0, "", false},
        {"S(42);", KV_VT_STRING, 0, 0, "42", true},
        {"S(0.25);", KV_VT_STRING, 0, 0, "0.25", true},
    };
    for (const auto& c : cases) {
        // Cleared for each row, so that a value from the row before cannot pass for a result.
        seen = kv_kisp_args{};
        const int status = run(c.script);
        if (!c.ok) {
            EXPECT_EQ(status, 321) << c.script;
            EXPECT_EQ(msgs()[msgs().size() - 2].first,
                      "type-difference/cast-error in parm 1, prototype is")
                << c.script;
            continue;
        }
        ASSERT_EQ(status, 0) << c.script;
        EXPECT_EQ(seen.args[0].type, c.type) << c.script;
        if (c.type == KV_VT_INT) {
            EXPECT_EQ(seen.args[0].i, c.i) << c.script;
        } else if (c.type == KV_VT_DOUBLE) {
            EXPECT_EQ(seen.args[0].d, c.d) << c.script;
        } else {
            EXPECT_EQ(seen.args[0].s, c.s) << c.script;
        }
    }
}

TEST_F(Execute, ArgumentChecks) {
    reg("void Add(int A, int B, int *Sum);", add);
    reg("void V(int A, ...);", record);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    // The result of the first call is the input of the second: 2 + 3 gives 5, then 5 + 5 gives 10,
    // with n read twice before it is written.
    EXPECT_EQ(run("Add(2, 3, n); Add(n, n, n);"), 0);
    EXPECT_EQ(text_of("n"), "10");
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"Add(1, 2, 3);", "parm 3 must be a variable, prototype is"},
        {"Add(1, 2);", "parameter 3 expected, prototype is"},
        {"Add(1, 2, n, 4);", "parameter 4 not expected, prototype is"},
        {"Add(1, 2, missing);", "parm 3: variable missing unkown (302)"},
        {"Add(1, 2, VarDef);", "parm 3: variable VarDef invalid type(0), prototype is"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.script), 321) << c.script;
        const messages m = msgs();
        // An unknown variable is reported without the prototype line, so its message is the last
        // one and not the last but one.
        const bool proto = std::string(c.message).ends_with("prototype is");
        ASSERT_GE(m.size(), proto ? 2u : 1u) << c.script;
        EXPECT_EQ(m[m.size() - (proto ? 2 : 1)].first, c.message) << c.script;
    }
    // The fixed parameter and three extra arguments of different types give a count of 4.
    EXPECT_EQ(run("V(1, \"x\", 2.5, n);"), 0);
    EXPECT_EQ(seen.count, 4);
}

// The integer result is cast to the type of the receiving variable, so s stays a string and holds
// "5".
TEST_F(Execute, WriteBackCastsAndRespectsConstants) {
    reg("void Add(int A, int B, int *Sum);", add);
    def("s", KV_VT_STRING, "7");
    EXPECT_EQ(run("Add(2, 3, s);"), 0);
    EXPECT_EQ(text_of("s"), "5");
    // A host-defined variable is a constant for scripts.
    const std::int32_t one = 1;
    ASSERT_EQ(Variable_define(ctx->store, "HostConst", 62, &one, KV_VT_INT), 0);
    EXPECT_EQ(run("Add(2, 3, HostConst);"), 321);
    EXPECT_EQ(msgs()[msgs().size() - 2].first,
              "parm 3: error at var_set HostConst (314), prototype is");
    EXPECT_EQ(text_of("HostConst"), "1");
}

// A parse-only run checks the syntax but looks up no names, so an undeclared function passes and a
// missing parenthesis does not. Return() ends a script with success, an unknown function with 321;
// in both cases the calls already made keep their effect, which takes n to 1 and then to 2.
TEST_F(Execute, ParseOnlyReturnAndStopAtFirstFailure) {
    EXPECT_EQ(run("Undeclared(1);", KV_EXEC_PARSE_ONLY), 0);
    EXPECT_EQ(run("Undeclared(1", KV_EXEC_PARSE_ONLY), 321);
    reg("void Add(int A, int B, int *Sum);", add);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    EXPECT_EQ(run("Add(n, 1, n); Return(); Add(n, 1, n);"), 0);
    EXPECT_EQ(text_of("n"), "1");
    EXPECT_EQ(run("Add(n, 1, n); Nobody(); Add(n, 1, n);"), 321);
    EXPECT_EQ(text_of("n"), "2");
    EXPECT_EQ(ctx->depth, 0);
}

// The list holds 20 messages: one kisp_msg_first and 19 calls of kisp_msg_next walk through them,
// and the next call reports the end with 46.
TEST_F(Execute, TheTwentyFirstMessageIsDropped) {
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(kisp_msg_add(frame->messages, "m", 0), 0);
    EXPECT_EQ(kisp_msg_add(frame->messages, "m", 0), KV_KISP_LIST_FULL);
    EXPECT_EQ(frame->messages->count, 20);
    const char* text = nullptr;
    int code = 0;
    EXPECT_EQ(kisp_msg_first(frame->messages, &text, &code), 0);
    for (int i = 1; i < 20; ++i)
        EXPECT_EQ(kisp_msg_next(frame->messages, &text, &code), 0);
    EXPECT_EQ(kisp_msg_next(frame->messages, &text, &code), 46);
}

// At this level the heading is written only when there is a call to report, so two successes leave
// no trace at all. The level stays in force for the second run, where S(4) prints its line
// although the script itself ends with 0.
TEST_F(Execute, TraceAtErrorLevelIsSilentForSuccess) {
    reg("void S(int Status);", status_only);
    EXPECT_EQ(run("Trace(30); S(0); S(0);"), 0);
    EXPECT_TRUE(trace_lines().empty());
    EXPECT_EQ(run("S(4);"), 0);
    EXPECT_EQ(trace_lines(),
              (std::vector<std::string>{
                  "Kisp_execute ce_name(<empty>) (execflag=0x00)------------------\n",
                  " 1r    4s S (4);\n", std::string(50, '-') + "\n"}));
}

// The trace shows arguments by value at the time of the call and the output after write-back,
// hence n=0 and n=2 in one line. Long text is cut to 40 characters, here "x y" and 37 of the 45 z,
// with the tab shown as a blank.
TEST_F(Execute, TraceOfEveryCall) {
    reg("void F(string A, int B, double C, ...);", fail);
    reg("void Add(int A, int B, int *Sum);", add);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    frame->name = "code";
    const std::string z45(45, 'z');
    EXPECT_EQ(run("Trace(90); Add(n, 2, n); F(\"x\\ty" + z45 + "\", n, 0.5);"), 321);
    EXPECT_EQ(trace_lines(),
              (std::vector<std::string>{
                  "Kisp_execute ce_name(code) (execflag=0x00)------------------\n",
                  " 1r    0s Trace (90);\n",
                  " 1r    0s Add (n=0, 2, n=2);\n",
                  " 1r    7s F (\"x y" + std::string(37, 'z') + " ...\", n=2, 0.5);\n",
                  "     trace   5: failed here\n",
                  "             0: ... \"x\\ty" + z45 + "\", n, 0.5) ...\n",
                  "             0: line: 1 col:88 " + std::string(49, '-') + "^ \n",
                  std::string(50, '-') + "\n",
              }));
}

TEST_F(Execute, ProcessEnvironmentIsInvisibleToScripts) {
    ::setenv("KISP_ONLY_IN_ENV", "secret", 1);
    reg("void S(string A);", record);
    EXPECT_EQ(run("S(KISP_ONLY_IN_ENV);"), 321);
    EXPECT_EQ(error(), "parm 1: variable KISP_ONLY_IN_ENV unkown (302)");
    def("r", KV_VT_STRING, "");
    // VarExist needs an existing variable for its answer, so the same call works once e is defined
    // below.
    EXPECT_EQ(run("VarExist(\"KISP_ONLY_IN_ENV\", e);"), 321); // e is no variable
    const std::int32_t zero = 0;
    def("e", KV_VT_INT, &zero);
    EXPECT_EQ(run("VarExist(\"KISP_ONLY_IN_ENV\", e); VarParse(\"[$KISP_ONLY_IN_ENV]\", r);"), 0);
    EXPECT_EQ(text_of("e"), "0");
    // An unknown reference stays in the text as written and is reported in the log, without
    // stopping the script.
    EXPECT_EQ(text_of("r"), "[$KISP_ONLY_IN_ENV]");
    EXPECT_NE(log().find("unknown referenced variable"), std::string::npos);
    // A configuration value in the engine-wide store is seen.
    ASSERT_EQ(Variable_define(nullptr, "KV_LOGID_NAME_005", 0, "/pics", KV_VT_STRING), 0);
    EXPECT_EQ(run("VarExist(\"KV_LOGID_NAME_005\", e); S(KV_LOGID_NAME_005);"), 0);
    EXPECT_EQ(text_of("e"), "1");
    EXPECT_EQ(seen.args[0].s, "/pics");
    ::unsetenv("KISP_ONLY_IN_ENV");
}

// Script files in a folder that is the data folder; the scripts name them by their plain names.
class Files : public Execute {
protected:
    void SetUp() override {
        Execute::SetUp();
        ASSERT_EQ(log_id_set(KV_DAT_PTH, "KV_DAT_PTH", dir.path().string() + "/", 0, 0), 0);
    }
    // Binary mode keeps line endings as given. The plain name is returned so that it can go
    // straight into an ExecFile call.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        return name;
    }
    velmar_test::TempDir dir;
};

// Each level runs the same file again until the nesting limit stops it. The innermost message
// comes first, and the depth must be back at 0 after the failure.
TEST_F(Files, ExecFileRecursionStopsAtTheSixthLevel) {
    write("self.ksp", "ExecFile(\"self.ksp\");\n");
    EXPECT_EQ(run("ExecFile(\"self.ksp\");"), 321);
    EXPECT_EQ(msgs().front().first, "too many rekursions (cnt=6)");
    EXPECT_EQ(ctx->depth, 0);
}

TEST_F(Files, FanOutStopsAtTheBudgetAndTheNextRunStartsAfresh) {
    // Four levels of files, each calling the next eight times: 4096 calls at the bottom.
    std::string bottom;
    for (int i = 0; i < 8; ++i)
        bottom += "Trace(0);";
    // The files are written from the bottom up, each naming the one before it. Four levels stay
    // below the nesting limit, so it is the step budget of 2000 that ends the 8 * 8 * 8 * 8 = 4096
    // calls; it must count across nested files.
    std::string next = write("d.ksp", bottom);
    for (const char* name : {"c.ksp", "b.ksp", "a.ksp"}) {
        std::string text;
        for (int i = 0; i < 8; ++i)
            text += "ExecFile(\"" + next + "\");\n";
        next = write(name, text);
    }
    kisp_step_budget_set(2000);
    EXPECT_EQ(run("ExecFile(\"" + next + "\");"), 321);
    EXPECT_EQ(error(), "step limit exceeded (cnt=2000)");
    EXPECT_EQ(ctx->depth, 0);
    reg("void Add(int A, int B, int *Sum);", add);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    EXPECT_EQ(run("Add(n, 1, n);"), 0);
    EXPECT_EQ(run("ExecFile(\"" + next + "\");"), 321);
}

TEST_F(Files, OnlyRegularFilesAreRead) {
    // Opening a fifo for reading can block until a writer comes, so the file type has to be
    // checked without waiting on it, or the test would hang.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder");
    for (const std::string name : {"missing", "folder", "fifo"}) {
        EXPECT_EQ(run("ExecFile(\"" + name + "\");"), 321) << name;
        EXPECT_EQ(error(), "ExecFile: Can't open " + name);
    }
}

TEST_F(Files, ScriptFilesComeOnlyFromTheStartDirectoryAndTheDataFolder) {
    reg("void Add(int A, int B, int *Sum);", add);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    write("one.ksp", "Add(n, 1, n);");
    std::filesystem::create_directory(dir.path() / "sub");
    std::ofstream(dir.path() / "sub" / "two.ksp") << "Add(n, 2, n);";
    // Found by its plain name in the data folder, in another letter case too.
    EXPECT_EQ(run("ExecFile(\"one.ksp\"); ExecFile(\"ONE.KSP\");"), 0);
    EXPECT_EQ(text_of("n"), "2");
    // Paths that lead anywhere else are no script files, even where the file exists.
    const std::string outside = (dir.path() / "one.ksp").string();
    // Separators, a drive prefix and dot names are refused for their form, even "./one.ksp", which
    // leads to the same file. The unchanged n shows that none of them ran.
    const std::string names[] = {outside,
                                 "sub/two.ksp",
                                 "sub\\two.ksp",
                                 "../" + dir.path().filename().string() + "/one.ksp",
                                 "./one.ksp",
                                 "C:one.ksp",
                                 "..",
                                 ".",
                                 ""};
    for (const std::string& name : names) {
        // In single quotes a backslash is an ordinary character.
        EXPECT_EQ(run("ExecFile('" + name + "');"), 321) << name;
        EXPECT_EQ(error(), "ExecFile: Can't open " + name);
    }
    EXPECT_EQ(text_of("n"), "2");
    // The start directory (the current one) comes before the data folder.
    velmar_test::TempDir start;
    std::ofstream(start.path() / "one.ksp") << "Add(n, 10, n);";
    const std::filesystem::path was = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is put back right after the run.
    // The script fails at the folder "sub", but its first call has already added 10 to the 2 in n.
    std::filesystem::current_path(start.path());
    EXPECT_EQ(run("ExecFile(\"one.ksp\"); ExecFile(\"sub\");"), 321);
    std::filesystem::current_path(was);
    EXPECT_EQ(text_of("n"), "12");
}

// Text of a file is quoted in messages only once a complete call has been read from it. Until then
// the position alone is shown: column 5 is the colon after "root", which reads as a function name,
// and column 1 is the digit that cannot begin one.
TEST_F(Files, AFileThatDoesNotBeginLikeAScriptIsNotQuoted) {
    // What a parse error of a script file shows, for a file that holds no call at all and for a
    // script whose second call is broken.
    const std::string secret = "root:$6$salt$hash:19000:0:99999:7:::";
    write("shadow", secret + "\n");
    write("notes", "1 W\xE4nde\n2 Decke\n");
    write("broken.ksp", "Trace(0);\nTrace(0) x;\n");
    // The file's messages come first; the position of the ExecFile call follows them.
    auto of_file = [&](std::size_t n) {
        messages m = msgs();
        m.resize(std::min(n, m.size()));
        return m;
    };
    EXPECT_EQ(run("ExecFile(\"shadow\");"), 321);
    EXPECT_EQ(of_file(2), (messages{{"line: 1 col: 5 ", 0}, {"( expected", 321}}));
    for (const auto& m : msgs())
        EXPECT_EQ(m.first.find("salt"), std::string::npos) << m.first;
    EXPECT_EQ(run("ExecFile(\"notes\");"), 321);
    EXPECT_EQ(of_file(2), (messages{{"line: 1 col: 1 ", 0}, {"function_name expected", 321}}));
    EXPECT_EQ(run("ExecFile(\"broken.ksp\");"), 321);
    // The first call of this file is complete, so the second line is quoted, with nine dashes
    // leading to the x in column 10.
    EXPECT_EQ(
        of_file(3),
        (messages{{"Trace(0) x;", 0}, {"---------^ line: 2 col:10 ", 0}, {"; expected", 321}}));
    // The same texts run as strings are quoted as before.
    EXPECT_EQ(run(secret), 321);
    EXPECT_EQ(msgs().front().first, secret);
}

// Both files add 1 and then the text "2", cast to a number, so n goes from 0 to 3 and on to 6. A
// carriage return must count as blank space and must not disturb the end of the comment line.
TEST_F(Files, CrLfFileRunsLikeItsLfTwin) {
    reg("void Add(int A, int B, int *Sum);", add);
    const std::int32_t zero = 0;
    def("n", KV_VT_INT, &zero);
    const std::string lf = write("lf.ksp", "Add(n, 1, n);\n// note\nAdd(n, \"2\", n);\n");
    const std::string crlf = write("crlf.ksp", "Add(n, 1, n);\r\n// note\r\nAdd(n, \"2\", n);\r\n");
    EXPECT_EQ(run("ExecFile(\"" + lf + "\");"), 0);
    EXPECT_EQ(text_of("n"), "3");
    EXPECT_EQ(run("ExecFile(\"" + crlf + "\");"), 0);
    EXPECT_EQ(text_of("n"), "6");
}

} // namespace
