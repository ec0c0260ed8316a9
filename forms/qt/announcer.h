#pragma once
// Speaks a text through assistive technologies without taking the focus: an
// object that draws nothing, takes no input, and is presented as a
// notification named by the text, shown anew for every announcement. Screen
// readers speak a notification when it becomes showing.
// It stands in for QAccessibleAnnouncementEvent, which Qt has from 6.8 on.
#include <QString>
#include <QWidget>

namespace forms::qt {

class Announcer final : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);

    void say(const QString& text);
};

} // namespace forms::qt
