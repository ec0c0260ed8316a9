#include "forms/errors.h"

namespace forms {

MissingControl::MissingControl(const std::string& name)
    : Error("Элемент «" + name + "» не найден на форме."), name_(name)
{
}

Overflow::Overflow(double value, std::intmax_t lowest, std::intmax_t highest)
    : Error("Переполнение: значение " + std::to_string(value) + " не помещается в целое от " +
            std::to_string(lowest) + " до " + std::to_string(highest) + ".")
{
}

NoActiveControl::NoActiveControl() : Error("Нет активного элемента: не понятно, какая кнопка нажата.") {}

Failure failure_of(const std::exception& e)
{
    return {dynamic_cast<const Error*>(&e) != nullptr ? FailureKind::Error : FailureKind::Other, e.what()};
}

} // namespace forms
