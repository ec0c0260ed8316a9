#include "qt/announcer.h"

#include <QAccessible>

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
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Told as the window's: the announcer itself stays hidden.
    QAccessibleAnnouncementEvent event(window(), text);
    QAccessible::updateAccessibility(&event);
#else
    // Qt 6.4 has no announcement event: a notification appearing stands in.
    setAccessibleName(text);
    // Hidden, then shown: each announcement is a notification appearing,
    // even when it repeats the text before.
    hide();
    show();
#endif
}

bool name_changes_told()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return true;
#else
    // Qt 6.4 sends the object, not the new text, with a name change: Orca 43
    // then has nothing to say.
    return false;
#endif
}

} // namespace forms::qt
