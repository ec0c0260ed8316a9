// The board window as it opens, and what stays fixed whatever is played.
#include <algorithm>

#include "board_fixture.h"

namespace {

std::vector<std::string> enumerated(const Brikato& board)
{
    std::vector<std::string> names;
    for (const forms::Control& c : board.controls()) names.push_back(c.name());
    return names;
}

const std::vector<std::string> designed_order = {"B0",  "B1",  "B3",  "B2",  "B5",  "B8",  "B9",
                                                 "B11", "B10", "B4",  "B7",  "B6",  "B12", "B13",
                                                 "B15", "B14", "B16", "TIM", "shuf"};

} // namespace

TEST_F(BoardTest, OpensInTheDesignedArrangement)
{
    EXPECT_EQ(drawn(), grid(testing_support::designed));
    EXPECT_EQ(board.TIM.caption(), "");
    EXPECT_EQ(board.active_control(), &board.B1);
    ASSERT_TRUE(board.StartTime.has_value());
    EXPECT_EQ(*board.StartTime, opened_at);
    EXPECT_EQ(enumerated(board), designed_order);
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(tile(n).caption(), std::to_string(n));
}

TEST_F(BoardTest, FieldsStartEmpty)
{
    EXPECT_EQ(board.cy, 0);
    EXPECT_EQ(board.dy, 0);
    EXPECT_EQ(board.cx, 0);
    EXPECT_EQ(board.dx, 0);
    EXPECT_EQ(board.cName, "");
    EXPECT_FALSE(board.ColAction);
    EXPECT_FALSE(board.RowAction);
    EXPECT_TRUE(board.row_names().empty());
    EXPECT_TRUE(board.col_names().empty());
}

TEST_F(BoardTest, BlankCellsNeitherClickNorTakeTheFocus)
{
    board.set_focus(board.B7);
    for (forms::CommandButton* blank : {&board.B16, &board.B0}) {
        board.click(*blank);
        EXPECT_EQ(board.active_control(), &board.B7);
        EXPECT_FALSE(board.set_focus(*blank));
    }
    EXPECT_FALSE(board.set_focus(board.TIM));
    EXPECT_EQ(drawn(), grid(testing_support::designed));
    EXPECT_EQ(board.TIM.caption(), "");
}

TEST_F(BoardTest, TabOrderFollowsTheControlsNotTheirPlaces)
{
    const std::vector<std::string> expected = {"B1", "B3", "B2",  "B5",  "B8",  "B9",  "B11", "B10",
                                               "B4", "B7", "B6",  "B12", "B13", "B15", "B14", "shuf"};
    auto visit = [&] {
        board.set_focus(board.B1);
        std::vector<std::string> seen;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            seen.push_back(board.active_control()->name());
            board.focus_next();
        }
        EXPECT_EQ(board.active_control(), &board.B1) << "Tab wraps round";
        return seen;
    };
    EXPECT_EQ(visit(), expected);
    arrange(R"(
         15 14 13 12
         11 10  9  8
          7  6  5  4
          3  2  1  .)");
    EXPECT_EQ(visit(), expected);

    board.set_focus(board.B1);
    board.focus_next(false);
    EXPECT_EQ(board.active_control(), &board.shuf);
}

TEST_F(BoardTest, FixedControlsNeverMoveAndOrderStays)
{
    for (int n : {1, 5, 6, 2, 3, 7, 11, 15, 14, 13, 12, 8, 4}) click(n);
    board.click(board.shuf);
    EXPECT_TRUE(testing_support::complete(board));
    EXPECT_EQ(enumerated(board), designed_order);
    EXPECT_EQ(board.B0.left(), 72);
    EXPECT_EQ(board.B0.top(), 42);
    EXPECT_EQ(board.B0.width(), 96);
    EXPECT_EQ(board.TIM.left(), 102);
    EXPECT_EQ(board.TIM.top(), 150);
    EXPECT_EQ(board.shuf.left(), 90);
    EXPECT_EQ(board.shuf.top(), 6);
    EXPECT_TRUE(failures.empty());
}

TEST_F(BoardTest, DeactivationChangesNothing)
{
    click(1);
    const std::string before = drawn();
    board.raise_deactivate();
    EXPECT_EQ(drawn(), before);
    EXPECT_EQ(board.active_control(), &board.B1);
    EXPECT_TRUE(failures.empty());
}
