// Starts the game: the fonts are made available first, then the board window
// is created, shown, and the event loop runs until it is closed. Without a
// display it says so and exits with status 1.
#include <QApplication>
#include <QIcon>

#include "app/display_guard.h"
#include "board/brikato.h"
#include "forms/qt/fonts.h"
#include "forms/qt/form_window.h"

int main(int argc, char** argv)
{
    startup::DisplayGuard display_guard;
    QApplication app(argc, argv);
    display_guard.connected();
    // The name gives the X11 window class (the desktop entry's StartupWMClass);
    // the desktop file name is the entry itself, for Wayland's app id.
    QApplication::setApplicationName(QStringLiteral("brikato"));
    QApplication::setApplicationVersion(QStringLiteral(BRIKATO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brikato.Brikato"));
    // One compiled-in size: a theme look-up would search every icon folder
    // before the window could appear (the desktop entry names the themed icon).
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/io.github.brikato.Brikato.png")));

    // Debian's fonts-wine puts Tahoma where fontconfig does not look.
    forms::qt::ensure_font_family(QStringLiteral("Tahoma"), {QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"),
                                                             QStringLiteral("/usr/share/wine/fonts/tahomabd.ttf")});

    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    forms::qt::FormWindow window(board);
    window.show();
    return app.exec();
}
