// Arrow keys on the board: the focus moves among the tiles as they stand,
// passes over the empty cell and stops at the board's edge.
#include <string>
#include <vector>

#include "board_fixture.h"
#include "forms/arrow_focus.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

using forms::Arrow;

struct Step {
    Arrow arrow;
    const char* lands_on;
};

struct Walk {
    const char* what;
    std::string_view board;
    const char* start;
    std::vector<Step> steps;
};

const std::string_view middle_empty = R"(
 1  2  3  4
 5  .  6  7
 8  9 10 11
12 13 14 15)";

const Walk walks[] = {
    {"the opening board", testing_support::designed, "B1",
     {{Arrow::Right, "B2"}, {Arrow::Right, "B3"}, {Arrow::Right, "B3"}, {Arrow::Down, "B7"}, {Arrow::Left, "B6"},
      {Arrow::Left, "B5"}, {Arrow::Left, "B4"}, {Arrow::Up, "B4"}, {Arrow::Down, "B8"}, {Arrow::Down, "B12"},
      {Arrow::Down, "B12"}, {Arrow::Left, "B12"}, {Arrow::Right, "B13"}, {Arrow::Up, "B9"}, {Arrow::Up, "B5"},
      {Arrow::Up, "B1"}, {Arrow::Up, "B1"}, {Arrow::Left, "B1"}}},
    {"the empty cell in the middle, passed over both ways", middle_empty, "B5",
     {{Arrow::Right, "B6"}, {Arrow::Left, "B5"}, {Arrow::Up, "B1"}, {Arrow::Right, "B2"}, {Arrow::Down, "B9"},
      {Arrow::Up, "B2"}, {Arrow::Up, "B2"}}},
    // "Смешать" stands on no row or column of the grid, and is of another size.
    {"the shuffle button", testing_support::designed, "shuf",
     {{Arrow::Right, "shuf"}, {Arrow::Left, "shuf"}, {Arrow::Up, "shuf"}, {Arrow::Down, "shuf"}}},
};

const char* arrow_name(Arrow a)
{
    switch (a) {
    case Arrow::Left: return "Left";
    case Arrow::Right: return "Right";
    case Arrow::Up: return "Up";
    case Arrow::Down: return "Down";
    }
    return "?";
}

} // namespace

TEST_F(BoardTest, ArrowsMoveTheFocusAmongTheTilesAsTheyStand)
{
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        arrange(walk.board);
        ASSERT_TRUE(board.set_focus(board.controls().item(walk.start)));
        std::string path = walk.start;
        for (const Step& step : walk.steps) {
            board.focus_arrow(step.arrow);
            path += std::string(" ") + arrow_name(step.arrow) + " ";
            path += board.active_control() ? board.active_control()->current_name() : "(none)";
            ASSERT_NE(board.active_control(), nullptr) << path;
            ASSERT_EQ(board.active_control()->current_name(), step.lands_on) << path;
        }
    }
    EXPECT_TRUE(failures.empty());
}

TEST_F(BoardTest, ArrowsFollowATileThatHasJustMoved)
{
    click(3); // 1, 2, 3 slide left; the empty cell ends top right
    ASSERT_EQ(drawn(), grid(R"(
 1  2  3  .
 4  5  6  7
 8  9 10 11
12 13 14 15)"));
    ASSERT_EQ(board.active_control(), &board.B3);
    board.focus_arrow(Arrow::Right);
    EXPECT_EQ(board.active_control(), &board.B3) << "the empty cell is at the edge";
    board.focus_arrow(Arrow::Left);
    EXPECT_EQ(board.active_control(), &board.B2);
    board.focus_arrow(Arrow::Down);
    EXPECT_EQ(board.active_control(), &board.B5);
}

namespace {

// One row: a, a disabled button, b, a label and a wider button, all in line,
// enumerated out of their order on screen.
class Row : public forms::Form {
public:
    explicit Row(forms::Clock& c, forms::Random& r)
        : Form(c, r), wide(add_button("wide")), b(add_button("b")), text(add_label("text")), off(add_button("off")),
          a(add_button("a"))
    {
        a.set_geometry(0, 0, 10, 10);
        off.set_geometry(10, 0, 10, 10);
        off.set_enabled(false);
        b.set_geometry(20, 0, 10, 10);
        text.set_geometry(30, 0, 10, 10);
        wide.set_geometry(40, 0, 20, 10);
    }
    forms::CommandButton &wide, &b;
    forms::Label& text;
    forms::CommandButton &off, &a;
};

} // namespace

TEST(ArrowFocus, ReachesOnlyFocusableControlsOfTheSameSizeInLine)
{
    testing_support::ManualClock clock;
    testing_support::ScriptedRandom random{{0.0f}};
    Row row(clock, random);

    row.focus_arrow(Arrow::Right);
    EXPECT_EQ(row.active_control(), nullptr) << "with nothing focused, nothing takes the focus";

    row.set_focus(row.a);
    row.focus_arrow(Arrow::Right);
    EXPECT_EQ(row.active_control(), &row.b) << "the disabled button is passed over";
    row.focus_arrow(Arrow::Right);
    EXPECT_EQ(row.active_control(), &row.b) << "neither the label nor the wider button is reached";
    row.focus_arrow(Arrow::Down);
    EXPECT_EQ(row.active_control(), &row.b);
    row.focus_arrow(Arrow::Left);
    EXPECT_EQ(row.active_control(), &row.a);

    row.set_focus(row.wide);
    for (Arrow arrow : {Arrow::Left, Arrow::Right, Arrow::Up, Arrow::Down}) {
        row.focus_arrow(arrow);
        EXPECT_EQ(row.active_control(), &row.wide) << arrow_name(arrow);
    }
}
