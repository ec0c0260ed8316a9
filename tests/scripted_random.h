#pragma once
// A generator that replays a fixed list of values. Each reseed starts the
// list again from its first value; a draw past its last value fails
// (std::out_of_range), so a loop that keeps drawing ends instead of spinning.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "forms/random.h"

namespace testing_support {

class ScriptedRandom final : public forms::Random {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    void reseed() override
    {
        ++reseeds_;
        at_ = 0;
    }
    float next() override
    {
        if (at_ == values_.size())
            throw std::out_of_range("ScriptedRandom: all " + std::to_string(values_.size()) +
                                    " values of the script are drawn");
        return values_[at_++];
    }
    int reseeds() const { return reseeds_; }

private:
    std::vector<float> values_;
    std::size_t at_ = 0;
    int reseeds_ = 0;
};

} // namespace testing_support
