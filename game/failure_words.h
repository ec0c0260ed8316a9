#pragma once
// The board window's words for a failure that ended a handler, in Russian:
// what the message box says.
#include <string>

#include "forms/form.h"

namespace board {

// The box's title, after the window's, and its text: that the action was not
// done, then why: an Error (the game's own, or the forms layer's) by its
// message as it stands, anything else by one line for all, with its own text
// as the detail.
forms::FailureReport failure_report(const std::string& window_title, const forms::Failure& failure);

// Said on standard error when not even that could be said.
inline constexpr const char* unreported_failure_text = "Действие не выполнено, и сообщить об этом не удалось.";

} // namespace board
