#include "app/display_guard.h"

#include "app/platform_check.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace app {
namespace {

struct Held {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex guard_mutex;
std::vector<Held> held;
QtMessageHandler previous = nullptr;
bool restored = false; // the handler before is back in place
bool guarding = false; // a fatal message ends in the one line
bool holding = false;  // other messages wait until the platform is up
// Standard error itself, held in a memory file while Qt starts the platform:
// libxcb and libwayland write their complaints there directly, not through
// Qt's messages.
int held_stderr = -1; // the memory file
int real_stderr = -1; // standard error as it was

// The sanitizers' reports go to standard error as it was: one that ends the
// program meanwhile is seen.
void sanitizer_reports_to(int fd)
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_report_fd(reinterpret_cast<void*>(std::intptr_t(fd)));
#else
    (void)fd;
#endif
}

void hold_stderr()
{
    std::fflush(stderr);
    held_stderr = memfd_create("brikato-start-up", MFD_CLOEXEC);
    real_stderr = held_stderr < 0 ? -1 : dup(STDERR_FILENO);
    if (real_stderr < 0 || dup2(held_stderr, STDERR_FILENO) < 0) {
        if (held_stderr >= 0) close(held_stderr);
        if (real_stderr >= 0) close(real_stderr);
        held_stderr = real_stderr = -1;
        return;
    }
    sanitizer_reports_to(real_stderr);
}

// Standard error back; what was written meanwhile passed on, or dropped.
void release_stderr(bool pass_on)
{
    if (held_stderr < 0) return;
    std::fflush(stderr);
    dup2(real_stderr, STDERR_FILENO);
    sanitizer_reports_to(STDERR_FILENO);
    close(real_stderr);
    if (pass_on) {
        char buffer[4096];
        ssize_t count = 0;
        lseek(held_stderr, 0, SEEK_SET);
        while ((count = read(held_stderr, buffer, sizeof buffer)) > 0)
            if (write(STDERR_FILENO, buffer, std::size_t(count)) != count) break;
    }
    close(held_stderr);
    held_stderr = real_stderr = -1;
}

[[noreturn]] void report(const QString& problem)
{
    release_stderr(false);
    std::fprintf(stderr, "%s\n", problem.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void pass_on(const Held& message)
{
    const QMessageLogContext context(message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
                                     message.function.isEmpty() ? nullptr : message.function.constData(),
                                     message.category.isEmpty() ? nullptr : message.category.constData());
    previous(message.type, context, message.text);
}

void release_held()
{
    for (const Held& message : held) pass_on(message);
    held.clear();
}

// While the application object is built, a fatal message is Qt giving up on
// the platform: what went wrong is found again from the platform's plugins
// and displays, not from the wording of Qt's messages.
void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(guard_mutex);
    if (guarding && type == QtFatalMsg) report(explain_failed_start());
    if (!holding) {
        previous(type, context, text);
        return;
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

DisplayGuard::DisplayGuard(int argc, char** argv)
{
    const PlatformCheck check = check_platform(argc, argv);
    if (!check.problem.isEmpty()) report(check.problem);
    platform_ = check.platform;

    std::lock_guard lock(guard_mutex);
    // Where warnings are made fatal, Qt stops as it was asked to, right after
    // the handler: a held warning would never be seen. Where the plugins'
    // loading is being debugged, Qt's messages show as they come.
    guarding = qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") && qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
    holding = guarding && qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS");
    if (holding) hold_stderr();
    previous = qInstallMessageHandler(hold);
}

DisplayGuard::~DisplayGuard() { connected(); }

void DisplayGuard::connected()
{
    std::lock_guard lock(guard_mutex);
    if (restored) return;
    guarding = false;
    if (holding) {
        holding = false;
        release_stderr(true);
        release_held();
    }
    // From here on Qt's messages go straight to the handler there was before.
    qInstallMessageHandler(previous);
    restored = true;
}

} // namespace app
