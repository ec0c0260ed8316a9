#include "game/failure_words.h"

namespace board {

forms::FailureReport failure_report(const std::string& window_title, const forms::Failure& failure)
{
    std::string text = "Действие не выполнено.\n";
    if (failure.kind == forms::FailureKind::Error) {
        text += failure.detail;
    } else {
        text += "Непредвиденная ошибка.";
        if (!failure.detail.empty()) {
            text += " Подробности: ";
            text += failure.detail;
        }
    }
    return {window_title + " — ошибка", text};
}

} // namespace board
