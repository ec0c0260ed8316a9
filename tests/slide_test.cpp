// The slide and the clock label: the order in which tiles move, the direction
// words, the list entries passed over, and the seconds shown.
#include <limits>
#include <stdexcept>

#include "board_fixture.h"
#include "forms/errors.h"
#include "param_name.h"
#include "game/clock_text.h"
#include "scripted_random.h"

namespace {

// Records every move of a control, in order, as "name:Top=value".
struct MoveLog : forms::FormObserver {
    std::vector<std::string> moves;
    void control_moved(const forms::Control& c) override
    {
        moves.push_back(c.current_name() + "@" + std::to_string(static_cast<int>(c.current_left())) + "," +
                        std::to_string(static_cast<int>(c.current_top())));
    }
};

class SlideTest : public BoardTest {
protected:
    void watch() { board.set_observer(&log); }
    MoveLog log;
};

TEST_F(SlideTest, ThreeCellsDownMoveNearestFirstAndTheClickedTileLast)
{
    arrange(R"(
         1  2  3  4
         5  6  7  8
         9 10 11 12
        13  . 14 15)");
    watch();
    click(2);
    EXPECT_EQ(log.moves, (std::vector<std::string>{"B10@96,114", "B16@96,90", "B6@96,90", "B16@96,66",
                                                   "B2@96,66", "B16@96,42"}));
    EXPECT_EQ(drawn(), grid(R"(
         1  .  3  4
         5  2  7  8
         9  6 11 12
        13 10 14 15)"));
}

TEST_F(SlideTest, ThreeCellsLeftMoveInReadingOrder)
{
    watch();
    click(3);
    EXPECT_EQ(log.moves, (std::vector<std::string>{"B1@72,42", "B16@96,42", "B2@96,42", "B16@120,42",
                                                   "B3@120,42", "B16@144,42"}));
}

TEST_F(SlideTest, AtTheEndAlreadyOnlyTheLabelIsWritten)
{
    board.set_focus(board.B1);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    board.cy = 42; // the empty cell's own row
    clock.set(opened_at + 3);
    watch();
    board.Move_Col("UP");
    EXPECT_TRUE(log.moves.empty());
    EXPECT_EQ(board.TIM.caption(), "Сек.: 3");
}

TEST_F(SlideTest, OnlyUpAndLeftAreCompared)
{
    // The empty cell bottom-right, below tile 8 and right of tile 14: any word
    // but "UP" slides 8 down, any word but "LEFT" slides 14 right.
    constexpr std::string_view corner = R"(
         1  2  3  4
         5  6  7  8
         9 10 11 12
        13 14 15  .)";
    struct Case {
        int clicked;
        void (Brikato::*move)(const std::string&);
        const char* word;
        std::string_view after;
    };
    constexpr std::string_view eight_down = R"(
         1  2  3  4
         5  6  7  .
         9 10 11  8
        13 14 15 12)";
    constexpr std::string_view fourteen_right = R"(
         1  2  3  4
         5  6  7  8
         9 10 11 12
        13  . 14 15)";
    for (const Case& c : {Case{8, &Brikato::Move_Col, "up", eight_down}, Case{8, &Brikato::Move_Col, "", eight_down},
                          Case{8, &Brikato::Move_Col, "DOWN", eight_down}, Case{8, &Brikato::Move_Col, "Up ", eight_down},
                          Case{14, &Brikato::Move_Row, "left", fourteen_right},
                          Case{14, &Brikato::Move_Row, "RIGHT", fourteen_right},
                          Case{14, &Brikato::Move_Row, "x", fourteen_right}}) {
        arrange(corner);
        board.set_focus(tile(c.clicked));
        board.Init_Vars();
        board.Check_Row_or_Col_Action();
        (board.*c.move)(c.word);
        EXPECT_EQ(drawn(), grid(c.after)) << '"' << c.word << '"';
    }
}

TEST_F(SlideTest, BlankEntriesAndTheEmptyCellAreNotLookedUp)
{
    board.set_focus(board.B3);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    std::vector<std::string> looked_up;
    board.set_access_hook([&](const forms::Access& a) {
        if (a.kind == forms::AccessKind::Lookup) looked_up.emplace_back(a.control);
    });
    board.Move_Row("LEFT");
    // Each pass looks B16 up to read its place, then the names up to the
    // tile it moves, then B16 again to write its new place; the list's blank
    // element 0 and its "B16" entry are never looked up.
    EXPECT_EQ(looked_up, (std::vector<std::string>{"B16", "B1", "B16",             //
                                                   "B16", "B1", "B3", "B2", "B16", //
                                                   "B16", "B1", "B3", "B16",       //
                                                   "B16"}));
}

