#pragma once
#include <QWidget>

#include "forms/form.h"

namespace forms::qt {

// Shows a form as a top-level window (stub; replaced by the real front end).
class FormWindow : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Form& form, QWidget* parent = nullptr);

private:
    Form& form_;
};

} // namespace forms::qt
