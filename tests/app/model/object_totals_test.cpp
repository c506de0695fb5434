// The totals by definition: exact names, every measured kind, the table and the selection as
// they were.
#include "object_totals_support.h"

#include "app/model/object_totals.h"

namespace model_test {
namespace {

void expect_rows(const std::vector<velmar::ObjectTotal>& got,
                 const std::vector<ExpectedTotal>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].name, expected[i].name) << i;
        EXPECT_EQ(got[i].count, expected[i].count) << expected[i].name;
        EXPECT_NEAR(got[i].total, expected[i].total, 1e-9) << expected[i].name;
    }
}

TEST_F(TotalsTest, EachDefinitionCountsItsOwnElementsInDefinitionOrder) {
    make_drawing();
    // "Mauer" leaves "Mauer 24" and "Linendef 1" leaves "Linendef 10" alone; the name over 20
    // characters finds its elements; "Unbenutzt" has no row.
    expect_rows(velmar::ObjectTotals(*ws, 0), line_rows());
    expect_rows(velmar::ObjectTotals(*ws, 1), area_rows());
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(TotalsTest, TheCurrentDefinitionStaysAndNothingStaysSelected) {
    make_drawing();
    // A selection made before goes as well.
    int32_t s = -1;
    Kelvo_pick_all(0, &s);
    ASSERT_GT(selected_count(), 0);
    for (const int area : {0, 1}) {
        velmar::ObjectTotals(*ws, area);
        EXPECT_EQ(ws->line_objects.GetCurrentName(), "Linendef 1") << area;
        EXPECT_EQ(ws->area_objects.GetCurrentName(), "Decke") << area;
        EXPECT_EQ(selected_count(), 0) << area;
    }
    // A drawing without elements of any definition gives no row and leaves the table alone.
    ws->line_objects.SelectIndex(5);
    Kelvo_pick_all(0, &s);
    Kelvo_pick_delete(&s);
    EXPECT_TRUE(velmar::ObjectTotals(*ws, 0).empty());
    EXPECT_EQ(ws->line_objects.GetCurrentIndex(), 5);
}

} // namespace
} // namespace model_test
