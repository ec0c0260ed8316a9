// What the board tells a screen reader: each grid control named by what it
// shows and its place, and an announcement after every press, new game and
// arrow that goes nowhere.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/speech.h"
#include "board_fixture.h"
#include "forms/errors.h"
#include "param_name.h"

namespace {

struct PlaceCase {
    float left, top;
    const char* said;
};

class PlaceText : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceText, NamesTheRowFirstCountedFromOne)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(board::place_text(c.left, c.top), c.said) << c.left << "," << c.top;
}

INSTANTIATE_TEST_SUITE_P(Cells, PlaceText,
                         ::testing::Values(PlaceCase{72, 42, "ряд 1, столбец 1"},
                                           PlaceCase{120, 66, "ряд 2, столбец 3"},
                                           PlaceCase{96, 90, "ряд 3, столбец 2"},
                                           PlaceCase{144, 114, "ряд 4, столбец 4"},
                                           // Off the cells: past an edge, or between two.
                                           PlaceCase{168, 42, ""}, PlaceCase{72, 138, ""}, PlaceCase{48, 42, ""},
                                           PlaceCase{72, 18, ""}, PlaceCase{84, 42, ""}, PlaceCase{72, 42.5f, ""}),
                         [](const auto& info) {
                             using testing_support::name_part;
                             return "Left" + name_part(info.param.left) + "Top" + name_part(info.param.top);
                         });

