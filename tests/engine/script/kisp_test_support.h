// Support of the interpreter tests: a started interpreter with a context and a frame, the trace
// lines and the log stream captured, and a headless view whose drawing holds three named lines
// and a named text with the host's selection on the third line.
#pragma once

#include "../view/view_test_support.h"
#include "engine/core/elem_names.h"
#include "engine/core/klv_asso.h"
#include "engine/script/kisp.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace kisp_test {

using namespace kelvo;

// The trace lines, captured through the debug window's hook.
inline std::vector<std::string>& trace_lines() {
    static std::vector<std::string> lines;
    return lines;
}
inline void* trace_open(void*, const std::string&, int, int) {
    return &trace_lines();
}
inline void trace_append(void*, const std::string& line) {
    trace_lines().push_back(line);
}
inline const kv_debug_window_hook trace_hook{trace_open, trace_append};

using messages = std::vector<std::pair<std::string, int>>;

// "void Add(int A, int B, int *Sum);"
inline void add(std::uintptr_t, std::uintptr_t, kv_kisp_args* args) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    kisp_args_int(args, 1, &a);
    kisp_args_int(args, 2, &b);
    kisp_args_int_set(args, 3, a + b);
}

inline messages list_of(const kv_kisp_msg_list* list) {
    messages out;
    for (int i = 0; list != nullptr && i < list->count; ++i)
        out.emplace_back(list->entries[static_cast<std::size_t>(i)].text,
                         list->entries[static_cast<std::size_t>(i)].code);
    return out;
}

// The engine started, the trace and the log stream captured, one context and one frame.
class ScriptBase {
protected:
    void start() {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
        log_ = std::tmpfile();
        engine_globals().log_stream = log_;
        debug_window_hook_set(&trace_hook);
        int status = 0;
        debug_window_init(nullptr, nullptr, "test", status);
        trace_lines().clear();
        kisp_step_budget_set(0);
        ASSERT_EQ(kisp_builtins_engine_register(), 0);
        ASSERT_EQ(kisp_context_new(&ctx, 0), 0);
        ctx->init_flags = &init_flags;
        ASSERT_EQ(kisp_frame_new(&frame, ctx), 0);
    }
    void stop() {
        kisp_frame_free(&frame);
        kisp_context_free(&ctx);
        debug_window_hook_set(nullptr);
        engine_globals_reset();
        kisp_step_budget_set(0);
        if (log_ != nullptr)
            std::fclose(log_);
    }
    // Runs the text in the frame after emptying its messages.
    int run(const std::string& text, int flags = 0) {
        kisp_msg_list_clear(frame->messages);
        frame->stop = 0;
        return Kisp_execute(frame, text, flags);
    }
    messages msgs() const { return list_of(frame->messages); }
    // The first message with a code (the position report's lines have none).
    std::string error() const {
        for (const auto& m : msgs())
            if (m.second != 0)
                return m.first;
        return {};
    }
    // The last message's text, empty when there is none.
    std::string last() const {
        const messages m = msgs();
        return m.empty() ? std::string() : m.back().first;
    }
    std::string log() const {
        std::fflush(log_);
        std::rewind(log_);
        std::string text;
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, log_)) > 0)
            text.append(buffer, n);
        return text;
    }
    // The frame variable's value as text.
    std::string text_of(const char* name) {
        const void* value = nullptr;
        int type = 0;
        if (kisp_var_find(ctx, frame, KV_SL_SEARCH, name, 14, &value, &type, nullptr) != 0)
            return "<unknown>";
        if (type == KV_VT_STRING)
            return static_cast<const char*>(value);
        if (type == KV_VT_INT)
            return std::to_string(*static_cast<const std::int32_t*>(value));
        return std::to_string(*static_cast<const double*>(value));
    }

    kv_kisp_context* ctx = nullptr;
    kv_kisp_frame* frame = nullptr;
    std::int32_t init_flags = 1;
    std::FILE* log_ = nullptr;
};

class ScriptTest : public ::testing::Test, public ScriptBase {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

inline void asso(kv_element* e, int number, std::string_view bytes) {
    ASSERT_EQ(elem_asso_set(e, number, 0, bytes.data(), static_cast<int>(bytes.size()), 1), 1);
}

// The headless view of the view tests, its drawing holding the lines L1, L2, L3 and the text T1;
// the host's selection is L3.
class ScriptViewTest : public view_test::ViewTest, public ScriptBase {
protected:
    void SetUp() override {
        view_test::ViewTest::SetUp();
        ASSERT_EQ(dev_view_resize(view, KV_BUFFER_BASE | KV_BUFFER_DISPLAY), 1);
        start();
        using view_test::line;
        using view_test::named;
        l1 = named(line({10, 10}, {40, 10}), "L1");
        l2 = named(line({10, 20}, {40, 20}), "L2");
        l3 = named(line({10, 30}, {40, 30}), "L3");
        t1 = named(view_test::text_element("AB", {10, 50}), "T1");
        drawing = drawing_new();
        drawing->elements = view_test::list_of({l1, l2, l3, t1});
        drawing_attach_view(drawing, view);
        drawing_set_bounds(drawing, KV_INIT_WINDOW, 0, 0, 100, 100);
        view->kisp = ctx;
        kisp_context_drawing_set(ctx, drawing);
        kisp_frame_free(&frame);
        ASSERT_EQ(kisp_frame_new_with_vars(&frame, ctx, nullptr, 0), 0);
        host_pick({l3});
    }
    void TearDown() override {
        stop();
        if (drawing != nullptr) {
            drawing->view = nullptr;
            drawing_free(drawing);
        }
        view_test::ViewTest::TearDown();
    }
    void host_pick(std::initializer_list<kv_element*> elements) {
        pick_clear(drawing);
        pick_add_list(drawing, view_test::list_of(elements), 0);
    }
    std::vector<kv_element*> picked() const { return view_test::elements_of(drawing->pick_set); }
    int line_color(const kv_element* e) const {
        kv_attribs a{};
        elem_attr_get(e, &a);
        return a.bytes[KV_LINE_COLOR];
    }

    kv_drawing* drawing = nullptr;
    kv_element* l1 = nullptr;
    kv_element* l2 = nullptr;
    kv_element* l3 = nullptr;
    kv_element* t1 = nullptr;
};

} // namespace kisp_test
