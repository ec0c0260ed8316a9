// The shuffle: a full, whole-point deal of B1..B16, always solvable, with no
// favourite cells; the clock restarts and the label empties.
#include <cmath>
#include <limits>
#include <set>

#include "board_fixture.h"
#include "forms/errors.h"
#include "manual_clock.h"
#include "param_name.h"
#include "game/solvable.h"
#include "scripted_random.h"

namespace {

// The game's generator with numbered reseeds, so a run of shuffles is repeatable.
class CountingSeeds final : public forms::Random {
public:
    explicit CountingSeeds(std::uint64_t first) : seed_(first) {}
    void reseed() override { engine_.seed(seed_++); }
    float next() override { return engine_.next(); }

private:
    std::uint64_t seed_;
    forms::SystemRandom engine_;
};

constexpr float just_below_one = 0x1.fffffep-1f;

TEST_F(BoardTest, AShuffleDealsAWholeBoardAndRestartsTheClock)
{
    click(1);
    ASSERT_NE(board.TIM.caption(), "");
    clock.set(opened_at + 60);
    const int reseeds = random.reseeds();
    // Repeats are drawn again; the last control takes the one cell left.
    random = testing_support::ScriptedRandom({0.5f, 0.5f, 0.0f, 0.25f, 0.75f, 0.1f, 0.9f, 0.3f, 0.6f, 0.05f, 0.95f, 0.4f,
                                    0.7f, 0.15f, 0.85f, 0.2f, 0.8f, 0.35f, 0.65f, 0.45f, 0.55f, 0.0f, 0.99f});
    board.click(board.shuf);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(testing_support::complete(board)) << drawn();
    EXPECT_EQ(board.TIM.caption(), "");
    EXPECT_EQ(board.StartTime, opened_at + 60);
    EXPECT_EQ(random.reseeds(), reseeds + 1);
    EXPECT_EQ(board.shuf.left(), 90) << "shuf is passed over though its name is lower case";
    EXPECT_EQ(board.shuf.top(), 6);
    EXPECT_EQ(board.TIM.left(), 102);
    EXPECT_EQ(board.B0.left(), 72);
    EXPECT_EQ(board.active_control(), &board.shuf);

    clock.set(opened_at + 64);
    board.shuffle();
    EXPECT_EQ(board.StartTime, opened_at + 64) << "every shuffle restarts the clock";
    EXPECT_EQ(random.reseeds(), reseeds + 2) << "every shuffle reseeds";
}

TEST_F(BoardTest, DrawsReachTheFirstAndTheLastCellNeverBeyond)
{
    // B1 gets cell 2, B3 the first (u = 0), B2 the last (u just below 1),
    // the others 3..15 in turn.
    std::vector<float> u = {1.0f / 16, 0.0f, just_below_one};
    for (int cell = 3; cell <= 15; ++cell) u.push_back(static_cast<float>(cell - 1) / 16);
    random = testing_support::ScriptedRandom(u);
    board.shuffle();
    EXPECT_TRUE(testing_support::complete(board)) << drawn();
    EXPECT_EQ(board.B3.left(), 72);
    EXPECT_EQ(board.B3.top(), 42);
    // B1 and B2 hold cells 2 and 16 between them (the solvability swap may
    // exchange the two).
    const std::set<std::pair<float, float>> ends = {{board.B1.left(), board.B1.top()}, {board.B2.left(), board.B2.top()}};
    EXPECT_EQ(ends, (std::set<std::pair<float, float>>{{72, 66}, {144, 114}}));
}

TEST_F(BoardTest, ADrawOutsideTheUnitRangeEndsTheShuffleWithNothingOffTheGrid)
{
    // B1 is dealt cell 9, where B2 stands; B3's draw is out of range, and
    // told in the fewest digits that give it again.
    struct Bad {
        float draw;
        const char* told;
    };
    for (const Bad bad : {Bad{1.0f, "1"}, {1.5f, "1.5"}, {-0x1p-24f, "-5.9604645e-08"}, {-1.0f, "-1"},
                          {std::numeric_limits<float>::infinity(), "inf"},
                          {std::numeric_limits<float>::quiet_NaN(), "nan"}}) {
        arrange(testing_support::designed);
        failures.clear();
        random = testing_support::ScriptedRandom({0.5f, bad.draw});
        board.click(board.shuf);
        ASSERT_EQ(failures.size(), 1u) << bad.told;
        EXPECT_EQ(failures[0], std::string("Действие не выполнено.\nСмешать не удалось: генератор случайных чисел выдал ") +
                                   bad.told + " вместо числа от 0 до 1 (без 1).");
        EXPECT_EQ(drawn(), grid(R"(
             .  -  1+2  3
             4  5  6  7
             8  9 10 11
            12 13 14 15)")) << bad.told;
    }
}

struct Geometry {
    float b0_left, b0_top, b1_width, b1_height;
};

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.b0_left << "," << g.b0_top << " " << g.b1_width << "x" << g.b1_height; }

class ShuffleGeometry : public BoardTest, public ::testing::WithParamInterface<Geometry> {};

TEST_P(ShuffleGeometry, CellsAreRoundedToTheWholePointsOfTheGrid)
{
    const Geometry g = GetParam();
    board.B0.set_geometry(g.b0_left, g.b0_top, 96, 96);
    board.B1.set_geometry(board.B1.current_left(), board.B1.current_top(), g.b1_width, g.b1_height);
    board.shuffle();
    EXPECT_TRUE(testing_support::complete(board)) << drawn();
}

INSTANTIATE_TEST_SUITE_P(Fractions, ShuffleGeometry,
                         ::testing::Values(Geometry{72, 42, 24, 24}, Geometry{72, 42, 24.01f, 24.01f},
                                           Geometry{72.5f, 42.5f, 24, 24}, Geometry{71.99f, 42.01f, 23.99f, 24}),
                         [](const auto& info) {
                             using testing_support::name_part;
                             const Geometry& g = info.param;
                             return "Corner" + name_part(g.b0_left) + "x" + name_part(g.b0_top) + "Cell" +
                                    name_part(g.b1_width) + "x" + name_part(g.b1_height);
                         });

// A window with one movable control more than there are cells.
class CrowdedBoard : public Brikato {
public:
    using Brikato::Brikato;
    void add_extra() { add_button("B17").set_geometry(0, 0, 24, 24); }
};

TEST(ShuffleRefusal, MoreControlsThanCellsIsRefusedBeforeAnythingChanges)
{
    testing_support::ManualClock clock{100};
    testing_support::ScriptedRandom random{{0.5f}};
    CrowdedBoard board(clock, random);
    board.add_extra();
    std::vector<std::string> failures;
    board.set_failure_reporter([&](const forms::FailureReport& r) { failures.push_back(r.text); });
    board.click(board.B1);
    const std::string before = testing_support::drawn(board);
    const std::string label = board.TIM.caption();
    clock.set(200);
    board.click(board.shuf);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("17"), std::string::npos) << failures[0];
    EXPECT_EQ(testing_support::drawn(board), before);
    EXPECT_EQ(board.TIM.caption(), label);
    EXPECT_EQ(board.StartTime, 100);
    EXPECT_EQ(random.reseeds(), 0);
}

