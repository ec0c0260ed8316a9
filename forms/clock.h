#pragma once
// The clock a form reads: the time of day in seconds since local midnight.
namespace forms {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since local midnight, with a fractional part.
    virtual float seconds_since_midnight() = 0;
};

// Reads the system's local time of day.
class SystemClock final : public Clock {
public:
    float seconds_since_midnight() override;
};

// A clock that stands still until it is set; for tests and tools.
class ManualClock final : public Clock {
public:
    explicit ManualClock(float seconds = 0) : now_(seconds) {}
    float seconds_since_midnight() override { return now_; }
    void set(float seconds) { now_ = seconds; }

private:
    float now_;
};

} // namespace forms
