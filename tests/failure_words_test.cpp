// What the board window says of a failure that ended a click: that the action
// was not done, then why, in Russian; a standard failure by its kind, with its
// own text as the detail.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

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
    // The standard library's own texts are read from the library.
    const auto detail = [](const std::exception& e) { return std::string(" Подробности: ") + e.what(); };
    std::string stoi_text;
    try {
        (void)std::stoi("x");
    } catch (const std::invalid_argument& e) {
        stoi_text = detail(e);
    }
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "Не хватило памяти." + detail(std::bad_alloc())},
        {[] { throw std::out_of_range("vector::at"); }, "Значение вне допустимого диапазона. Подробности: vector::at"},
        {[] { throw std::length_error("basic_string::_M_create"); }, "Превышена допустимая длина. Подробности: basic_string::_M_create"},
        {[] { (void)std::stoi("x"); }, "Недопустимый аргумент." + stoi_text},
        {[] { throw std::logic_error("broken"); }, "Внутренняя ошибка программы. Подробности: broken"},
        {[] { throw std::overflow_error("bitset::to_ulong"); }, "Арифметическое переполнение. Подробности: bitset::to_ulong"},
        {[] { throw std::system_error(std::make_error_code(std::errc::permission_denied), "open"); },
         "Системная ошибка." + detail(std::system_error(std::make_error_code(std::errc::permission_denied), "open"))},
        {[] { throw std::runtime_error(""); }, "Ошибка во время выполнения."},
        {[] { std::function<void()>{}(); }, "Вызов пустой функции." + detail(std::bad_function_call())},
        {[] { (void)std::optional<int>{}.value(); }, "Обращение к отсутствующему значению." + detail(std::bad_optional_access())},
        {[] { throw std::bad_exception(); }, "Непредвиденная ошибка." + detail(std::bad_exception())},
        {[] { throw 42; }, "Неизвестная ошибка."},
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
