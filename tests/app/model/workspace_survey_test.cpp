// Survey points: the symbol with its mark, number, height and stamp, the two labels tied to it by
// the stamp, the lookup by whole number, the walk over all survey points, distinct stamps within
// one millisecond, and the pick that selects a point with its labels.
#include "surface_support.h"

#include "app/model/assoc_match.h"
#include "app/model/survey_point.h"
#include "platform/base/clock.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace model_test {
namespace {

// 5 March 1997 09:14:07.123 UTC.
constexpr std::int64_t kMarch1997 = 857553247123;

velmar::CSurveyPoint make_point(const std::string& number, double x, double y, double height) {
    velmar::CSurveyPoint point;
    const std::size_t length = std::min<std::size_t>(number.size(), 119);
    std::memcpy(point.number.data(), number.data(), length);
    point.number[length] = '\0';
    point.x = x;
    point.y = y;
    point.height = height;
    return point;
}

// The elements whose association of the number equals the bytes, selected; their count.
int select_where(int number, const std::string& bytes) {
    int32_t s = -1;
    Kelvo_pick_clear(&s);
    Kelvo_pick_assoz(number, velmar::AssocEquals, reinterpret_cast<uintptr_t>(&bytes), &s);
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &s);
    return s == 0 ? count : 0;
}

int element_count() {
    int32_t s = -1;
    if (Kelvo_pick_all(1, &s) != 0)
        return 0;
    int32_t count = 0;
    Kelvo_pick_get_count(&count, &s);
    Kelvo_pick_clear(&s);
    return count;
}

// The clock fixed, the local time zone UTC, for one test.
class FixedClock {
public:
    explicit FixedClock(std::int64_t ms) {
        if (const char* old = std::getenv("TZ"))
            old_tz_ = old;
        ::setenv("TZ", "UTC0", 1);
        platform::fix_clock_ms(ms);
    }
    ~FixedClock() {
        platform::fix_clock_ms(-1);
        if (old_tz_)
            ::setenv("TZ", old_tz_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::optional<std::string> old_tz_;
};

// A workspace whose point definition draws the symbol "MARKE" of the start directory: a line
// from the point 3 units right and up.
class SurveyTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        int32_t s = -1;
        const kelvo_point line[2] = {{0.0, 0.0}, {3.0, 3.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s), 0);
        folder = start.dir.path().string() + "/";
        Kelvo_drawing_part_save(folder.c_str(), "MARKE", 0.0, 0.0, 0, &s);
        ASSERT_EQ(s, 0);
        Kelvo_pick_kill(&s);
        Kelvo_pick_clear(&s);
        ws->symbol_folders[0] = folder;
        ws->SetSymbolCategory(0);
        ASSERT_EQ(ws->point_objects.SetSymbolName("MARKE"), 1);
    }
    static std::string assoz(int number) { return selected_assoz(number); }
    void read_element(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0) << "id " << id;
        ws->InquirePicked(1);
    }
    // Labels: none, the number only, both.
    void show_labels(int number, int height) {
        ws->point_objects.SetShowNumber(number);
        ws->point_objects.SetShowElev(height);
    }
    // The symbols' stamps of every survey point.
    std::vector<std::string> stamps() {
        std::vector<std::string> found;
        velmar::CSurveyPoint point;
        if (ws->CollectSurveyPoints() == 0)
            return found;
        while (ws->NextSurveyPoint(point) == 1)
            found.push_back(assoz(11));
        return found;
    }
    // The texts and the layers of the elements carrying the stamp; nothing selected afterwards.
    std::multiset<std::string> texts_with_stamp(const std::string& stamp) {
        std::multiset<std::string> texts;
        for_each_element([&] {
            if (assoz(11) != stamp)
                return;
            ws->InquirePicked(1);
            layers.insert(ws->element.layer);
            if (ws->element.kind == KELVO_TEXT)
                texts.insert(ws->element.text);
        });
        return texts;
    }

    std::set<int> layers;
    std::string folder;
};

