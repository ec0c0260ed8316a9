#include "app/display_guard.h"

#include "app/platform_check.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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
// The command line as it came: Qt takes its own options out of argv.
std::vector<char*> arguments;

[[noreturn]] void report(const QString& problem)
{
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
    if (guarding && type == QtFatalMsg) report(explain_failed_start(int(arguments.size()), arguments.data()));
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

    std::lock_guard lock(guard_mutex);
    arguments.assign(argv, argv + argc);
    // Where warnings are made fatal, Qt stops as it was asked to, right after
    // the handler: a held warning would never be seen. Where the plugins'
    // loading is being debugged, Qt's messages show as they come.
    guarding = qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") && qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
    holding = guarding && qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS");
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
        release_held();
    }
    // From here on Qt's messages go straight to the handler there was before.
    qInstallMessageHandler(previous);
    restored = true;
}

} // namespace app
