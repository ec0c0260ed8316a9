#include "forms/errors.h"

#include <functional>
#include <ios>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <variant>

namespace forms {

namespace {

// What kind of failure a standard exception is, said in Russian, the most
// specific kind first.
const char* kind_of(const std::exception& e)
{
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "Не хватило памяти.";
    if (dynamic_cast<const std::out_of_range*>(&e)) return "Значение вне допустимого диапазона.";
    if (dynamic_cast<const std::length_error*>(&e)) return "Превышена допустимая длина.";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "Недопустимый аргумент.";
    if (dynamic_cast<const std::domain_error*>(&e)) return "Значение вне области определения.";
    if (dynamic_cast<const std::logic_error*>(&e)) return "Внутренняя ошибка программы.";
    if (dynamic_cast<const std::overflow_error*>(&e)) return "Арифметическое переполнение.";
    if (dynamic_cast<const std::underflow_error*>(&e)) return "Арифметическая потеря точности.";
    if (dynamic_cast<const std::range_error*>(&e)) return "Результат вне допустимого диапазона.";
    if (dynamic_cast<const std::ios_base::failure*>(&e)) return "Ошибка ввода-вывода.";
    if (dynamic_cast<const std::system_error*>(&e)) return "Системная ошибка.";
    if (dynamic_cast<const std::runtime_error*>(&e)) return "Ошибка во время выполнения.";
    if (dynamic_cast<const std::bad_function_call*>(&e)) return "Вызов пустой функции.";
    if (dynamic_cast<const std::bad_optional_access*>(&e) || dynamic_cast<const std::bad_variant_access*>(&e))
        return "Обращение к отсутствующему значению.";
    if (dynamic_cast<const std::bad_cast*>(&e)) return "Недопустимое приведение типа.";
    return "Непредвиденная ошибка.";
}

} // namespace

std::string failure_text(const std::exception& e)
{
    // The layer's own failures are written for the user already.
    if (dynamic_cast<const Error*>(&e)) return e.what();
    std::string text = kind_of(e);
    if (const std::string_view detail = e.what(); !detail.empty()) {
        text += " Подробности: ";
        text += detail;
    }
    return text;
}

} // namespace forms
