// Stands guard while the application connects to its platform. Before that,
// it checks that the platform Qt will pick can be loaded and reached; where
// none can, one line in Russian and English says what is wrong and what to
// do, and the program exits with status 1. While the application object is
// built, Qt's messages are held back; if Qt still fails to start the
// platform, the same kind of line replaces its abort. Once connected, the
// held messages go on to Qt's handler.
#pragma once

#include <QString>

namespace app {

class DisplayGuard {
public:
    DisplayGuard(int argc, char** argv);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

    // The application is connected: hand the held messages on, stop holding.
    void connected();

    // The platform that was found able to start, as Qt names it ("xcb").
    const QString& platform() const { return platform_; }

private:
    QString platform_;
};

} // namespace app
