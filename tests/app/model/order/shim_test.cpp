// The shim itself: it covers the whole interface and records what the program calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "kelvo_shim.h"

namespace {

// Compares two sets of names: those the pattern finds in the header text and those in the shim's
// table. Equality fails both for a function the shim lacks and for a shim entry the header does
// not declare.
TEST(KelvoShim, CoversEveryFunctionOfTheInterface) {
    std::ifstream in(std::filesystem::path(VELMAR_FIXTURES) / ".." / ".." / "include" / "kelvo.h");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::set<std::string> declared;
    const std::regex name(R"(KELVO_API\s+int32_t\s+(Kelvo_\w+)\s*\()");
    for (std::sregex_iterator it(text.begin(), text.end(), name), end; it != end; ++it)
        declared.insert((*it)[1]);
    declared.erase("Kelvo_debug_printf"); // variadic: not forwardable, not used by the program
    std::set<std::string> shimmed(kelvo_shim::kShimmed,
                                  kelvo_shim::kShimmed + kelvo_shim::kShimmedCount);
    // A header that cannot be opened leaves text and the declared set empty; this bound reports
    // that separately from a difference in names.
    EXPECT_GT(declared.size(), 300u);
    EXPECT_EQ(declared, shimmed);
}

TEST(KelvoShim, RecordsArgumentsAndForwards) {
    kelvo_shim::start();
    int32_t status = -5;
    // The mask must be recorded as unsigned, 4294967295 and not -1, and the status pointer as a
    // star.
    EXPECT_EQ(Kelvo_drawing_set_filter(1, -1, -1, 7, -1, -1, 0xFFFFFFFFu, &status), 1);
    EXPECT_EQ(status, 1); // the library answered: no drawing
    Kelvo_view_zoom(0.5, -2.0, 1.5, nullptr);
    kelvo_shim::stop();
    // Called after stop, so it must leave no entry in the list compared below.
    Kelvo_exit(nullptr);
    EXPECT_EQ(kelvo_shim::calls(),
              (std::vector<std::string>{"Kelvo_drawing_set_filter(1,-1,-1,7,-1,-1,4294967295,*)",
                                        "Kelvo_view_zoom(0.5,-2,1.5,*)"}));
}

} // namespace
