#pragma once
// Speaks a text through assistive technologies without taking the focus. With
// Qt's own announcement event where Qt has it (from 6.8 on); before that, an
// object that draws nothing, takes no input, and is presented as a
// notification named by the text, shown anew for every announcement: screen
// readers speak a notification when it becomes showing.
#include <QString>
#include <QWidget>

namespace forms::qt {

class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void say(const QString& text);
};

// Whether this Qt sends a widget's new accessible name with the change event,
// so that a screen reader can speak a change of the focused one.
bool name_changes_told();

} // namespace forms::qt
