// Every script, transformation and view-text fixture, cut at every length and with bytes patched
// to NUL, 0xFF and a line feed, ends with a clean status.
#include "kisp_test_support.h"

#include <fstream>
#include <sstream>

namespace {

using namespace kisp_test;

std::string fixture(const char* name) {
    std::ifstream in(std::string(VELMAR_FIXTURES) + "/script/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text cut at every length and patched at every position.
std::vector<std::string> variants(const std::string& text) {
    // A text of n bytes gives n + 1 cuts, from empty to whole, and 3n patched copies; 31 bytes
    // give 125. The original is among them, and a patch can also leave a text unchanged.
    std::vector<std::string> out;
    for (std::size_t n = 0; n <= text.size(); ++n)
        out.push_back(text.substr(0, n));
    for (std::size_t i = 0; i < text.size(); ++i)
        for (const char c : {'\0', '\xff', '\n'}) {
            std::string patched = text;
            patched[i] = c;
            out.push_back(patched);
        }
    return out;
}

bool clean(int status) {
    return status == 0 || status == 321 || status == 399;
}

class Corrupt : public ScriptViewTest {};

TEST_F(Corrupt, Scripts) {
    // The budget bounds each run, whatever a damaged script still manages to call.
    kisp_step_budget_set(10000);
    for (const char* name : {"calls.ksp", "errors.ksp"})
        for (const std::string& text : variants(fixture(name))) {
            ASSERT_TRUE(clean(run(text))) << text;
            ASSERT_TRUE(clean(run(text, KV_EXEC_PARSE_ONLY))) << text;
            // Tasks and messages left by one text are removed, so that the next one starts without
            // them and a full message list does not build up.
            kisp_task_kill_all(ctx);
            kisp_msg_list_clear(ctx->messages);
            ASSERT_EQ(ctx->depth, 0);
        }
    EXPECT_EQ(picked(), std::vector<kv_element*>{l3});
}

TEST_F(Corrupt, TransformationStringsAndViewTexts) {
    for (const std::string& text : variants(fixture("rules.txt"))) {
        std::string out;
        const int matched = kisp_tr_apply(text, "5", out);
        ASSERT_TRUE(matched == 0 || matched == 1);
        // Without a match the output must be the input value itself.
        if (matched == 0) {
            ASSERT_EQ(out, "5");
        }
    }
    // Keeps the 31 characters of the view text and drops whatever follows in the file. The intact
    // text has to decode first; the loop then skips variants equal to it, as those are valid.
    const std::string view = fixture("view.txt").substr(0, 31);
    std::uint32_t w = 0;
    std::uint32_t dc = 0;
    ASSERT_EQ(kisp_view_handle_decode(view, &w, &dc), 0);
    for (const std::string& text : variants(view))
        if (text != view) {
            ASSERT_EQ(kisp_view_handle_decode(text, &w, &dc), KV_KISP_BAD_VIEW_TEXT) << text;
        }
}

} // namespace
