#pragma once
// A clock that stands still until it is set.
#include "forms/clock.h"

namespace testing_support {

class ManualClock final : public forms::Clock {
public:
    explicit ManualClock(float seconds = 0) : now_(seconds) {}
    float seconds_since_midnight() override { return now_; }
    void set(float seconds) { now_ = seconds; }

private:
    float now_;
};

} // namespace testing_support
