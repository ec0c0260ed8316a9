#pragma once
// The clock a form reads: the time of day in seconds since local midnight.
#include <functional>

namespace forms {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with a fractional part.
    virtual float seconds_since_midnight() = 0;
};

// The local time of day, read once as the clock is made, and from then on
// carried forward by the seconds that really pass: it steps neither when the
// wall clock is set nor when summer time starts or ends, and it counts the
// time the machine spends suspended. Like a time of day it wraps to 0 every
// 24 hours.
class SystemClock final : public Clock {
public:
    // Seconds on a counter that only moves forward with real time, suspends
    // included; its zero means nothing.
    using Counter = std::function<double()>;

    // The system's local time of day and its boot-time counter.
    SystemClock();
    // A given time of day at the start, carried forward by `counter`.
    SystemClock(double start_seconds_since_midnight, Counter counter);

    float seconds_since_midnight() override;

private:
    double start_;
    Counter counter_;
    double counter_at_start_;
};

// The system's local time of day now, in seconds since midnight.
double local_seconds_since_midnight();
// Seconds since the machine booted, suspends included (Linux's
// CLOCK_BOOTTIME, Windows' GetTickCount64; elsewhere the steady clock).
double boot_seconds();

} // namespace forms