TEST(Solvable, ParityOfInversionsAndTheEmptyCellsRow)
{
    EXPECT_TRUE(play::solvable({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(play::solvable({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 14}));
    EXPECT_TRUE(play::solvable({1, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})) << "one slide left";
    EXPECT_TRUE(play::solvable({4, 1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})) << "one slide up";
    EXPECT_FALSE(play::solvable({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0}))
        << "the classic order with the empty cell bottom-right is the other half";
}

// Many deals from fixed seeds: each is solvable, and where each control lands
// is uniform by a chi-square bound far beyond chance (15 degrees of freedom;
// 70 has a probability of about 1e-8), so the check never flakes.
TEST(ShuffleDeals, AlwaysSolvableAndUnbiased)
{
    testing_support::ManualClock clock;
    CountingSeeds random(12345);
    Brikato board(clock, random);
    constexpr int deals = 16000;
    std::array<std::array<int, 16>, 17> landed{};
    for (int d = 0; d < deals; ++d) {
        board.shuffle();
        const auto at = testing_support::tiles(board);
        ASSERT_TRUE(play::solvable(at)) << "deal " << d;
        for (std::size_t cell = 0; cell < 16; ++cell) ++landed[static_cast<std::size_t>(at[cell] == 0 ? 16 : at[cell])][cell];
    }
    ASSERT_TRUE(testing_support::complete(board));
    const double expected = deals / 16.0;
    for (std::size_t tile = 1; tile <= 16; ++tile) {
        double chi2 = 0;
        for (int count : landed[tile]) chi2 += (count - expected) * (count - expected) / expected;
        EXPECT_LT(chi2, 70.0) << "B" << tile;
    }
}

} // namespace
