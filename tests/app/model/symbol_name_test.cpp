// Symbol names: which names stay inside the category folder, the name a saved symbol gets, and
// the current category with its folder.
#include "workspace_support.h"

#include "app/model/symbol_name.h"

#include <string>

namespace model_test {
namespace {

using velmar::IsPlainSymbolName;
using velmar::SymbolFileNameFor;

// Checks that a symbol name is a single plain path component, that a saved name gains .VLM only if
// it does not hold it yet, and that a bad category number changes nothing. The name tests call
// free functions; the category test needs a started workspace.
TEST(SymbolName, OnlyPlainNamesOfAtMost119BytesAreTaken) {
    const std::string longest(119, 'A');
    for (const std::string& name :
         {std::string("BAUM"), std::string("Tür 2.alt"), longest, std::string("\xC4RMEL")})
        EXPECT_TRUE(IsPlainSymbolName(name)) << name;
    // The 120-byte name is the first one too long. The last entry passes its length, because a
    // bare literal would end at the zero byte and test just "A".
    for (const std::string& name :
         {std::string(), std::string("."), std::string(".."), std::string("..\\x"),
          std::string("a/b"), std::string("C:BAUM"), std::string("BAUM:2"), std::string("A\tB"),
          std::string("A\x7F"), std::string("A\x81"), longest + "A", std::string("A\0B", 3)})
        EXPECT_FALSE(IsPlainSymbolName(name)) << name;
}

TEST(SymbolName, SavedNamesEndInVlmUnlessTheyHoldItInAnyCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"TUER", "TUER.VLM"},
        {"tuer", "tuer.VLM"},
        {"tuer.vlm", "tuer.vlm"},
        {"TUER.Vlm.alt", "TUER.Vlm.alt"},
        {"\xE4"
         "rmel",
         "\xE4"
         "rmel.VLM"},
    };
    for (const auto& [entered, saved] : cases)
        EXPECT_EQ(SymbolFileNameFor(entered), saved) << entered;
}

class SymbolCategoryTest : public WorkspaceTest {};

TEST_F(SymbolCategoryTest, CategoriesOutsideTheTenKeepTheFolder) {
    EXPECT_EQ(ws->GetSymbolCategory(), 0);
    ASSERT_EQ(ws->SetSymbolCategory(9), 1);
    // Category 9 must differ from folder 0 first, or the unchanged folder checked below would
    // prove nothing.
    const std::string ninth = ws->GetSymbolDirectory();
    EXPECT_NE(ninth, ws->symbol_folders[0]);
    // 10 is the first number past the valid 0 to 9.
    for (const int bad : {10, -1, 1000}) {
        EXPECT_EQ(ws->SetSymbolCategory(bad), 0) << bad;
        EXPECT_EQ(ws->GetSymbolCategory(), 9);
        EXPECT_EQ(ws->GetSymbolDirectory(), ninth);
    }
}

} // namespace
} // namespace model_test