TEST_F(SurveyTest, PointIsSymbolWithLabelsTiedByStamp) {
    const FixedClock clock(kMarch1997);
    // A selected line of another layer: the point must not move it to the point layer.
    int32_t s = -1;
    ws->SetLayer(7);
    add_line(120.0, 120.0, 160.0, 120.0, 500);
    Kelvo_pick_id(500, 0, &s);
    ws->point_objects.SetLayer(12);

    ASSERT_EQ(ws->CreateSurveyPoint(make_point("P17", 100.0, 50.0, 12.347)), 1);
    EXPECT_EQ(selected_count(), 0);
    EXPECT_EQ(element_count(), 4);
    read_element(500);
    EXPECT_EQ(ws->element.layer, 7);

    const std::string stamp = "1997 3 5 914 7123";
    ASSERT_EQ(select_where(11, stamp), 3);
    EXPECT_EQ(texts_with_stamp(stamp), (std::multiset<std::string>{"P17", "12.35"}));
    EXPECT_EQ(layers, std::set<int>{12});
    ASSERT_EQ(select_where(8, "V2P"), 1);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.kind, KELVO_SYMBOL);
    EXPECT_EQ(ws->element.layer, 12);
    EXPECT_DOUBLE_EQ(ws->element.points[0].x, 100.0);
    EXPECT_EQ(assoz(9), "P17");
    EXPECT_EQ(assoz(11), stamp);
    const std::string height = assoz(10);
    ASSERT_EQ(height.size(), 8u);
    EXPECT_DOUBLE_EQ(velmar::ReadLeDouble(reinterpret_cast<const unsigned char*>(height.data())),
                     12.347);

    // Without labels: the symbol alone, with its four associations.
    show_labels(0, 0);
    ASSERT_EQ(ws->CreateSurveyPoint(make_point("P18", 200.0, 80.0, 1.0)), 1);
    EXPECT_EQ(element_count(), 5);
    ASSERT_EQ(select_where(9, "P18"), 1);
    EXPECT_EQ(assoz(8), "V2P");
    EXPECT_EQ(assoz(11), "1997 3 5 914 7124");
    EXPECT_EQ(assoz(10).size(), 8u);
    ws->InquirePicked(1);
    EXPECT_EQ(ws->element.layer, 12);

    // A symbol name with a leading "/" is taken as it stands, whatever the symbol folder.
    ws->symbol_folders[0] = folder + "fehlt/";
    ASSERT_EQ(ws->point_objects.SetSymbolName(folder + "MARKE"), 1);
    EXPECT_EQ(ws->CreateSurveyPoint(make_point("P19", 150.0, 80.0, 1.0)), 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SurveyTest, NumbersAreFoundWhole) {
    const std::string long_number(150, 'N');
    for (const auto& [number, x] : std::vector<std::pair<std::string, double>>{
             {"12", 110.0}, {"1234", 130.0}, {long_number, 150.0}})
        ASSERT_EQ(ws->CreateSurveyPoint(make_point(number, x, 60.0, x / 10.0)), 1);
    // A number an import kept with its line end.
    add_line(170.0, 60.0, 175.0, 60.0, 600);
    int32_t s = -1;
    Kelvo_pick_id(600, 0, &s);
    Kelvo_pick_set_assoz(9, 0, "99\r", 3, &s);
    Kelvo_pick_clear(&s);

    const struct {
        std::string number;
        double x; // 0: not found
    } cases[] = {{"12", 110.0}, {"123", 0.0},         {"1234", 130.0},
                 {"1", 0.0},    {"12345", 0.0},       {"99", 170.0},
                 {"99\r", 0.0}, {long_number, 150.0}, {long_number.substr(0, 118), 0.0}};
    for (const auto& c : cases) {
        velmar::CSurveyPoint point = make_point(c.number, -1.0, -1.0, -1.0);
        EXPECT_EQ(ws->FindSurveyPoint(point), c.x != 0.0 ? 1 : 0) << c.number;
        if (c.x == 0.0)
            continue;
        EXPECT_DOUBLE_EQ(point.x, c.x) << c.number;
        EXPECT_DOUBLE_EQ(point.found_x, c.x) << c.number;
        EXPECT_DOUBLE_EQ(point.y, 60.0) << c.number;
        // The line carries no height: the record keeps its own.
        EXPECT_DOUBLE_EQ(point.height, c.x == 170.0 ? -1.0 : c.x / 10.0) << c.number;
        EXPECT_EQ(selected_count(), 1) << c.number;
    }
}

