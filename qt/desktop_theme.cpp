#include "qt/desktop_theme.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtGlobal>
#include <array>

namespace {

// Whether Qt would load its GTK 3 theme for this XDG_CURRENT_DESKTOP (a list
// of names, as the desktop sets it).
bool gtk_based_desktop(const QByteArray& current_desktops)
{
    // Qt's own list, which Qt reads in capitals (the plugin tests check it
    // against Qt's choice).
    static constexpr std::array gtk_based{"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    for (const QByteArray& desktop : current_desktops.toUpper().split(':'))
        for (const char* name : gtk_based)
            if (desktop == name) return true;
    return false;
}

} // namespace

void app::leave_out_colourless_desktop_theme()
{
    if (QLibraryInfo::version() >= QVersionNumber(6, 5)) return;
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")) return;
    if (gtk_based_desktop(qgetenv("XDG_CURRENT_DESKTOP"))) QGuiApplication::setDesktopSettingsAware(false);
}
