#pragma once
// A board window on a clock that stands still and a scripted generator, with
// every failure a handler raises collected instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "every_cell_once.h"
#include "game/brikato.h"
#include "board_text.h"
#include "game/names.h"
#include "manual_clock.h"
#include "scripted_random.h"

class BoardTest : public ::testing::Test {
protected:
    static constexpr float opened_at = 36000.0f; // 10:00:00

    BoardTest()
    {
        board.set_failure_reporter([this](const forms::FailureReport& r) { failures.push_back(r.text); });
    }

    forms::CommandButton& tile(int n) { return static_cast<forms::CommandButton&>(board.controls().item(play::tile_name(n))); }
    void click(int n) { board.click(tile(n)); }
    std::string drawn() const { return testing_support::drawn(board); }
    static std::string grid(std::string_view text) { return testing_support::grid(text); }
    void arrange(std::string_view text) { testing_support::arrange(board, text); }

    testing_support::ManualClock clock{opened_at};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    std::vector<std::string> failures;
};
