#pragma once
// The widget of a command button: a real QPushButton, so keyboard focus, Space
// and accessibility behave as everywhere else, painted the way the form
// describes it.
#include <QPushButton>

#include "forms/form.h"

namespace forms::qt {

class ButtonWidget final : public QPushButton {
    Q_OBJECT
public:
    ButtonWidget(Form& form, CommandButton& control, QWidget* parent);

    // Shows a caption as it is written: an '&' is a character, not a mnemonic.
    void set_caption(const std::string& caption);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Form& form_;
    CommandButton& control_;
};

} // namespace forms::qt
