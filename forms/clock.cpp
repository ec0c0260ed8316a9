#include "forms/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

namespace forms {

namespace {

constexpr double day = 24 * 60 * 60;

} // namespace

double local_seconds_since_midnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction;
}

double boot_seconds()
{
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

SystemClock::SystemClock() : SystemClock(local_seconds_since_midnight(), boot_seconds) {}

SystemClock::SystemClock(double start_seconds_since_midnight, Counter counter)
    : start_(start_seconds_since_midnight), counter_(std::move(counter)), counter_at_start_(counter_())
{
}

float SystemClock::seconds_since_midnight()
{
    const double passed = counter_() - counter_at_start_;
    double now = std::fmod(start_ + passed, day);
    if (now < 0) now += day;
    // In single precision the last moments before midnight round up to it;
    // a time of day is midnight's 0 there.
    const auto reading = static_cast<float>(now);
    return reading < static_cast<float>(day) ? reading : 0.0f;
}

} // namespace forms
