#include "forms/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "forms/qt/announcer.h"
#include "forms/qt/convert.h"
#include "forms/qt/form_window.h"

namespace forms::qt {

namespace {

// A plain top-level QWidget is presented as a client area (AT-SPI: filler);
// a form window is a window. Queried for each class of an object's
// hierarchy, most derived first, so the answer comes before Qt's own.
QAccessibleInterface* form_accessible(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<FormWindow*>(object)) return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new QAccessibleWidget(announcer, QAccessible::Notification);
    return nullptr;
}

} // namespace

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(form_accessible);
        return true;
    }();
    (void)installed;
}

void apply_accessible_text(QWidget& widget, const Control& control)
{
    const QString name = to_qstring(control.accessible_name());
    const QString description = to_qstring(control.accessible_description());
    if (widget.accessibleName() != name) widget.setAccessibleName(name);
    if (widget.accessibleDescription() != description) widget.setAccessibleDescription(description);
}

} // namespace forms::qt
