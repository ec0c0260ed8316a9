// What the board tells a screen reader: each grid control's place in words,
// the empty cell's name, and an announcement after every move and new game.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "board/speech.h"
#include "board_fixture.h"
#include "forms/errors.h"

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
                                           PlaceCase{72, 18, ""}, PlaceCase{84, 42, ""}, PlaceCase{72, 42.5f, ""}));

// Every announcement the board makes, in order.
struct Announcements : forms::FormObserver {
    void announce(const std::string& text) override { said.push_back(text); }
    std::vector<std::string> said;
};

class BoardSpeech : public BoardTest {
protected:
    BoardSpeech() { board.set_observer(&heard); }
    ~BoardSpeech() override { board.set_observer(nullptr); }

    // The board as a listener pieces it together from the places the grid
    // controls tell, drawn as the board is; "?" where none or two tell a cell.
    std::string told() const
    {
        std::string cells[4][4];
        const std::regex place(R"(ряд ([1-4]), столбец ([1-4]))");
        for (const forms::Control& c : board.controls()) {
            const std::string& name = c.current_name();
            if (name == "B0" || name == "TIM" || name == "shuf") continue;
            std::smatch m;
            const std::string& description = c.accessible_description();
            if (!std::regex_match(description, m, place)) {
                ADD_FAILURE() << name << " tells no place: \"" << description << '"';
                continue;
            }
            std::string& cell = cells[std::stoi(m[1]) - 1][std::stoi(m[2]) - 1];
            cell = cell.empty() ? (name == "B16" ? "." : name.substr(1)) : "?";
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

TEST_F(BoardSpeech, TheEmptyCellIsNamedAndOnlyItAndTheOpeningPlacesAreTold)
{
    EXPECT_EQ(board.B16.accessible_name(), board::empty_cell_name);
    EXPECT_EQ(board.B16.current_caption(), "");
    for (const forms::Control& c : board.controls())
        if (&c != &board.B16) {
            EXPECT_EQ(c.accessible_name(), "") << c.current_name();
        }
    EXPECT_EQ(board.B0.accessible_description(), "");
    EXPECT_EQ(told(), grid(testing_support::designed));
    EXPECT_TRUE(heard.said.empty());
}

TEST_F(BoardSpeech, PlacesFollowEveryMoveAndShuffleAndEachIsAnnounced)
{
    clock.set(opened_at + 12);
    click(3); // along the top row: 1, 2 and 3 move left
    EXPECT_EQ(told(), drawn());
    EXPECT_EQ(board.B3.accessible_description(), "ряд 1, столбец 3");
    EXPECT_EQ(board.B16.accessible_description(), "ряд 1, столбец 4");
    ASSERT_EQ(heard.said, std::vector<std::string>{"Сек.: 12"});

    click(7); // up the last column, in the same second: said again
    EXPECT_EQ(told(), drawn());
    EXPECT_EQ(heard.said, (std::vector<std::string>{"Сек.: 12", "Сек.: 12"}));

    board.click(board.shuf);
    EXPECT_EQ(told(), drawn());
    EXPECT_NE(drawn(), grid(testing_support::designed));
    EXPECT_EQ(heard.said.back(), board::new_game_text);
    EXPECT_EQ(board.TIM.current_caption(), "") << "a new game is announced, not written";
    EXPECT_TRUE(failures.empty());
}

TEST_F(BoardSpeech, AClickThatMovesNothingSaysNothing)
{
    click(5); // off the empty cell's row and column
    click(7);
    EXPECT_TRUE(heard.said.empty());
    EXPECT_EQ(told(), grid(testing_support::designed));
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
