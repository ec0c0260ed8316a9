// Holds back Qt's messages while the application connects to the display.
// When no display can be reached, one line in Russian and English says so,
// naming the display tried, and the program exits with status 1 instead of
// Qt's abort. Once connected, the held messages go on to Qt's handler.
#pragma once

namespace startup {

class DisplayGuard {
public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The application is connected: hand the held messages on, stop holding.
    void connected();
};

} // namespace startup
