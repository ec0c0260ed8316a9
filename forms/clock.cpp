#include "forms/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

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
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    const double fraction = duration<double>(now - system_clock::from_time_t(t)).count();
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction;
}

double boot_seconds()
{
#ifdef _WIN32
    // Milliseconds since Windows started, sleep and hibernation included (the
    // unbiased interrupt time would leave them out); never set by the user
    // or the time service. Its 10-16 ms steps are far below a second.
    return static_cast<double>(GetTickCount64()) / 1000.0;
#elif defined(CLOCK_BOOTTIME)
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
