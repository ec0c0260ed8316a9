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
    // Made while Qt starts, from the form's families and captions, read off a
    // board of its own where the process has files enough to make the set
    // beside Qt (else it is made in line, and nothing of the game is made
    // before Qt has started); used before Qt starts fontconfig, at the first text.
    QStringList families;
    QString captions;
    if (forms::qt::font_set_made_beside_qt()) {
        forms::SystemClock clock;
        forms::SystemRandom random;
        const Brikato form(clock, random);
        families = forms::qt::font_families(form);
        captions = forms::qt::form_text(form);
    }
    forms::qt::FormFontSet font_set(families, captions);
    QApplication app(argc, argv);
    font_set.use();
    app::input_method_chosen();
    start_guard.platform_started();
    // The name gives the X11 window class (the desktop entry's StartupWMClass);
    // the desktop file name is the entry itself, for Wayland's app id.
    QApplication::setApplicationName(QStringLiteral("brikato"));
    QApplication::setApplicationVersion(QStringLiteral(BRIKATO_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("io.github.brikato.Brikato"));

    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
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
