// Stands guard while Qt starts its platform, which Qt chooses, loads and
// connects as in any Qt program. Where Qt gives up (its fatal message), the
// platform it started has no screen, or the start is not over within a time
// limit, the program exits with status 1 after one line, in Russian and in
// English, that says what is wrong and what to do; where the line cannot
// name the cause, Qt's own reason follows it. Qt's messages about its
// platform wait until the start is over: then they go on to Qt's handler,
// except its notes on the platforms it passed over (Wayland's, say, in a
// Wayland session without Qt's Wayland plugin); after a failure the line
// stands for them. What other libraries write to standard error goes there
// as it comes.
#pragma once

#include "qt/command_line.h"

namespace app {

class StartGuard {
public:
    // Call before the application object is made.
    explicit StartGuard(const CommandLine& command_line);
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

    // The application object exists, and with it Qt's platform.
    void platform_started();
    // The event loop runs: the start is over.
    void window_opened();
};

} // namespace app
