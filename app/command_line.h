// The command line, read before the application object exists, so that it
// works without any display (in a terminal over ssh): --help and --version
// are answered here, and an argument the game does not know is refused with
// one line. Qt's own options (-platform, -display, -style, …) are left for Qt.
#pragma once

namespace app {

// The exit status when the program is to stop here: 0 after the help or the
// version, 2 after an unknown argument. -1 when the game is to start.
int answer_command_line(int argc, char** argv);

} // namespace app
