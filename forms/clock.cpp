#include "forms/clock.h"

#include <chrono>
#include <ctime>

namespace forms {

float SystemClock::seconds_since_midnight()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto whole = system_clock::from_time_t(t);
    const double fraction = duration<double>(now - whole).count();
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec + fraction);
}

} // namespace forms
