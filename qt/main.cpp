// Starts the game: the board window is created and shown, the fonts are made
// available, and the event loop runs until the window is closed. --help and
// --version answer without a display; an unknown argument exits with status
// 2, and a platform that cannot start with status 1, each after one line.
#include <QApplication>
#include <QTimer>

#include "qt/command_line.h"
#include "qt/desktop_theme.h"
#include "qt/input_method.h"
#include "qt/start_guard.h"
#include "qt/window_icon.h"
#include "game/brikato.h"
#include "qt/fonts.h"
#include "qt/form_window.h"

int main(int argc, char** argv)
{
    const app::CommandLine command_line = app::answer_command_line(argc, argv);
    if (command_line.exit_status >= 0) return command_line.exit_status;
    app::StartGuard start_guard(command_line);
    app::leave_out_input_method();
    app::leave_out_colourless_desktop_theme();
    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    // Made while Qt starts; used before Qt starts fontconfig, at the first text.
    forms::qt::FormFontSet font_set(forms::qt::font_families(board), forms::qt::form_text(board));
    QApplication app(argc, argv);
    font_set.use();
    app::input_method_chosen();
    start_guard.platform_started();
    // The name gives the X11 window class (the desktop entry's StartupWMClass);
    // the desktop file name is the entry itself, for Wayland's app id.
    QApplication::setApplicationName(QStringLiteral("brikato"));
    QApplication::setApplicationVersion(QStringLiteral(BRIKATO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brikato.Brikato"));

    forms::qt::FormWindow window(board);
    window.show();
    // The form's fonts are settled after the window is asked to map and before
    // its first paint, which the event loop makes: fontconfig's start-up then
    // overlaps the X server's mapping.
    forms::qt::ensure_form_fonts(board);
    app::set_window_icon();
    QTimer::singleShot(0, &app, [&start_guard] { start_guard.window_opened(); });
    return app.exec();
}
