#include "board/failure_words.h"

namespace board {

namespace {

// Why the action was not done. The layer's and the game's own failures are
// told in full; any other by its kind, then its own text as the detail.
std::string reason(const forms::Failure& failure)
{
    using K = forms::FailureKind;
    const char* kind = "";
    switch (failure.kind) {
    case K::MissingControl: return "Элемент «" + std::string(failure.detail) + "» не найден на форме.";
    case K::Overflow:
        if (const auto* overflow = dynamic_cast<const forms::Overflow*>(failure.exception))
            return "Переполнение: значение " + std::to_string(overflow->value()) + " не помещается в целое от " +
                   std::to_string(overflow->lowest()) + " до " + std::to_string(overflow->highest()) + ".";
        kind = "Переполнение.";
        break;
    case K::NoActiveControl: return "Нет активного элемента: не понятно, какая кнопка нажата.";
    case K::Error: return std::string(failure.detail);
    case K::OutOfMemory: kind = "Не хватило памяти."; break;
    case K::OutOfRange: kind = "Значение вне допустимого диапазона."; break;
    case K::LengthError: kind = "Превышена допустимая длина."; break;
    case K::InvalidArgument: kind = "Недопустимый аргумент."; break;
    case K::DomainError: kind = "Значение вне области определения."; break;
    case K::LogicError: kind = "Внутренняя ошибка программы."; break;
    case K::OverflowError: kind = "Арифметическое переполнение."; break;
    case K::UnderflowError: kind = "Арифметическая потеря точности."; break;
    case K::RangeError: kind = "Результат вне допустимого диапазона."; break;
    case K::InputOutput: kind = "Ошибка ввода-вывода."; break;
    case K::SystemError: kind = "Системная ошибка."; break;
    case K::RuntimeError: kind = "Ошибка во время выполнения."; break;
    case K::EmptyFunction: kind = "Вызов пустой функции."; break;
    case K::MissingValue: kind = "Обращение к отсутствующему значению."; break;
    case K::BadCast: kind = "Недопустимое приведение типа."; break;
    case K::OtherException: kind = "Непредвиденная ошибка."; break;
    case K::NotAnException: kind = "Неизвестная ошибка."; break;
    }
    std::string text = kind;
    if (!failure.detail.empty()) {
        text += " Подробности: ";
        text += failure.detail;
    }
    return text;
}

} // namespace

forms::FailureReport failure_report(const std::string& window_title, const forms::Failure& failure)
{
    return {window_title + " — ошибка", "Действие не выполнено.\n" + reason(failure)};
}

} // namespace board
