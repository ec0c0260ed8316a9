// A click on a tile: which way the tiles slide, or that nothing moves, and
// what the request leaves in the window's fields.
#include "board_fixture.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(BoardTest, TheRoadOfOneClick)
{
    click(3);
    EXPECT_EQ(drawn(), grid(R"(
         1  2  3  .
         4  5  6  7
         8  9 10 11
        12 13 14 15)"));
    EXPECT_EQ(board.cy, 42);
    EXPECT_EQ(board.dy, 24);
    EXPECT_EQ(board.cx, 144);
    EXPECT_EQ(board.dx, 24);
    EXPECT_EQ(board.cName, "B3");
    EXPECT_EQ(board.row_names(), (Names{"", "B1", "B3", "B2", "B16"}));
    EXPECT_EQ(board.col_names(), (Names{"", "B3", "B11", "B7", "B15"}));
    EXPECT_TRUE(board.RowAction);
    EXPECT_FALSE(board.ColAction);
    EXPECT_EQ(board.TIM.caption(), "Сек.: 0");
    EXPECT_TRUE(failures.empty());
}

struct Direction {
    const char* name;
    const char* before;
    int clicked;
    const char* after;
};

void PrintTo(const Direction& d, std::ostream* os) { *os << d.name; }

class Directions : public BoardTest, public ::testing::WithParamInterface<Direction> {};

TEST_P(Directions, TilesSlideTowardsTheEmptyCell)
{
    arrange(GetParam().before);
    click(GetParam().clicked);
    EXPECT_EQ(drawn(), grid(GetParam().after));
    EXPECT_TRUE(failures.empty());
}

INSTANTIATE_TEST_SUITE_P(
    AllFour, Directions,
    ::testing::Values(
        Direction{"UpThreeCells", R"(
             1  .  2  3
             4  5  6  7
             8  9 10 11
            12 13 14 15)", 13, R"(
             1  5  2  3
             4  9  6  7
             8 13 10 11
            12  . 14 15)"},
        Direction{"UpOneCell", R"(
             1  2  3  4
             5  .  6  7
             8  9 10 11
            12 13 14 15)", 9, R"(
             1  2  3  4
             5  9  6  7
             8  . 10 11
            12 13 14 15)"},
        Direction{"Down", R"(
             1  2  3  4
             5  6  7  8
             9 10 11 12
            13 14 15  .)", 4, R"(
             1  2  3  .
             5  6  7  4
             9 10 11  8
            13 14 15 12)"},
        Direction{"Left", R"(
             1  2  3  4
             .  5  6  7
             8  9 10 11
            12 13 14 15)", 6, R"(
             1  2  3  4
             5  6  .  7
             8  9 10 11
            12 13 14 15)"},
        Direction{"Right", R"(
             1  2  3  4
             5  6  7  8
             9 10 11 12
            13 14 15  .)", 13, R"(
             1  2  3  4
             5  6  7  8
             9 10 11 12
             . 13 14 15)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, ATileOutOfLineMovesNothingButIsStillCaptured)
{
    click(1);
    clock.set(opened_at + 5);
    click(6); // the empty cell is now top-left; 6 shares neither its row nor its column
    EXPECT_EQ(drawn(), grid(R"(
         1  .  2  3
         4  5  6  7
         8  9 10 11
        12 13 14 15)"));
    EXPECT_EQ(board.TIM.caption(), "Сек.: 0") << "the label keeps the last move's text";
    EXPECT_EQ(board.cName, "B6");
    EXPECT_EQ(board.cx, 120);
    EXPECT_EQ(board.cy, 66);
    EXPECT_FALSE(board.RowAction);
    EXPECT_FALSE(board.ColAction);
    EXPECT_EQ(board.row_names(), (Names{"", "B5", "B4", "B7", "B6"}));
    EXPECT_EQ(board.col_names(), (Names{"", "B2", "B10", "B6", "B14"}));
}

TEST_F(BoardTest, TheSameTileTwiceSlidesBack)
{
    click(1);
    click(1);
    EXPECT_EQ(drawn(), grid(testing_support::designed));
    click(12); // three cells up, then the clicked tile alone back down
    click(12);
    EXPECT_EQ(drawn(), grid(R"(
         4  1  2  3
         8  5  6  7
         . 9 10 11
        12 13 14 15)"));
}

TEST_F(BoardTest, CapturedValuesRoundHalvesToEven)
{
    board.set_focus(board.B5);
    board.B5.set_top(66.5f);
    board.Init_Vars();
    EXPECT_EQ(board.cy, 66);
    board.B5.set_top(67.5f);
    board.B5.set_left(95.5f);
    board.Init_Vars();
    EXPECT_EQ(board.cy, 68);
    EXPECT_EQ(board.cx, 96);
}

TEST_F(BoardTest, AnOverflowingPositionEndsTheRequest)
{
    board.B5.set_top(40000);
    click(5);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("Переполнение"), std::string::npos) << failures[0];
    EXPECT_EQ(board.cName, "") << "the request ended at the first capture";
}

TEST_F(BoardTest, NameListsShrinkOnAMatchAndStayOnNone)
{
    // The label dropped onto the top row makes that row's list one longer.
    board.TIM.set_top(42);
    board.set_focus(board.B2);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    EXPECT_EQ(board.row_names(), (Names{"", "B1", "B3", "B2", "B16", "TIM"}));

    // A row with fewer names cuts the list to the new length.
    board.set_focus(board.B5);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    EXPECT_EQ(board.row_names(), (Names{"", "B5", "B4", "B7", "B6"}));

    // A tile off every row and column: neither scan matches, so both lists
    // keep the previous names and the flags come from them. B16 shares the
    // top row, not the second one, nor B5's column.
    board.B5.set_top(500.5f);
    board.B5.set_left(500.5f);
    board.Init_Vars();
    board.Check_Row_or_Col_Action();
    EXPECT_EQ(board.row_names(), (Names{"", "B5", "B4", "B7", "B6"}));
    EXPECT_EQ(board.col_names(), (Names{"", "B1", "B5", "B9", "B13"}));
    EXPECT_FALSE(board.RowAction);
    EXPECT_FALSE(board.ColAction);
}

TEST_F(BoardTest, EveryRowAndColumnScansToFourControls)
{
    for (int n = 1; n <= 15; ++n) {
        board.set_focus(tile(n));
        board.Init_Vars();
        board.Check_Row_or_Col_Action();
        EXPECT_EQ(board.row_names().size(), 5u) << "B" << n;
        EXPECT_EQ(board.col_names().size(), 5u) << "B" << n;
        EXPECT_EQ(board.row_names()[0], "");
        EXPECT_EQ(board.col_names()[0], "");
        for (const auto& name : board.row_names()) EXPECT_NE(name, "B0");
        for (const auto& name : board.col_names()) EXPECT_NE(name, "B0");
    }
}

} // namespace
