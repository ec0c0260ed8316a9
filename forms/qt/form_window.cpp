#include "forms/qt/form_window.h"

namespace forms::qt {

FormWindow::FormWindow(Form& form, QWidget* parent) : QWidget(parent), form_(form) {}

} // namespace forms::qt
