#include "app/input_method.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

// The platform Qt 6 starts on, chosen as Qt chooses it: the -platform
// argument, else QT_QPA_PLATFORM (the first of a list that loads), else
// Wayland where there is a Wayland display or session, and X11 otherwise.
bool starts_on_x11(int argc, char** argv)
{
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0) platform = argv[i + 1];
    if (!platform.isEmpty()) return platform.startsWith("xcb");
    return !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") != "wayland";
}

} // namespace

void app::leave_out_input_method(int argc, char** argv)
{
    // Empty is Qt's default, the same as unset. The setting also reaches any
    // program started from here; the game starts none.
    if (qEnvironmentVariableIsEmpty("QT_IM_MODULE") && starts_on_x11(argc, argv))
        qputenv("QT_IM_MODULE", QByteArrayLiteral("none"));
}
