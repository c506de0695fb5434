// The chart element end to end: default files, configuration into a generated list, layout,
// transforms, failures, payloads.
#include "chart_support.h"
#include "paint_view.h"

#include "engine/core/error_report.h"

#include <filesystem>

namespace {

using namespace chart_test;

class Chart : public ::testing::Test {
protected:
    void SetUp() override {
        engine_globals_reset();
        ASSERT_EQ(engine_globals_init(), 0);
    }
    void TearDown() override { engine_globals_reset(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    velmar_test::TempDir dir_;
};

TEST_F(Chart, Smoke) {
    element_ptr e = make_chart(path("c"));
    ASSERT_NE(e, nullptr);
    for (auto& n : names(graf(e.get()).generated))
        std::cout << n << "\n";
}

} // namespace
