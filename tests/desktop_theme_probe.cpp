// What a Qt program's desktop theme gives it, as a line of words for the
// plugin tests: desktop_theme_probe qt|game|plugins. "qt" starts as any Qt
// program does, "game" as the game does (its theme left out where it gives
// nothing), and each prints the Qt version, the platform-theme plugins mapped
// into the process and the application palette's active colours; "plugins"
// prints only Qt's plugin folder, without a display.
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QPalette>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "qt/desktop_theme.h"

namespace {

QStringList mapped_theme_plugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/platformthemes/");
        if (at < 0) continue;
        const QString file = QString::fromLocal8Bit(line.mid(at + 16));
        if (!found.contains(file)) found << file;
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    if (std::strcmp(argv[1], "plugins") == 0) {
        std::printf("%s\n", qPrintable(QLibraryInfo::path(QLibraryInfo::PluginsPath)));
        return 0;
    }
    if (std::strcmp(argv[1], "game") == 0) app::leave_out_colourless_desktop_theme();
    QApplication app(argc, argv);
    QStringList colours;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        colours << app.palette().color(QPalette::Active, QPalette::ColorRole(role)).name(QColor::HexArgb);
    std::printf("qt %s\nthemes %s\npalette %s\n", qVersion(), qPrintable(mapped_theme_plugins().join(QLatin1Char(','))),
                qPrintable(colours.join(QLatin1Char(' '))));
    return 0;
}
