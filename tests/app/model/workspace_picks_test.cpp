// The interactive picks of a line, a text, a symbol and a multiline on a real window surface: one
// table of picks, each run through hits, misses, cancels, commands and keys, and the view's end.
#include "loop_support.h"

#include "app/res/resource_ids.h"
#include "platform/appkit/menus.h"
#include "platform/appkit/modal_loop.h"
#include "platform/appkit/sound.h"
#include "platform/window/window.h"

#include <QTest>

#include <cctype>
#include <map>
#include <string>

namespace {

namespace appkit = platform::appkit;
namespace wnd = platform::wnd;
namespace res = velmar::res;

// The elements of the fixture; kNothing is a spot where nothing lies.
enum : uint32_t {
    kNothing = 0,
    kLine = 1,
    kCircle,
    kText,
    kMemberText, // a text that carries a multiline's association
    kSymbol,
    kPolygon, // an area of group 0
    kMultiA,  // a multiline of two lines and no fill strip
    kMultiB,
    kGrouped,    // a grouped line that is no multiline
    kFillMember, // a multiline of a line and its fill strip
    kFillStrip,
};

enum class Pick { line, text, symbol, multiline };

struct Miss {
    uint32_t clicked;
    const char* message;
};

struct PickRow {
    const char* name;
    Pick pick;
    int cursor;
    std::vector<Miss> misses; // clicked in this order before the hit
    uint32_t hit;
    std::set<uint32_t> selected; // afterwards
};

// Test names and failures name the row.
void PrintTo(const PickRow& row, std::ostream* out) {
    *out << row.name;
}

constexpr const char* kNoLine = "Keine Strecke gefunden !";
constexpr const char* kNoText = "Kein Text gefunden !";
constexpr const char* kNoSymbol = "Kein Symbol gefunden !";
constexpr const char* kNoMultiline = "Keine Multiline gefunden !";
constexpr const char* kNotAMultiline = "Keine gültige Multiline !";

const PickRow kRows[] = {
    {"line",
     Pick::line,
     res::IDC_SELECT_LINE,
     {{kNothing, kNoLine}, {kCircle, kNoLine}, {kMultiA, kNoLine}, {kText, kNoLine}},
     kLine,
     {kLine}},
    {"text",
     Pick::text,
     res::IDC_SELECT_TEXT,
     {{kNothing, kNoText}, {kLine, kNoText}, {kMemberText, kNoText}},
     kText,
     {kText}},
    {"symbol",
     Pick::symbol,
     res::IDC_SELECT_SYMBOL,
     {{kNothing, kNoSymbol}, {kText, kNoSymbol}},
     kSymbol,
     {kSymbol}},
    {"multiline by a line",
     Pick::multiline,
     res::IDC_SELECT_LINE,
     {{kNothing, kNoMultiline},
      {kCircle, kNoMultiline},
      {kText, kNoMultiline},
      {kPolygon, kNotAMultiline},
      {kLine, kNotAMultiline},
      {kGrouped, kNotAMultiline}},
     kMultiA,
     {kMultiA, kMultiB}},
    {"multiline by its fill strip",
     Pick::multiline,
     res::IDC_SELECT_LINE,
     {{kNothing, kNoMultiline}},
     kFillStrip,
     {kFillMember, kFillStrip}},
};

constexpr std::initializer_list<uint32_t> kAll = {kLine,    kCircle,     kText,     kMemberText,
                                                  kSymbol,  kPolygon,    kMultiA,   kMultiB,
                                                  kGrouped, kFillMember, kFillStrip};

class PickTest : public model_test::SurfaceTest, public ::testing::WithParamInterface<PickRow> {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        make_symbol_file();
        add_line(100.0, 100.0, 180.0, 100.0, kLine);
        add(KELVO_CIRCLE, {{250.0, 100.0}, {270.0, 100.0}}, kCircle);
        add_text(100.0, 140.0, "Haus", kText);
        add_text(200.0, 140.0, "Achse", kMemberText);
        set_association(kMemberText);
        add_symbol(100.0, 170.0);
        add(KELVO_POLYGON, {{200.0, 160.0}, {240.0, 160.0}, {240.0, 190.0}, {200.0, 190.0}},
            kPolygon);
        add_line(100.0, 210.0, 180.0, 210.0, kMultiA);
        add_line(100.0, 220.0, 180.0, 220.0, kMultiB);
        add_line(200.0, 210.0, 280.0, 210.0, kGrouped);
        add_line(300.0, 200.0, 360.0, 200.0, kFillMember);
        add(KELVO_POLYGON, {{300.0, 200.0}, {360.0, 200.0}, {360.0, 220.0}, {300.0, 220.0}},
            kFillStrip);
        for (const uint32_t id : {kMultiA, kMultiB, kFillMember, kFillStrip})
            set_association(id);
        set_group({kMultiA, kMultiB}, 40);
        set_group({kGrouped}, 41);
        set_group({kFillMember, kFillStrip}, 42);
        ASSERT_EQ(ws->UpdateView(), 1);
        plain = surface();