TEST_F(SurveyTest, CollectAndNextWalkEverySurveyPointOnce) {
    show_labels(1, 0);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(ws->CreateSurveyPoint(
                      make_point("P" + std::to_string(i), 110.0 + 20 * i, 70.0, 5.5 + i)),
                  1);
    // A symbol marked otherwise, and a point whose height association is gone.
    int32_t s = -1;
    ASSERT_EQ(select_where(9, "P0"), 1);
    ws->InquirePicked(0);
    const std::string symbol = folder + "MARKE";
    const kelvo_point at{200.0, 200.0};
    ASSERT_EQ(Kelvo_element_new(KELVO_SYMBOL, 1, &at, static_cast<int16_t>(symbol.size()),
                                symbol.c_str(), nullptr, &s),
              0);
    Kelvo_pick_set_assoz(8, 0, "V2PUNKT", 7, &s);
    Kelvo_pick_set_assoz(9, 0, "X", 1, &s);
    ASSERT_EQ(select_where(9, "P2"), 1);
    Kelvo_pick_set_assoz(10, 0, nullptr, 0, &s);
    Kelvo_pick_clear(&s);

    ASSERT_EQ(ws->CollectSurveyPoints(), 1);
    std::multiset<std::string> numbers;
    velmar::CSurveyPoint point;
    for (int i = 0; i < 3; ++i) {
        point.height = 0.0;
        ASSERT_EQ(ws->NextSurveyPoint(point), 1) << i;
        const std::string number = point.number.data();
        numbers.insert(number);
        const int n = number.back() - '0';
        EXPECT_DOUBLE_EQ(point.x, 110.0 + 20 * n);
        EXPECT_DOUBLE_EQ(point.found_y, 70.0);
        EXPECT_DOUBLE_EQ(point.height, n == 2 ? 0.0 : 5.5 + n) << number;
    }
    EXPECT_EQ(numbers, (std::multiset<std::string>{"P0", "P1", "P2"}));
    EXPECT_EQ(ws->NextSurveyPoint(point), 0);

    Kelvo_pick_all(1, &s);
    ws->DeletePicked();
    EXPECT_EQ(ws->CollectSurveyPoints(), 0);
}

TEST_F(SurveyTest, StampsWithinOneMillisecondStayApartAndPickTheirPoint) {
    const FixedClock clock(kMarch1997);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(ws->CreateSurveyPoint(make_point(std::to_string(i), 110.0 + (i % 10) * 18.0,
                                                   60.0 + (i / 10) * 18.0, 0.0)),
                  1);
    const std::vector<std::string> all = stamps();
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 100u);
    for (const std::string& stamp : all)
        EXPECT_EQ(select_where(11, stamp), 3) << stamp;
    Kelvo_pick_clear(&ws->last_status);

    // Point 57 clicked on its symbol: it and its two labels are selected, nothing else.
    ASSERT_EQ(select_where(9, "57"), 1);
    const std::string stamp = assoz(11);
    Kelvo_pick_clear(&ws->last_status);
    ASSERT_EQ(ws->UpdateView(), 1);
    script({[&] { click(Qt::LeftButton, at(110.0 + 7 * 18.0 + 1.5, 60.0 + 5 * 18.0 + 1.5)); }});
    ASSERT_EQ(ws->PickSurveyPointInteractive(view.get()), 1);
    EXPECT_EQ(selected_count(), 3);
    EXPECT_EQ(assoz(11), stamp);
    EXPECT_EQ(texts_with_stamp(stamp), (std::multiset<std::string>{"57", "0.00"}));
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SurveyTest, PlainSymbolIsNoSurveyPoint) {
    const std::string symbol = folder + "MARKE";
    const kelvo_point place{150.0, 100.0};
    int32_t s = -1;
    ASSERT_EQ(Kelvo_element_new(KELVO_SYMBOL, 1, &place, static_cast<int16_t>(symbol.size()),
                                symbol.c_str(), nullptr, &s),
              0);
    Kelvo_pick_clear(&s);
    ASSERT_EQ(ws->UpdateView(), 1);
    script({[&] { click(Qt::LeftButton, at(151.5, 101.5)); }});
    EXPECT_EQ(ws->PickSurveyPointInteractive(view.get()), 0);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Kein V2-Punkt angetippt !"});
    // Cancelled with the right button: no message.
    messages.texts.clear();
    script({[&] { right_click(); }});
    EXPECT_EQ(ws->PickSurveyPointInteractive(view.get()), 0);
    EXPECT_TRUE(messages.texts.empty());
}

} // namespace
} // namespace model_test