// Every announcement the board makes, in order.
struct Announcements : forms::FormObserver {
    void announce(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

class BoardSpeech : public BoardTest {
protected:
    BoardSpeech() { board.set_observer(&heard); }
    ~BoardSpeech() override { board.set_observer(nullptr); }

    // The board as a listener pieces it together from the names of the grid
    // controls, drawn as the board is; "?" where none or two tell a cell.
    std::string told() const
    {
        std::string cells[4][4];
        const std::regex place(R"((\d+|пустая клетка), ряд ([1-4]), столбец ([1-4]))");
        for (const forms::Control& c : board.controls()) {
            const std::string& name = c.current_name();
            if (name == "B0" || name == "TIM" || name == "shuf") continue;
            std::smatch m;
            const std::string& said = c.accessible_name();
            if (!std::regex_match(said, m, place)) {
                ADD_FAILURE() << name << " tells no place: \"" << said << '"';
                continue;
            }
            EXPECT_EQ(c.accessible_description(), "") << name;
            std::string& cell = cells[std::stoi(m[2]) - 1][std::stoi(m[3]) - 1];
            const std::string shown = m[1] == "пустая клетка" ? "." : m[1].str();
            EXPECT_EQ(shown, name == "B16" ? "." : c.current_caption()) << name;
            cell = cell.empty() ? shown : "?";
        }
        std::string text;
        for (const auto& row : cells) {
            for (const std::string& cell : row) text += (cell.empty() ? "?" : cell) + " ";
            text += "\n";
        }
        return grid(text);
    }

    Announcements heard;
};

TEST_F(BoardSpeech, TheGridIsNamedWithItsPlacesAndNothingElseIs)
{
    EXPECT_EQ(board.B16.accessible_name(), "пустая клетка, ряд 1, столбец 1");
    EXPECT_EQ(board.B16.current_caption(), "");
    EXPECT_EQ(board.B3.accessible_name(), "3, ряд 1, столбец 4");
    EXPECT_EQ(board.B3.current_caption(), "3") << "what is drawn stays the number";
    for (const forms::Control* c : std::initializer_list<const forms::Control*>{&board.B0, &board.TIM, &board.shuf}) {
        EXPECT_EQ(c->accessible_name(), "") << c->current_name();
        EXPECT_EQ(c->accessible_description(), "") << c->current_name();
    }
    EXPECT_EQ(told(), grid(testing_support::designed));
    EXPECT_TRUE(heard.said.empty());
}

TEST_F(BoardSpeech, PlacesFollowEveryMoveAndShuffleAndEachIsAnnounced)
{
    clock.set(opened_at + 12);
    click(3); // along the top row: 1, 2 and 3 move left
    EXPECT_EQ(told(), drawn());
    EXPECT_EQ(board.B3.accessible_name(), "3, ряд 1, столбец 3");
    EXPECT_EQ(board.B16.accessible_name(), "пустая клетка, ряд 1, столбец 4");
    ASSERT_EQ(heard.said, std::vector<std::string>{"Сек.: 12. 3: ряд 1, столбец 3."});

    click(7); // up the last column, in the same second: the clock is said again
    EXPECT_EQ(told(), drawn());
    EXPECT_EQ(heard.said.back(), "Сек.: 12. 7: ряд 1, столбец 4.");

    board.click(board.shuf);
    EXPECT_EQ(told(), drawn());
    EXPECT_EQ(drawn(), grid(R"(
         3  1  2  5
         4  6  . 15
         8 11 10  9
        13 14 12  7)"));
    EXPECT_EQ(heard.said.back(),
              "Новая игра. ряд 1: 3, 1, 2, 5; ряд 2: 4, 6, пусто, 15; ряд 3: 8, 11, 10, 9; ряд 4: 13, 14, 12, 7.");
    EXPECT_EQ(heard.said.size(), 3u) << "one announcement a click";
    EXPECT_EQ(board.TIM.current_caption(), "") << "a new game is announced, not written";
    EXPECT_TRUE(failures.empty());
}

struct MoveCase {
    const char* name;
    const char* before;
    int tile;
    const char* said;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.tile << " on" << c.before << " says \"" << c.said << '"'; }

class SaidAfterAPress : public BoardSpeech, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SaidAfterAPress, TheClockThenWhereTheTileStandsOrThatTheBoardIsInOrder)
{
    const MoveCase& c = GetParam();
    arrange(c.before);
    clock.set(opened_at + 16);
    click(c.tile);
    EXPECT_EQ(heard.said, std::vector<std::string>{c.said});
    EXPECT_EQ(board.TIM.current_caption(), std::string(c.said).starts_with("Сек.") ? "Сек.: 16" : "")
        << "the label shows the clock alone";
    EXPECT_TRUE(failures.empty());
}

INSTANTIATE_TEST_SUITE_P(Moves, SaidAfterAPress, ::testing::Values(
    // One cell, three cells along a row, two up a column.
    MoveCase{"OneCellLeft", testing_support::designed.data(), 1, "Сек.: 16. 1: ряд 1, столбец 1."},
    MoveCase{"ThreeCellsLeft", testing_support::designed.data(), 3, "Сек.: 16. 3: ряд 1, столбец 3."},
    MoveCase{"TwoCellsUp", testing_support::designed.data(), 8, "Сек.: 16. 8: ряд 2, столбец 1."},
    MoveCase{"OneCellUp", R"( 4  1  2  3
                 8  5  6  7
                 .  9 10 11
                12 13 14 15)", 12, "Сек.: 16. 12: ряд 3, столбец 1."},
    // The move that puts the board back in order, by one tile or by three.
    MoveCase{"InOrderByOneTile", R"( 1  .  2  3
                 4  5  6  7
                 8  9 10 11
                12 13 14 15)", 1, "Сек.: 16. Собрано!"},
    MoveCase{"InOrderByThreeTiles", R"( 4  1  2  3
                 8  5  6  7
                12  9 10 11
                 . 13 14 15)", 4, "Сек.: 16. Собрано!"},
    // In order but for two tiles: no word of it.
    MoveCase{"InOrderButForTwoTiles", R"( 1  .  2  3
                 4  5  6  7
                 8  9 10 11
                12 13 15 14)", 1, "Сек.: 16. 1: ряд 1, столбец 2."},
    // Out of line with the empty cell: nothing moves, and the press says so.
    MoveCase{"OutOfLine5", testing_support::designed.data(), 5, "Не двигается"},
    MoveCase{"OutOfLine15", testing_support::designed.data(), 15, "Не двигается"}),
    [](const auto& info) { return std::string(info.param.name); });

// A front end whose screen reader speaks the focused control's new name by
// itself: the pressed tile (which takes the focus) tells its new place so,
// before the words, which leave it out.
struct TellsFocusName : Announcements {
    bool tells_focus_name() const override { return true; }
    void accessible_text_changed(const forms::Control& c) override
    {
        said.push_back("(name) " + c.accessible_name());
    }
};

TEST_F(BoardSpeech, WhereTheFocusedTilesNewNameIsToldByItselfTheWordsComeAfterAndLeaveThePlaceOut)
{
    TellsFocusName front_end;
    board.set_observer(&front_end);
    clock.set(opened_at + 12);
    click(3);
    EXPECT_EQ(board.active_control(), &board.B3);
    EXPECT_EQ(front_end.said, (std::vector<std::string>{"(name) 1, ряд 1, столбец 1", "(name) 2, ряд 1, столбец 2",
                                                        "(name) 3, ряд 1, столбец 3",
                                                        "(name) пустая клетка, ряд 1, столбец 4", "Сек.: 12."}));
    front_end.said.clear();
    click(5); // out of line: nothing moves, and that is still said
    arrange(R"( 1  .  2  3
                4  5  6  7
                8  9 10 11
               12 13 14 15)");
    click(1);
    std::erase_if(front_end.said, [](const std::string& t) { return t.starts_with("(name) "); });
    EXPECT_EQ(front_end.said, (std::vector<std::string>{"Не двигается", "Сек.: 12. Собрано!"}));
    board.set_observer(&heard);
    EXPECT_TRUE(failures.empty());
}

TEST_F(BoardSpeech, AnArrowThatKeepsTheFocusOnATileSaysTheEdgeIsReached)
{
    // 1 stands next to the empty cell in the top-left corner.
    ASSERT_EQ(board.active_control(), &board.B1);
    board.focus_arrow(forms::Arrow::Up);
    board.focus_arrow(forms::Arrow::Left); // only the empty cell, then the edge
    EXPECT_EQ(heard.said, (std::vector<std::string>{"Край доски", "Край доски"}));
    EXPECT_EQ(board.active_control(), &board.B1);

    board.focus_arrow(forms::Arrow::Right); // a move of the focus speaks for itself
    EXPECT_EQ(board.active_control(), &board.B2);
    ASSERT_TRUE(board.set_focus(board.shuf));
    board.focus_arrow(forms::Arrow::Down); // not on the board: nothing to tell
    EXPECT_EQ(heard.said.size(), 2u);
}

TEST_F(BoardSpeech, AMoveCutShortTellsThePlacesAsTheyFellAndAnnouncesNothing)
{
    // The third write of a Left: the slide of 1, 2, 3 stops after its first pass.
    int writes = 0;
    board.set_access_hook([&](const forms::Access& a) {
        if (a.kind == forms::AccessKind::Write && a.property == "Left" && ++writes == 3) throw forms::Error("no");
    });
    click(3);
    board.set_access_hook(nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(told(), grid(R"(
         1  .  2  3
         4  5  6  7
         8  9 10 11
        12 13 14 15)"));
    EXPECT_TRUE(heard.said.empty());
}

} // namespace
