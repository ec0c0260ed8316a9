#include "forms/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "forms/qt/announcer.h"
#include "forms/qt/convert.h"

namespace forms::qt {

namespace {

// A plain top-level QWidget is presented as a client area (AT-SPI: filler);
// a form window is a window. Queried for each class of an object's
// hierarchy, most derived first, so the answer comes before Qt's own. The
// form window is known by its class's name, as Qt's meta-object tells it:
// the window includes this file, not the other way round.
QAccessibleInterface* form_accessible(const QString&, QObject* object)
{
    if (object->isWidgetType() && object->inherits("forms::qt::FormWindow"))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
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
