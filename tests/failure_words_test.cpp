// What the board window says of a failure that ended a click: that the action
// was not done, then why, in Russian: an Error, the game's own or the forms
// layer's, by its message; anything else by one line for all, with its own
// text as the detail.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "board_fixture.h"
#include "forms/errors.h"
#include "forms/rounding.h"

namespace {

TEST_F(BoardTest, AFailureIsToldInRussianUnderTheWindowsTitle)
{
    struct Case {
        std::function<void()> fail;
        std::string why;
    };
    const std::string unexpected = "Непредвиденная ошибка.";
    const Case cases[] = {
        // Out of memory: the one failure beyond the game's own that a click
        // can meet. Its text is the standard library's.
        {[] { throw std::bad_alloc(); }, unexpected + " Подробности: " + std::bad_alloc().what()},
        {[] { throw std::out_of_range("vector::at"); }, unexpected + " Подробности: vector::at"},
        // A runtime_error is no Error, though an Error is a runtime_error.
        {[] { throw std::runtime_error(""); }, unexpected},
        {[] { throw 42; }, unexpected},
        // The layer's own failures, and the game's, are told in full.
        {[] { throw forms::MissingControl("B17"); }, "Элемент «B17» не найден на форме."},
        {[] { (void)forms::round_half_even<std::int16_t>(40000.5); },
         "Переполнение: значение 40000.500000 не помещается в целое от -32768 до 32767."},
        {[] { throw forms::NoActiveControl(); }, "Нет активного элемента: не понятно, какая кнопка нажата."},
        {[] { throw forms::Error("Сбой для проверки."); }, "Сбой для проверки."},
    };
    std::vector<forms::FailureReport> reports;
    board.set_failure_reporter([&](const forms::FailureReport& r) { reports.push_back(r); });
    for (const Case& c : cases) {
        reports.clear();
        tile(1).on_click = c.fail;
        click(1);
        ASSERT_EQ(reports.size(), 1u) << c.why;
        EXPECT_EQ(reports[0].title, "Пятнашки — ошибка");
        EXPECT_EQ(reports[0].text, "Действие не выполнено.\n" + c.why);
    }
}

} // namespace
