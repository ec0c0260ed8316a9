#include "qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "qt/accessible_controls.h"
#include "qt/atspi_window_extents.h"
#include "qt/announcer.h"
#include "qt/button_widget.h"
#include "qt/convert.h"
#include "qt/form_window.h"

namespace forms::qt {

namespace {

// A plain top-level QWidget is presented as a client area (AT-SPI: filler);
// a form window is a window. Queried for each class of an object's
// hierarchy, most derived first, so the answer comes before Qt's own. Every
// object of a form is placed where it is drawn (accessible_controls.h).
QAccessibleInterface* form_accessible(const QString&, QObject* object)
{
    if (auto* window = qobject_cast<FormWindow*>(object))
        return new PlacedAccessible(window, QAccessible::Window);
    if (auto* announcer = qobject_cast<Announcer*>(object))
        return new PlacedAccessible(announcer, QAccessible::Notification);
    if (auto* button = qobject_cast<ButtonWidget*>(object)) return new ButtonAccessible(button);
    if (auto* label = qobject_cast<QLabel*>(object);
        label && qobject_cast<FormWindow*>(label->parentWidget()))
        return new LabelAccessible(label);
    return nullptr;
}

} // namespace

void install_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(form_accessible);
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0) // AT-SPI bridges before 6.7 add the window's corner to window-relative sizes
        place_in_window_coordinates_ourselves();
#endif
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