TEST_F(SlideTest, APassThatFindsNoTileEndsTheSlideWithTheBoardWhole)
{
    // "UP" while the empty cell is below the clicked tile: the empty cell
    // walks downwards off the grid. The slide stops there instead of spinning.
    arrange(R"(
         1  2  3  4
         5  6  7  8
         9 10 11  .
        12 13 14 15)");
    board.set_focus(tile(4));
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    EXPECT_THROW(board.Move_Col("UP"), forms::Error);
    EXPECT_TRUE(testing_support::complete(board));
    EXPECT_EQ(drawn(), grid(R"(
         1  2  3  4
         5  6  7  8
         9 10 11 15
        12 13 14  .)"));
}

TEST_F(SlideTest, APassThatCannotMoveTheEmptyCellEndsTheSlide)
{
    // A zero pitch with a tile in the empty cell's row: the pass would find
    // that tile at the empty cell's own Top for ever.
    board.set_focus(board.B5);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    board.dy = 0;
    board.cy = 114;
    EXPECT_THROW(board.Move_Col("DOWN"), forms::Error);
    // A position so far out that one pitch is lost in single precision.
    board.B16.set_top(1e9f);
    board.dy = 24;
    EXPECT_THROW(board.Move_Col("UP"), forms::Error);
}

TEST_F(SlideTest, TheLabelShowsSecondsSinceTheClockStarted)
{
    clock.set(opened_at + 7.4f);
    click(1);
    EXPECT_EQ(board.TIM.caption(), "Сек.: 7");
    clock.set(opened_at + 100);
    click(6); // out of line: the label keeps its text
    EXPECT_EQ(board.TIM.caption(), "Сек.: 7");
}

struct Elapsed {
    float start, now;
    const char* text;
};

void PrintTo(const Elapsed& e, std::ostream* os) { *os << e.start << " to " << e.now; }

class ClockText : public ::testing::TestWithParam<Elapsed> {};

TEST_P(ClockText, FormatsWholeSecondsWithASignPosition)
{
    EXPECT_EQ(play::clock_text(play::elapsed_seconds(GetParam().now, GetParam().start)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClockText,
    ::testing::Values(Elapsed{100, 100, "Сек.: 0"}, Elapsed{100, 107, "Сек.: 7"}, Elapsed{100, 102.5f, "Сек.: 2"},
                      Elapsed{100, 103.5f, "Сек.: 4"}, Elapsed{100, 100.4f, "Сек.: 0"},
                      // past the 16-bit range: ten hours and a bit
                      Elapsed{0, 36000, "Сек.: 36000"}, Elapsed{1000, 33768, "Сек.: 32768"},
                      // across midnight: started at 23:59:50, read at 00:00:05
                      Elapsed{86390, 5, "Сек.: 15"},
                      // across midnight after 20 hours
                      Elapsed{36000, 21600, "Сек.: 72000"},
                      // the difference in single precision is 23263.5, the exact one just below
                      Elapsed{0x1.0bb6eap+13f, 0x1.f15974p+14f, "Сек.: 23264"},
                      // the same readings the other way round, across midnight: the
                      // day is added to that difference, -23263.5 + 86400
                      Elapsed{0x1.f15974p+14f, 0x1.0bb6eap+13f, "Сек.: 63136"}),
    [](const auto& info) {
        return "From" + testing_support::name_part(info.param.start) + "To" + testing_support::name_part(info.param.now);
    });

TEST(ClockTextFormat, NegativeCountsTakeTheSignPosition)
{
    EXPECT_EQ(play::clock_text(-3), "Сек.:-3");
    EXPECT_EQ(play::clock_text(std::numeric_limits<std::int64_t>::min()), "Сек.:-9223372036854775808");
}

TEST_F(SlideTest, AMoveLongAfterMidnightNeverFails)
{
    board.StartTime = 80000; // 22:13:20
    clock.set(50000);        // 13:53:20 next day
    click(1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(board.TIM.caption(), "Сек.: 56400");
}

// A clock whose first reading, as the window opens, fails.
class FailsAtFirst final : public forms::Clock {
public:
    float seconds_since_midnight() override
    {
        if (readings_++ == 0) throw std::runtime_error("clock unavailable");
        return 36000;
    }

private:
    int readings_ = 0;
};

TEST(UnstartedClock, AMoveFailsClearlyUntilAShuffleStartsTheClock)
{
    FailsAtFirst clock;
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board(clock, random);
    ASSERT_FALSE(board.StartTime.has_value());
    std::vector<std::string> failures;
    board.set_failure_reporter([&](const forms::FailureReport& r) { failures.push_back(r.text); });

    board.click(board.B1);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("часы не были запущены"), std::string::npos) << failures[0];
    EXPECT_EQ(testing_support::drawn(board), testing_support::grid(testing_support::designed));
    EXPECT_EQ(board.TIM.caption(), "");

    board.click(board.shuf);
    const forms::Control* next = testing_support::next_to_empty_cell(board);
    ASSERT_NE(next, nullptr);
    board.click(board.controls().item(next->name()));
    EXPECT_EQ(failures.size(), 1u) << failures.back();
    EXPECT_EQ(board.TIM.caption(), "Сек.: 0");
}

} // namespace