        // Where each element is clicked: on a line, on an area's edge, in the middle of the
        // rest.
        spots = {{kNothing, at(300.0, 60.0)},        {kLine, at(140.0, 100.0)},
                 {kCircle, at(270.0, 100.0)},        {kText, middle(kText)},
                 {kMemberText, middle(kMemberText)}, {kSymbol, middle(kSymbol)},
                 {kPolygon, at(220.0, 190.0)},       {kMultiA, at(140.0, 210.0)},
                 {kMultiB, at(140.0, 220.0)},        {kGrouped, at(240.0, 210.0)},
                 {kFillMember, at(330.0, 200.0)},    {kFillStrip, at(330.0, 220.0)}};
        for (const auto& [id, p] : spots)
            ASSERT_TRUE(view->rect().contains(p)) << id;
    }

    static void add(int type, const std::vector<kelvo_point>& points, uint32_t id) {
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(type, static_cast<int16_t>(points.size()), points.data(), 0,
                                    nullptr, &id, &s),
                  0);
        Kelvo_pick_clear(&s);
    }
    static void add_text(double x, double y, const std::string& text, uint32_t id) {
        const double place[5] = {x, y, 0.0, 1.0, 11.0};
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(KELVO_TEXT, 0, place, static_cast<int16_t>(text.size()),
                                    text.c_str(), &id, &s),
                  0);
        Kelvo_pick_clear(&s);
    }
    // A symbol file of one line, saved as a part with its reference point (0, 0).
    void make_symbol_file() {
        int32_t s = -1;
        const kelvo_point line[2] = {{0.0, 0.0}, {20.0, 0.0}};
        ASSERT_EQ(Kelvo_element_new(KELVO_LINE, 2, line, 0, nullptr, nullptr, &s), 0);
        const std::string folder = start.dir.path().string() + "/";
        Kelvo_drawing_part_save(folder.c_str(), "MARKE", 0.0, 0.0, 0, &s);
        ASSERT_EQ(s, 0);
        Kelvo_pick_kill(&s);
        Kelvo_pick_clear(&s);
        symbol_path = folder + "MARKE";
    }
    void add_symbol(double x, double y) const {
        const kelvo_point place{x, y};
        const uint32_t id = kSymbol;
        int32_t s = -1;
        ASSERT_EQ(Kelvo_element_new(KELVO_SYMBOL, 1, &place,
                                    static_cast<int16_t>(symbol_path.size()), symbol_path.c_str(),
                                    &id, &s),
                  0);
        Kelvo_pick_clear(&s);
    }
    static void set_association(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
        ASSERT_EQ(Kelvo_pick_set_assoz(6, 0, "Mauer", 5, &s), 0);
        Kelvo_pick_clear(&s);
    }
    static void set_group(std::initializer_list<uint32_t> ids, int32_t group) {
        for (const uint32_t id : ids) {
            int32_t s = -1;
            Kelvo_pick_clear(&s);
            ASSERT_EQ(Kelvo_pick_id(id, 0, &s), 0);
            ASSERT_EQ(Kelvo_pick_set_group(group, &s), 0);
            Kelvo_pick_clear(&s);
        }
    }
    // The window point in the middle of the element's bounds.
    static QPoint middle(uint32_t id) {
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        Kelvo_pick_id(id, 0, &s);
        kelvo_point a{0.0, 0.0};
        kelvo_point b{0.0, 0.0};
        Kelvo_pick_inquire_bounds(&a, &b, &s);
        EXPECT_EQ(s, 0) << id;
        Kelvo_pick_clear(&s);
        return at((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    }
    // Whether an element of any kind can be picked where the element lies.
    bool pickable(uint32_t id) const {
        const QPoint p = spots.at(id);
        int32_t s = -1;
        Kelvo_pick_clear(&s);
        Kelvo_pick_next_element(p.x(), p.y(), &s);
        const bool found = s == 0;
        Kelvo_pick_clear(&s);
        return found;
    }
    // Runs the row's pick while the steps run from the event loop.
    int pick(std::vector<std::function<void()>> steps, QStatusBar* bar = nullptr) {
        script(std::move(steps));
        switch (GetParam().pick) {
        case Pick::line:
            return ws->PickLineInteractive(view.get(), QStringLiteral("Strecke antippen"), bar, 1);
        case Pick::text:
            return ws->PickTextInteractive(view.get(), 1);
        case Pick::symbol:
            return ws->PickSymbolInteractive(view.get(), 1);
        case Pick::multiline:
            return ws->PickMultilineInteractive(view.get(), 1);
        }
        return -1;
    }
    void click_on(uint32_t id, Qt::MouseButton button = Qt::LeftButton) const {
        click(button, spots.at(id));
    }
    // The loop's cursor is the row's: their pictures agree.
    bool shows_row_cursor() const {
        const wnd::Cursor* wanted = appkit::load_cursor(GetParam().cursor);
        return wanted != nullptr &&
               view->cursor().bitmap().toImage() == wanted->shape.bitmap().toImage() &&
               view->cursor().hotSpot() == wanted->shape.hotSpot();
    }

    std::string symbol_path;
    std::map<uint32_t, QPoint> spots;
    QImage plain;
};

INSTANTIATE_TEST_SUITE_P(Picks, PickTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PickRow>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)) != 0)
                                     name += *c;
                             return name;
                         });

