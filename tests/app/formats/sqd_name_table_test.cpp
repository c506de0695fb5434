#include "app/formats/sqd_name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace velmar {
namespace {

std::string Name(int i) {
    return "P" + std::to_string(i);
}

// Many names through growth, entered directly and staged: the first value of a name wins, also
// when its second comes in the same batch of staged values, and names are found in and out of
// the order they were entered.
TEST(SqdNameTableTest, FirstOfANameWinsThroughGrowthAndStaging) {
    constexpr int kCount = 5000;
    for (const bool staged : {false, true}) {
        SicadNameTable<int> table;
        for (int i = 0; i < kCount; ++i) {
            // Every name twice in a row, then every tenth once more much later.
            for (const int value : {i, -i - 1}) {
                if (staged)
                    table.Stage(Name(i), value);
                else
                    table.TryEmplace(Name(i), value);
            }
            if (i >= 100 && i % 10 == 0) {
                if (staged)
                    table.Stage(Name(i - 100), -1);
                else
                    EXPECT_FALSE(table.TryEmplace(Name(i - 100), -1));
            }
        }
        table.Flush();
        EXPECT_EQ(table.size(), static_cast<std::size_t>(kCount)) << staged;
        for (int i = 0; i < kCount; ++i) {
            const int* found = table.Find(Name(i));
            ASSERT_NE(found, nullptr) << staged << " " << i;
            EXPECT_EQ(*found, i);
        }
        for (int i = kCount - 1; i >= 0; i -= 7)
            EXPECT_EQ(*table.Find(Name(i)), i);
        for (const std::string missing : {"", "P", "P-1", "P5000", "P10 ", "p1"})
            EXPECT_EQ(table.Find(missing), nullptr) << missing;
    }
}

TEST(SqdNameTableTest, StagedValuesAreFoundOnlyAfterTheFlush) {
    SicadNameTable<int> table;
    EXPECT_EQ(table.Find("A"), nullptr);
    table.Stage("A", 1);
    EXPECT_EQ(table.Find("A"), nullptr);
    table.Flush();
    ASSERT_NE(table.Find("A"), nullptr);
    EXPECT_EQ(*table.Find("A"), 1);
    // An empty name is a name like any other.
    EXPECT_TRUE(table.TryEmplace("", 2));
    EXPECT_EQ(*table.Find(""), 2);
}

} // namespace
} // namespace velmar
