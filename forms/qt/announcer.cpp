#include "forms/qt/announcer.h"

namespace forms::qt {

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // No area, no background: nothing of it reaches the picture.
    setGeometry(0, 0, 0, 0);
    hide();
}

void Announcer::say(const QString& text)
{
    setAccessibleName(text);
    // Hidden, then shown: each announcement is a notification appearing,
    // even when it repeats the text before.
    hide();
    show();
}

} // namespace forms::qt