// Misses and the wrong kinds show the row's message each, leave nothing selected and the pick
// goes on; the middle button is ignored even on the wanted element; a left click on it picks.
TEST_P(PickTest, MissesGoOnAndAHitReadsTheElement) {
    const PickRow& row = GetParam();
    model_test::StatusPanes panes;
    bool captured = false;
    bool cursor = false;
    std::vector<int> selected_after_miss;
    std::vector<QString> prompts;
    std::vector<std::function<void()>> steps = {[&] {
        captured = wnd::capture_window() == view->record();
        cursor = shows_row_cursor();
        prompts.push_back(panes.pane(0));
    }};
    for (const Miss& miss : row.misses)
        steps.emplace_back([&, miss] {
            panes.bar.clearMessage();
            click_on(miss.clicked);
            selected_after_miss.push_back(selected_count());
            prompts.push_back(panes.pane(0));
        });
    steps.emplace_back([&] { click_on(row.hit, Qt::MiddleButton); });
    steps.emplace_back([&] { click_on(row.hit); });
    steps.emplace_back([&] { right_click(); }); // ends a pick that missed the hit

    EXPECT_EQ(pick(std::move(steps), &panes.bar), 1);
    EXPECT_TRUE(captured);
    EXPECT_TRUE(cursor);
    std::vector<std::string> expected;
    for (const Miss& miss : row.misses)
        expected.emplace_back(miss.message);
    EXPECT_EQ(messages.texts, expected);
    EXPECT_EQ(selected_after_miss, std::vector<int>(row.misses.size(), 0));
    // Only the line pick shows its prompt, at the start and again after each message.
    const QString prompt = row.pick == Pick::line ? QStringLiteral("Strecke antippen") : QString();
    EXPECT_EQ(prompts, std::vector<QString>(row.misses.size() + 1, prompt));

    EXPECT_EQ(selected_among(kAll), row.selected);
    EXPECT_TRUE(row.selected.contains(static_cast<uint32_t>(ws->element.id)));
    const QPoint hit = spots.at(row.hit);
    const kelvo_point clicked = world(hit.x(), hit.y());
    EXPECT_EQ(ws->last_pick_point.x, clicked.x);
    EXPECT_EQ(ws->last_pick_point.y, clicked.y);
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
    EXPECT_EQ(surface(), plain); // a blink leaves the picture as it was
    for (const uint32_t id : kAll)
        EXPECT_TRUE(pickable(id)) << id;
}

// The right button and a left click outside the window end the pick without an element; the
// outside click beeps. Keys go to the pick and change nothing.
TEST_P(PickTest, RightButtonAndOutsideClicksCancel) {
    const PickRow& row = GetParam();
    struct Case {
        const char* name;
        QPoint end;
        Qt::MouseButton button;
        int beeps;
    };
    const Case cases[] = {
        {"right button", spots.at(kNothing), Qt::RightButton, 0},
        {"right of the window", QPoint(700, 100), Qt::LeftButton, 1},
        {"above the window", QPoint(100, -3), Qt::LeftButton, 1},
    };
    int beeps = 0;
    const appkit::BeepHook previous = appkit::set_beep_hook([&] { ++beeps; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.texts.clear();
        beeps = 0;
        const int picked =
            pick({[&] { click_on(row.misses.front().clicked); },
                  [&] { model_test::press_key(view.get(), Qt::Key_Escape); },
                  [&] { click_on(row.hit, Qt::MiddleButton); }, [&] { click(c.button, c.end); }});
        EXPECT_EQ(picked, 0);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_EQ(messages.texts, std::vector<std::string>{row.misses.front().message});
        EXPECT_EQ(selected_count(), 0);
        EXPECT_EQ(wnd::capture_window(), nullptr);
        for (const uint32_t id : kAll)
            EXPECT_TRUE(pickable(id)) << id;
    }
    appkit::set_beep_hook(previous);
}

// A command posted and an accelerator pressed while the pick runs are dropped; the key works
// again afterwards.
TEST_P(PickTest, CommandsAndKeysDoNotRunInside) {
    model_test::AcceleratedFrame commands(view.get());
    appkit::CommandRouter& router = commands.router;
    const std::vector<int>& ran = commands.target.ran;
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    EXPECT_EQ(pick({[&] { model_test::post_command(57600, &router); },
                    [&] { QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier); },
                    [&] { right_click(); }}),
              0);
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_TRUE(ran.empty());
    QTest::keyClick(view.get(), Qt::Key_N, Qt::ControlModifier);
    QCoreApplication::sendPostedEvents(&router);
    EXPECT_EQ(ran, std::vector<int>{57600});
}

TEST_P(PickTest, ADestroyedViewEndsThePick) {
    const uint32_t miss = GetParam().misses.front().clicked;
    EXPECT_EQ(pick({[&] { click_on(miss); }, [&] { view.reset(); }}), 0);
    EXPECT_EQ(wnd::capture_window(), nullptr);
    EXPECT_EQ(appkit::ModalLoop::active(), nullptr);
}

} // namespace
