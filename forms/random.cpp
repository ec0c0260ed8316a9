#include "forms/random.h"

#include <chrono>

namespace forms {

float unit_float(std::uint32_t bits)
{
    return static_cast<float>(bits >> 8) * 0x1p-24f;
}

SystemRandom::SystemRandom() { reseed(); }

void SystemRandom::reseed()
{
    std::random_device entropy;
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    std::seed_seq seq{entropy(), entropy(), static_cast<std::uint32_t>(ticks),
                      static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) >> 32)};
    engine_.seed(seq);
}

float SystemRandom::next() { return unit_float(static_cast<std::uint32_t>(engine_())); }

float ScriptedRandom::next()
{
    if (values_.empty()) return 0.0f;
    const float v = values_[at_];
    at_ = (at_ + 1) % values_.size();
    return v;
}

} // namespace forms
