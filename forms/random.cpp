#include "forms/random.h"

#include <chrono>
#include <random>

namespace forms {

float unit_float(std::uint32_t bits)
{
    return static_cast<float>(bits >> 8) * 0x1p-24f;
}

namespace {

// splitmix64: spreads any 64-bit seed over a full state.
std::uint64_t splitmix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

} // namespace

SystemRandom::SystemRandom()
{
    std::random_device device;
    entropy_ = (static_cast<std::uint64_t>(device()) << 32) | device();
    reseed();
}

void SystemRandom::seed(std::uint64_t value)
{
    std::uint64_t x = value;
    for (int i = 0; i < 4; i += 2) {
        const std::uint64_t z = splitmix(x);
        state_[i] = static_cast<std::uint32_t>(z);
        state_[i + 1] = static_cast<std::uint32_t>(z >> 32);
    }
}

void SystemRandom::reseed()
{
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::uint64_t x = entropy_ ^ ++reseeds_;
    seed(splitmix(x) ^ ticks);
}

std::uint32_t SystemRandom::next_bits()
{
    const std::uint32_t result = rotl(state_[1] * 5, 7) * 9;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 11);
    return result;
}

float SystemRandom::next() { return unit_float(next_bits()); }

} // namespace forms
