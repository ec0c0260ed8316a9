// The command line, read before the application object exists, so that it
// works without any display (in a terminal over ssh): --help and --version
// are answered here, and an argument the game does not know is refused with
// one line. Qt's own options (-platform, -display, -style, …) are left for Qt.
#pragma once

#include <QString>
#include <array>
#include <string_view>

namespace app {

// Qt's own options as QCoreApplication, QGuiApplication, QApplication and the
// X11 plugin take them from argv, with one dash or two; tests/qt_options.cpp
// fails when Qt reads them otherwise.
inline constexpr std::array<std::string_view, 17> qt_options_with_value = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "geometry", "icon", "title", "qmljsdebugger", "session", "style", "stylesheet", "display", "name", "visual"};
// The only ones Qt also reads as -name=value.
inline constexpr std::array<std::string_view, 3> qt_options_with_equals = {"qmljsdebugger", "style", "stylesheet"};
inline constexpr std::array<std::string_view, 5> qt_flags = {"reverse", "widgetcount", "testability", "nograb",
                                                             "dograb"};

struct CommandLine {
    // 0 after the help or the version, 1 when it could not be written, 2
    // after an unknown argument; -1 when the game is to start.
    int exit_status = -1;
    // The values of -platform and -display, where given: what the user asked
    // Qt for, to name in a line that says why the start failed.
    QString platform, display;
};

CommandLine answer_command_line(int argc, char** argv);

} // namespace app
