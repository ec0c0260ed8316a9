// The system clock under libfaketime, which sets the wall clock from a file
// read at every call while the boot-time clock is left alone: the wall clock
// steps, and summer time starts or ends, between two readings that are a
// moment apart. The clock label shows that moment, not the wall clock's step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game/brikato.h"
#include "every_cell_once.h"
#include "forms/clock.h"
#include "scripted_random.h"

namespace {

struct Step {
    const char* what;
    // The wall clock as the window opens, then after its step, as
    // libfaketime reads them: "@" and seconds since 1970 UTC, or an offset
    // from the real time in seconds.
    const char* opened_at;
    const char* stepped_to;
    double local_time_of_day; // as the window opens; negative where it is the real one
};

// The wall clock libfaketime gives from now on.
void set_wall_clock(const char* faked)
{
    const char* file = std::getenv("FAKETIME_TIMESTAMP_FILE");
    ASSERT_NE(file, nullptr) << "to be run under libfaketime, as ctest runs it";
    std::ofstream(file, std::ios::trunc) << faked << '\n';
}

TEST(WallClockSteps, TheLabelShowsTheMomentThatReallyPassed)
{
    // In Berlin (TZ=Europe/Berlin): summer time ends on 25 October 2026 at
    // 03:00 CEST and starts on 29 March 2026 at 02:00 CET.
    const Step steps[] = {
        {"summer time ends, 02:59:50 -> 02:00:09", "@1792889990", "@1792890009", 2 * 3600 + 59 * 60 + 50},
        {"summer time starts, 01:59:50 -> 03:00:09", "@1774745990", "@1774746009", 1 * 3600 + 59 * 60 + 50},
        {"stepped back 10 s at 13:00:00", "@1797595200", "@1797595190", 13 * 3600},
        {"stepped back 3 s at 00:00:02", "@1797548402", "@1797548399", 2},
        {"stepped on an hour at 23:30:00", "@1797546600", "@1797550200", 23 * 3600 + 30 * 60},
        {"stepped back 0.4 s", "+0", "-0.4", -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        set_wall_clock(s.opened_at);
        const double wall_at_open = forms::local_seconds_since_midnight();
        if (s.local_time_of_day >= 0) {
            ASSERT_NEAR(wall_at_open, s.local_time_of_day, 5) << "libfaketime sets the wall clock";
        }
        forms::SystemClock clock;
        testing_support::ScriptedRandom random{every_cell_once()};
        Brikato board(clock, random);
        ASSERT_TRUE(board.StartTime.has_value());
        EXPECT_NEAR(*board.StartTime, wall_at_open, 1) << "the clock starts at the local time of day";

        set_wall_clock(s.stepped_to);
        ASSERT_GT(std::abs(forms::local_seconds_since_midnight() - wall_at_open), 0.3) << "the wall clock stepped";
        board.click(board.B1);
        EXPECT_EQ(board.TIM.caption(), "Сек.: 0");
    }
}

} // namespace
