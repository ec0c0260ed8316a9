// The system clock under libfaketime, which sets the wall clock from a file
// read at every call while the boot-time clock is left alone: the wall clock
// steps, and summer time starts or ends, between two readings that are a
// moment apart. The clock label shows that moment, not the wall clock's step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "board/brikato.h"
#include "every_cell_once.h"
#include "forms/clock.h"

namespace {

struct Step {
    const char* what;
    long long opened_at; // the wall clock as the window opens, seconds since 1970 UTC
    double local_time_of_day;
    int step; // then the wall clock moves by this many seconds
};

// The wall clock libfaketime gives from now on.
void set_wall_clock(long long seconds_since_1970)
{
    const char* file = std::getenv("FAKETIME_TIMESTAMP_FILE");
    ASSERT_NE(file, nullptr) << "to be run under libfaketime, as ctest runs it";
    std::ofstream(file, std::ios::trunc) << '@' << seconds_since_1970 << '\n';
}

TEST(WallClockSteps, TheLabelShowsTheMomentThatReallyPassed)
{
    // In Berlin (TZ=Europe/Berlin): summer time ends on 25 October 2026 at
    // 03:00 CEST and starts on 29 March 2026 at 02:00 CET.
    const Step steps[] = {
        {"summer time ends, 02:59:50 -> 02:00:09", 1792889990, 2 * 3600 + 59 * 60 + 50, 19},
        {"summer time starts, 01:59:50 -> 03:00:09", 1774745990, 1 * 3600 + 59 * 60 + 50, 19},
        {"stepped back 10 s at 13:00:00", 1797595200, 13 * 3600, -10},
        {"stepped back 3 s at 00:00:02", 1797548402, 2, -3},
        {"stepped on an hour at 23:30:00", 1797546600, 23 * 3600 + 30 * 60, 3600},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set_wall_clock(s.opened_at);
        ASSERT_NEAR(forms::local_seconds_since_midnight(), s.local_time_of_day, 5)
            << "libfaketime sets the wall clock";
        forms::SystemClock clock;
        forms::ScriptedRandom random{every_cell_once()};
        Brikato board(clock, random);
        ASSERT_TRUE(board.StartTime.has_value());
        EXPECT_NEAR(*board.StartTime, s.local_time_of_day, 5) << "the clock starts at the local time of day";

        set_wall_clock(s.opened_at + s.step);
        ASSERT_NEAR(std::remainder(forms::local_seconds_since_midnight() - s.local_time_of_day - s.step, 3600), 0, 5)
            << "the wall clock stepped";
        board.click(board.B1);
        EXPECT_EQ(board.TIM.caption(), "Сек.: 0");
    }
}

} // namespace
