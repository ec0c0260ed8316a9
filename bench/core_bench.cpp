// The game's rules without any window: what one click or one shuffle costs.
#include <benchmark/benchmark.h>

#include <string>

#include "game/brikato.h"
#include "game/clock_text.h"
#include "tests/manual_clock.h"

namespace {

struct Board {
    testing_support::ManualClock clock{36000};
    forms::SystemRandom random;
    Brikato board{clock, random};
    Board() { board.set_failure_reporter([](const forms::FailureReport&) { std::abort(); }); }
};

// B1 next to the empty cell: it slides in and, clicked again, back out.
void OneCellMove(benchmark::State& state)
{
    Board b;
    for (auto _ : state) b.board.click(b.board.B1);
    // On a variable: Google Benchmark 1.9 (Debian 13) deprecates DoNotOptimize
    // on a const reference, which the caption is.
    std::string caption = b.board.TIM.current_caption();
    benchmark::DoNotOptimize(caption);
}
BENCHMARK(OneCellMove);

// Three cells at every click: B3 slides the top row left, then B1 slides it
// back right.
void ThreeCellMove(benchmark::State& state)
{
    Board b;
    bool left = true;
    for (auto _ : state) {
        b.board.click(left ? b.board.B3 : b.board.B1);
        left = !left;
    }
}
BENCHMARK(ThreeCellMove);

// B6 shares neither row nor column with the empty cell: nothing moves.
void RefusedClick(benchmark::State& state)
{
    Board b;
    for (auto _ : state) b.board.click(b.board.B6);
}
BENCHMARK(RefusedClick);

void Shuffle(benchmark::State& state)
{
    Board b;
    for (auto _ : state) b.board.click(b.board.shuf);
}
BENCHMARK(Shuffle);

void ClockText(benchmark::State& state)
{
    float now = 36000.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(play::clock_text(play::elapsed_seconds(now, 36000)));
        now += 1;
    }
}
BENCHMARK(ClockText);

} // namespace

BENCHMARK_MAIN();
