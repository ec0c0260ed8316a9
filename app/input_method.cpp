#include "app/input_method.h"

#include <QByteArray>
#include <QtGlobal>

void app::leave_out_input_method(const QString& platform)
{
    // Empty is Qt's default, the same as unset. The setting also reaches any
    // program started from here; the game starts none.
    if (platform == QLatin1String("xcb") && qEnvironmentVariableIsEmpty("QT_IM_MODULE"))
        qputenv("QT_IM_MODULE", QByteArrayLiteral("none"));
}
