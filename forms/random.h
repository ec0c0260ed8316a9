#pragma once
// The pseudo-random generator a form hands out: uniform values in [0, 1).
#include <cstdint>

namespace forms {

class Random {
public:
    virtual ~Random() = default;
    // Starts a new sequence from a fresh seed.
    virtual void reseed() = 0;
    // The next value, uniform in [0, 1); never 1.0.
    virtual float next() = 0;
};

// xoshiro128** (Blackman and Vigna): small, fast and statistically sound for
// a game. Reseeding mixes the system's entropy, taken once, with a nanosecond
// clock and a count of reseeds, so two reseeds in quick succession always
// start different sequences, and costs next to nothing.
class SystemRandom final : public Random {
public:
    SystemRandom();
    void reseed() override;
    float next() override;

    // Pins the sequence; for tests and benchmarks.
    void seed(std::uint64_t value);

private:
    std::uint32_t next_bits();

    std::uint32_t state_[4]{};
    std::uint64_t entropy_ = 0;
    std::uint64_t reseeds_ = 0;
};

// Turns 32 random bits into a float in [0, 1): the top 24 bits fill the
// mantissa exactly, so the largest result is 1 - 2^-24.
float unit_float(std::uint32_t bits);

} // namespace forms
