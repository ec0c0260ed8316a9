#include "qt/atspi_window_extents.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

namespace forms::qt {

namespace {

// Where Qt's AT-SPI bridge serves every accessible object, on the connection
// it names "a11y" (AT-SPI's own names, as the protocol has them).
const QString connection_name = QStringLiteral("a11y");
const QString objects = QStringLiteral("/org/a11y/atspi/accessible");
const QString component = QStringLiteral("org.a11y.atspi.Component");
constexpr uint window_coordinates = 1; // ATSPI_COORD_TYPE_WINDOW

// The object's window, as AT-SPI counts it: the nearest ancestor that is a
// window or a dialog, or else the top-level object under the application.
QAccessibleInterface* window_of(QAccessibleInterface* object)
{
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    while (object && object->role() != QAccessible::Window && object->role() != QAccessible::Dialog &&
           object->parent() != app)
        object = object->parent();
    return object;
}

class WindowPlaces final : public QDBusVirtualObject {
public:
    explicit WindowPlaces(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override { return bridge_->introspect(path); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const bool extents = message.member() == QLatin1String("GetExtents");
        if (message.interface() != component || !(extents || message.member() == QLatin1String("GetPosition")) ||
            message.arguments().size() != 1 || message.arguments().at(0).toUInt() != window_coordinates)
            return bridge_->handleMessage(message, connection);
        bool number = false;
        const auto id = static_cast<QAccessible::Id>(message.path().section(QLatin1Char('/'), -1).toUInt(&number));
        QAccessibleInterface* object = number ? QAccessible::accessibleInterface(id) : nullptr;
        QAccessibleInterface* window = object && object->isValid() ? window_of(object) : nullptr;
        if (window == nullptr) return bridge_->handleMessage(message, connection);
        const QRect place = object->rect().translated(-window->rect().topLeft());
        if (extents) {
            QDBusArgument rect;
            rect.beginStructure();
            rect << place.x() << place.y() << place.width() << place.height();
            rect.endStructure();
            connection.send(message.createReply(QVariant::fromValue(rect)));
        } else {
            connection.send(message.createReply(QVariantList{place.x(), place.y()}));
        }
        return true;
    }

private:
    QDBusVirtualObject* bridge_;
};

// Puts WindowPlaces in front of Qt's bridge, once the bridge serves objects.
void take_over()
{
    QDBusConnection connection(connection_name);
    if (!connection.isConnected()) return;
    QObject* served = connection.objectRegisteredAt(objects);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(served);
    if (bridge == nullptr || dynamic_cast<WindowPlaces*>(served) != nullptr) return;
    connection.unregisterObject(objects, QDBusConnection::UnregisterTree);
    auto* ours = new WindowPlaces(bridge);
    if (!connection.registerVirtualObject(objects, ours, QDBusConnection::SubPath)) {
        // As it was, if the place cannot be taken.
        delete ours;
        connection.registerVirtualObject(objects, bridge, QDBusConnection::SubPath);
    }
}

class Activation final : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override
    {
        // The bridge serves its objects once it has said it is active.
        if (active) QTimer::singleShot(0, qApp, take_over);
    }
};

} // namespace

void place_in_window_coordinates_ourselves()
{
    static Activation activation;
    QAccessible::installActivationObserver(&activation);
    if (QAccessible::isActive()) QTimer::singleShot(0, qApp, take_over);
}

} // namespace forms::qt
