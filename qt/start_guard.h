// Stands guard while Qt chooses and starts its platform. Where Qt gives up
// (its fatal message), the platform has no screen, or the start outlasts a
// time limit, the program exits with status 1 after one line, in Russian and
// English, saying what is wrong and what to do, with Qt's own reason where
// the line cannot name the cause. Qt's platform messages wait for the end of
// the start, then go on to Qt's handler, but for its notes on platforms it
// passed over; after a failure the line stands for them. Other libraries'
// standard error goes out as it comes.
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
