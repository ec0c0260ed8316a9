// Decides, before the application object exists, whether the platform Qt is
// about to start can start: its plugin is installed, and its display answers
// (an X server that refuses the connection is told once Qt has failed).
// The platforms tried are Qt's own choice: -platform, else QT_QPA_PLATFORM,
// else Qt's default ("wayland;xcb" in a Wayland session, "xcb" otherwise),
// each entry of a list in turn.
#pragma once

#include <QString>

namespace app {

struct PlatformCheck {
    // Empty when a platform can start; otherwise the one line that says, in
    // Russian and in English, what is wrong and what to do.
    QString problem;
    // The platform Qt will start ("xcb", "wayland", …) when there is none.
    QString platform;
};

// Looks at the platforms in the order Qt would try them. Where a list has an
// entry that cannot start before one that can, Qt is told to start the one
// that can (QT_QPA_PLATFORM, or the value of -platform in argv), so that it
// does not try, and report, the others first.
PlatformCheck check_platform(int argc, char** argv);

// The same look at the platforms check_platform was asked for, once Qt has
// failed to start them: the application object now exists, with whatever
// plugin folders it found, and an X server is connected to in full. Names
// the platform tried when nothing more is found wrong.
QString explain_failed_start();

} // namespace app
