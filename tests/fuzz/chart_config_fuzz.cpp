// Reads arbitrary bytes as a chart configuration file with a builder that counts what it is
// asked to make. A read that fails must drop exactly once and a successful one never; the
// values the reader hands on stay within their fields. Then a real chart is configured from the
// same file: a refused configuration leaves it no generated elements.
#include "engine/core/element.h"
#include "engine/core/engine_globals.h"
#include "engine/types/graf.h"
#include "engine/types/graf_config.h"
#include "fuzz_scratch_folder.h"
#include "platform/base/text_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

struct counting_builder : kelvo::kv_graf_builder {
    long made = 0;
    int drops = 0;
    void title(const kelvo::kv_graf_config& c, kelvo::kv_graf_title, std::string_view t) override {
        check(c, t);
        ++made;
    }
    void plot_area(const kelvo::kv_graf_config& c) override {
        if (c.curves < 0 || c.curves > kelvo::KV_GRAF_CURVES_MAX)
            std::abort();
        ++made;
    }
    void legend(const kelvo::kv_graf_config& c, int curve, std::string_view t) override {
        if (curve < 1 || curve > c.curves || t.empty())
            std::abort();
        check(c, t);
        ++made;
    }
    void gantt_label(const kelvo::kv_graf_config& c, int row, std::string_view t) override {
        if (row < c.min_val || row > c.max_val || c.min_val < 1.0)
            std::abort();
        check(c, t);
        ++made;
    }
    void drop() override { ++drops; }
    static void check(const kelvo::kv_graf_config& c, std::string_view t) {
        if (t.size() > kelvo::KV_GRAF_TOKEN_MAX || c.x_label_width < 0 || c.y_label_width < 0 ||
            c.points < 0)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmar_fuzz::ScratchFolder scratch("chart_config");
    const std::string path =
        scratch.write("chart.cfg", std::string_view(reinterpret_cast<const char*>(data), size));
    kelvo::engine_globals_reset();
    kelvo::engine_globals_init();
    kelvo::kv_graf_values chart;
    chart.curves = 2;
    chart.points = 3;
    chart.attr.text_size = 10;
    kelvo::kv_graf_config config;
    kelvo::graf_config_reset(config, chart);
    counting_builder builder;
    auto file = platform::TextFile::open(path, platform::TextMode::read);
    if (!file)
        std::abort();
    const int ok = kelvo::graf_config_parse(*file, config, builder);
    if ((ok == 1 && builder.drops != 0) || (ok == 0 && builder.drops != 1) || ok < 0 || ok > 1)
        std::abort();
    if (ok == 1 && (config.curves > kelvo::KV_GRAF_CURVES_MAX || !(config.max_x > config.min_x)))
        std::abort();
    file.reset();

    kelvo::kv_graf_prim g;
    const std::string name = scratch.file("chart");
    if (!kelvo::counted_text_assign(g.name, name.data(), static_cast<std::int32_t>(name.size())))
        std::abort();
    g.curves = 2;
    g.points = 3;
    g.top_left = {0.0, 100.0};
    g.bottom_right = {200.0, 0.0};
    const int configured = kelvo::graf_config_read(g, chart.attr);
    if (configured == 0 && g.generated != nullptr)
        std::abort();
    kelvo::elem_list_free(g.generated);
    kelvo::engine_globals_reset();
    return 0;
}
