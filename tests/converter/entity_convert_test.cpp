// Conversion of single entities into element records.
#include "conversion_fixture.h"

#include <gtest/gtest.h>

namespace {

using converter_test::Conversion;
using converter_test::entitiesOnly;
using converter_test::lines;

// Each hand-written DXF fixture converts into exactly its expected drawing file.
class EntityFixture : public ::testing::TestWithParam<const char*> {};

// The parameter names a pair of files: "faces" reads faces.dxf as input and compares with
// faces.klv. Whole files are compared as bytes, so a change in number format or line ends fails as
// surely as a wrong coordinate.
TEST_P(EntityFixture, ConvertsToTheExpectedDrawing) {
    Conversion c;
    const std::string name = GetParam();
    const std::string dxf =
        converter_test::readBytes(velmar_test::fixture("converter/entities/" + name + ".dxf"));
    c.run(dxf);
    const std::string got = c.file("plan.klv");
    // The dump comes before the comparison, so the new drawing and report are on disk even when
    // the case fails.
    if (const char* dump = std::getenv("VELMAR_DUMP_DIR")) {
        converter_test::writeBytes(std::filesystem::path(dump) / (name + ".klv"), got);
        converter_test::writeBytes(std::filesystem::path(dump) / (name + ".txt"), c.report());
    }
    EXPECT_EQ(got, converter_test::readBytes(
                       velmar_test::fixture("converter/entities/" + name + ".klv")));
}

INSTANTIATE_TEST_SUITE_P(Entities, EntityFixture,
                         ::testing::Values("faces", "points_lines", "circles_arcs", "texts",
                                           "attribs"));

} // namespace
