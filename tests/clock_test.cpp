// The system clock as the clock label shows it: the time of day when the
// window opens, carried forward by the seconds that really pass, counted on
// a boot-time counter faked here.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "game/brikato.h"
#include "every_cell_once.h"
#include "forms/clock.h"
#include "scripted_random.h"

namespace {

struct Played {
    const char* what;
    double opened_at; // local time of day as the window opens
    double passed;    // on the boot-time counter, suspends included
    const char* label;
};

class RealSeconds : public ::testing::TestWithParam<Played> {};

TEST_P(RealSeconds, TheLabelCountsTheSecondsThatPassed)
{
    double counter = 12345.678; // its zero means nothing
    forms::SystemClock clock(GetParam().opened_at, [&] { return counter; });
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board(clock, random);
    counter += GetParam().passed;
    board.click(board.B1); // the opening board: 1 slides into the empty corner
    EXPECT_EQ(board.TIM.caption(), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RealSeconds,
    ::testing::Values(
        // the local clock goes 02:59:50 -> 02:00:09 as summer time ends, and
        // 01:59:50 -> 03:00:09 as it starts; the counter goes on as ever
        Played{"SummerTimeEnds", 2 * 3600 + 59 * 60 + 50, 19, "Сек.: 19"},
        Played{"SummerTimeStarts", 1 * 3600 + 59 * 60 + 50, 19, "Сек.: 19"},
        Played{"ASuspendCounts", 36000, 2 * 3600 + 3, "Сек.: 7203"},
        Played{"AcrossMidnight", 86390, 15, "Сек.: 15"},
        Played{"ASuspendAcrossMidnight", 80000, 8 * 3600, "Сек.: 28800"},
        // the reading wraps as a time of day does: a whole day is lost
        Played{"ADayAndFiveSeconds", 36000, 86400 + 5, "Сек.: 5"},
        // read in single precision, the moment just before midnight is 0
        Played{"TheLastMomentBeforeMidnight", 86399.999, 0.002, "Сек.: 0"},
        Played{"AtOnce", 45296.25, 0, "Сек.: 0"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SystemClockReading, IsTheTimeOfDayOpenedAtThenRealSecondsOnWithinADay)
{
    double counter = -50; // a counter may start anywhere
    forms::SystemClock clock(86000.5, [&] { return counter; });
    EXPECT_FLOAT_EQ(clock.seconds_since_midnight(), 86000.5f);
    counter += 399.25;
    EXPECT_FLOAT_EQ(clock.seconds_since_midnight(), 86399.75f);
    counter += 1;
    EXPECT_FLOAT_EQ(clock.seconds_since_midnight(), 0.75f);
    for (double step : {0.0001, 0.001, 86399.99, 3 * 86400.0}) {
        counter += step;
        const float reading = clock.seconds_since_midnight();
        EXPECT_GE(reading, 0.0f);
        EXPECT_LT(reading, 86400.0f);
    }
}

// The platform's own readings, as each build has them (CLOCK_BOOTTIME on
// Linux, GetTickCount64 on Windows): the counter goes on in seconds, and the
// time of day is the C library's.
TEST(SystemCounters, TheBootTimeCounterCountsSeconds)
{
    const double before = forms::boot_seconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double passed = forms::boot_seconds() - before;
    EXPECT_GE(passed, 0.25);
    EXPECT_LT(passed, 5.0);
}

TEST(SystemCounters, TheTimeOfDayIsTheLocalOne)
{
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    const double expected = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    double reading = forms::local_seconds_since_midnight();
    // Read across midnight, the reading is the next day's.
    if (reading < expected - 43200) reading += 86400;
    EXPECT_GE(reading, expected);
    EXPECT_LT(reading, expected + 3);
}

} // namespace
