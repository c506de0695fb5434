// Conversion of single entities into element records.
#include "conversion_fixture.h"

#include <gtest/gtest.h>

namespace {

using converter_test::Conversion;
using converter_test::entitiesOnly;
using converter_test::lines;

TEST(EntityConvert, Smoke) {
    Conversion c;
    const int r = c.run(
        entitiesOnly(lines({"0", "LINE", "8", "0", "10", "1", "20", "2", "11", "3", "21", "4"})));
    std::cout << r << "\n" << c.klv() << "\n" << c.report();
}

} // namespace
