#include "app/display_guard.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace startup {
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
bool holding = false;
bool x_unreachable = false;
bool wayland_unreachable = false;

// The platform plugins' own reports, given just before Qt gives up: the X11
// plugin's, and the Wayland plugin's.
void note_unreachable_display(const QMessageLogContext& context, const QString& text)
{
    if (context.category != nullptr && QByteArray(context.category) == "qt.qpa.xcb"
        && text.startsWith(QLatin1String("could not connect to display")))
        x_unreachable = true;
    if (text.startsWith(QLatin1String("Failed to create wl_display"))) wayland_unreachable = true;
}

// "DISPLAY=:5", or that the variable is not set, in Russian and in English.
void describe(const char* variable, QByteArray& ru, QByteArray& en)
{
    const QByteArray value = qgetenv(variable);
    if (!ru.isEmpty()) {
        ru += ", ";
        en += ", ";
    }
    if (value.isEmpty()) {
        ru += QByteArray(variable) + " не задан";
        en += QByteArray(variable) + " is not set";
    } else {
        ru += QByteArray(variable) + "=" + value;
        en += QByteArray(variable) + "=" + value;
    }
}

[[noreturn]] void report_no_display()
{
    QByteArray tried_ru, tried_en;
    if (x_unreachable) describe("DISPLAY", tried_ru, tried_en);
    if (wayland_unreachable) describe("WAYLAND_DISPLAY", tried_ru, tried_en);
    std::fprintf(stderr, "brikato: не найден графический дисплей (%s) / no graphical display found (%s)\n",
                 tried_ru.constData(), tried_en.constData());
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

void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(guard_mutex);
    if (!holding) {
        previous(type, context, text);
        return;
    }
    note_unreachable_display(context, text);
    if (type == QtFatalMsg) {
        if (x_unreachable || wayland_unreachable) report_no_display();
        // Another failure: Qt tells it in full, and aborts as it would.
        holding = false;
        release_held();
        previous(type, context, text);
        return;
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

} // namespace

DisplayGuard::DisplayGuard()
{
    std::lock_guard lock(guard_mutex);
    // Where warnings are made fatal, Qt stops right after the handler: a held
    // warning would never be seen.
    holding = qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") && qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS");
    previous = qInstallMessageHandler(hold);
}

DisplayGuard::~DisplayGuard() { connected(); }

void DisplayGuard::connected()
{
    std::lock_guard lock(guard_mutex);
    if (restored) return;
    if (holding) {
        holding = false;
        release_held();
    }
    // From here on Qt's messages go straight to the handler there was before.
    qInstallMessageHandler(previous);
    restored = true;
}

} // namespace startup
