#include "qt/start_guard.h"

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace app {
namespace {

using namespace Qt::StringLiterals;

constexpr unsigned time_limit = 10; // seconds, to the event loop

// A text in Russian and in English.
struct Both {
    QString ru, en;
};
Both operator+(const Both& a, const Both& b) { return {a.ru + b.ru, a.en + b.en}; }
Both same(const QString& text) { return {text, text}; }

std::mutex guard_mutex;
QtMessageHandler previous = nullptr;
bool starting = false, holding = false; // Qt starts its platform; its messages about it wait
struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
};
std::vector<Held> held;
// What Qt said as it started, told by each message's kind and category: for
// each platform it passed over, in turn, whether its plugin was missing (a
// warning) or was found and could not start (a note), and then whether it
// said why before (a plugin that could not even be loaded says nothing);
// and its other messages about the platform, its reason.
struct PassedOver {
    bool missing, said_why;
};
std::vector<PassedOver> passed_over;
bool last_passed_over = false, said_why = false;
QStringList reasons;

// What the user asked Qt for: the platforms (-platform, else QT_QPA_PLATFORM;
// none for Qt's own choice), where they were asked for and how to take that
// back, and the X display (-display, else DISPLAY).
QStringList asked;
Both source, undo;
QString x_display;

// The lines that a signal writes, made beforehand.
QByteArray out_of_files_line, broke_off_line, time_out_line, crashed_line;

QByteArray line(const Both& problem, const QStringList& qt_reason = {})
{
    QString text = u"brikato: "_s + problem.ru + u" / "_s + problem.en;
    const QString why = qt_reason.join(u' ').simplified();
    if (!why.isEmpty()) text += u" (Qt: "_s + why + u')';
    return (text + u'\n').toUtf8();
}

// Qt opens a few files at a time as it starts (a folder, a plugin, the
// libraries it needs): where fewer than four more can be opened, that is
// what went wrong, whatever failed for it.
bool out_of_files()
{
    int fds[4] = {-1, -1, -1, -1};
    bool out = false;
    for (int& fd : fds) out = out || ((fd = dup(STDERR_FILENO)) < 0 && errno == EMFILE);
    for (const int fd : fds)
        if (fd >= 0) close(fd);
    return out;
}

[[noreturn]] void fail(const QByteArray& text)
{
    const QByteArray& said = out_of_files() ? out_of_files_line : text;
    if (write(STDERR_FILENO, said.constData(), std::size_t(said.size())) < 0) _exit(1);
    _exit(1);
}

// The time limit, GLib's end where it cannot go on (a trap), and a crash
// before the window opens (Qt 6.4's Wayland plugin crashes now and then
// after the compositor closed the connection at once).
void on_signal(int number)
{
    fail(number == SIGALRM ? time_out_line : number == SIGTRAP ? broke_off_line : crashed_line);
}

Both either(const QString& ru, const QString& en) { return undo.ru.isEmpty() ? Both{} : Both{ru + undo.ru, en + undo.en}; }
QString in_brackets(const QString& text) { return text.isEmpty() ? QString() : u" ("_s + text + u')'; }
Both platform_asked(const QString& platform)
{
    return {u" «"_s + platform + u'»' + in_brackets(source.ru), u" \""_s + platform + u'"' + in_brackets(source.en)};
}

bool is_x11(const QString& platform) { return platform == "xcb"_L1; }
bool is_wayland(const QString& platform) { return platform.startsWith("wayland"_L1); }

// The display a platform connects to, as -display or the environment names it.
struct Display {
    Both label;
    bool set = false, x11 = false;
};
Display display_of(bool x11)
{
    const bool option = x11 && !x_display.isEmpty();
    const QString name = option ? u"-display"_s : x11 ? u"DISPLAY"_s : u"WAYLAND_DISPLAY"_s;
    const QString value = option ? x_display : qEnvironmentVariable(x11 ? "DISPLAY" : "WAYLAND_DISPLAY");
    if (value.isEmpty()) return {{name + u" не задан"_s, name + u" is not set"_s}, false, x11};
    return {same(name + (option ? u" "_s : u"="_s) + value), true, x11};
}
void add(std::vector<Display>& displays, bool x11)
{
    if (std::none_of(displays.begin(), displays.end(), [x11](const Display& d) { return d.x11 == x11; }))
        displays.push_back(display_of(x11));
}
// The displays of the platforms asked for; for Qt's own choice, the session's.
std::vector<Display> displays_of(const QStringList& platforms)
{
    std::vector<Display> displays;
    if (platforms.isEmpty() && display_of(false).set) add(displays, false);
    for (const QString& platform : platforms.isEmpty() ? QStringList{u"xcb"_s} : platforms)
        if (is_x11(platform) || is_wayland(platform)) add(displays, is_x11(platform));
    return displays;
}
Both labels(const std::vector<Display>& displays)
{
    QStringList ru, en;
    for (const Display& display : displays) ru << display.label.ru, en << display.label.en;
    return {ru.join(u", "_s), en.join(u", "_s)};
}

// A Wayland display that is not there cannot be connected to; an X server
// may also refuse, close or be full, and then says so itself.
Both no_display(const std::vector<Display>& displays)
{
    const Both named = labels(displays);
    const Both or_undo = either(u" или "_s, u", or "_s);
    if (std::none_of(displays.begin(), displays.end(), [](const Display& d) { return d.set && d.x11; }))
        return Both{u"не найден графический дисплей ("_s + named.ru + u"): запустите игру в графическом сеансе"_s,
                    u"no graphical display found ("_s + named.en + u"): start the game in a graphical session"_s}
               + or_undo;
    return Both{u"не удалось подключиться к графическому дисплею ("_s + named.ru
                    + u"): проверьте, что его сервер работает и пускает вас (XAUTHORITY)"_s,
                u"could not connect to the graphical display ("_s + named.en
                    + u"): check that its server is running and lets you in (XAUTHORITY)"_s}
           + or_undo;
}

// The Debian package that brings a platform's plugin, where one does.
QString package_of(const QString& platform)
{
    return is_x11(platform) ? u"qt6-qpa-plugins"_s : is_wayland(platform) ? u"qt6-wayland"_s : QString();
}

Both missing_plugin(const QString& platform)
{
    const QString package = package_of(platform);
    if (package.isEmpty())
        return Both{u"в Qt нет платформы"_s, u"Qt has no platform"_s} + platform_asked(platform) + either(u": "_s, u": "_s);
    const Both or_undo = either(u" или "_s, u" or "_s);
    return {u"не установлен модуль Qt для платформы «"_s + platform + u'»' + in_brackets(source.ru)
                + u": установите пакет "_s + package + or_undo.ru,
            u"Qt's platform plugin \""_s + platform + u"\" is not installed"_s + in_brackets(source.en)
                + u": install the package "_s + package + or_undo.en};
}

Both could_not_start(const QString& platform)
{
    return (platform.isEmpty() ? Both{u"Qt не смог запустить платформу"_s, u"Qt could not start its platform"_s}
                               : Both{u"Qt не смог запустить платформу"_s, u"Qt could not start the platform"_s}
                                     + platform_asked(platform))
           + either(u": "_s, u": "_s);
}

// Qt's fatal message, told in our words from what Qt said before it.
QByteArray explain(const QString& fatal)
{
    // Qt passed over every platform it tried and gave up; otherwise the
    // fatal message is the reason of the platform it was starting.
    const QString started = QGuiApplication::platformName();
    if (!started.isEmpty() || passed_over.empty() || !last_passed_over)
        return line(could_not_start(started.isEmpty() ? asked.value(int(passed_over.size())) : started),
                    reasons + QStringList{fatal});
    // Qt tells of each platform it passes over in turn: the platforms asked
    // for, where there are as many.
    const bool named = std::size_t(asked.size()) == passed_over.size();
    if (std::all_of(passed_over.begin(), passed_over.end(), [](PassedOver p) { return p.missing; })) {
        if (!named)
            return line({u"не установлен модуль платформы Qt: установите пакет qt6-qpa-plugins"_s,
                         u"Qt's platform plugin is not installed: install the package qt6-qpa-plugins"_s},
                        {fatal});
        for (const QString& platform : asked)
            if (package_of(platform).isEmpty()) return line(missing_plugin(platform), {fatal});
        return line(missing_plugin(asked.constLast()));
    }
    // The platforms found that did not start, and said why: their displays
    // did not let them in.
    QStringList failed;
    for (std::size_t i = 0; i < passed_over.size(); ++i) {
        if (passed_over[i].missing) continue;
        const QString platform = named ? asked[int(i)] : QString();
        if (!passed_over[i].said_why || (named && !is_x11(platform) && !is_wayland(platform)))
            return line(could_not_start(platform), reasons + QStringList{fatal});
        if (named) failed << platform;
    }
    return line(no_display(displays_of(failed)));
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::lock_guard lock(guard_mutex);
    if (starting) {
        if (type == QtFatalMsg) fail(explain(text));
        const bool about_plugin = qstrcmp(context.category, "qt.qpa.plugin") == 0;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // From Qt 6.5 the X11 plugin that did not start comes with a hint, a
        // warning of the same category, just before the note that tells it.
        if (about_plugin && type == QtInfoMsg && last_passed_over && passed_over.back().missing)
            said_why = passed_over.back().said_why, passed_over.pop_back();
#endif
        last_passed_over = about_plugin;
        if (last_passed_over) passed_over.push_back({type == QtWarningMsg, std::exchange(said_why, false)});
        // A plugin's own warning in Qt's default category (Qt 6.8's Wayland
        // plugin) is shown as it comes, and says why all the same.
        const bool plain = context.category == nullptr || *context.category == '\0'
                           || qstrcmp(context.category, "default") == 0;
        if (type == QtWarningMsg && plain) said_why = true;
        // Qt's own categories and its errors; a platform that gives up with
        // a plain warning may end the program right after it.
        if (type == QtCriticalMsg || qstrncmp(context.category, "qt.", 3) == 0) {
            if (!last_passed_over) reasons << text, said_why = true;
            if (holding) return held.push_back({type, context.category, text});
        }
    }
    previous(type, context, text);
}

} // namespace

StartGuard::StartGuard(const CommandLine& command_line)
{
    QString platform = command_line.platform;
    if (!platform.isEmpty()) {
        source = same(u"-platform "_s + platform);
        undo = {u"уберите -platform"_s, u"leave out -platform"_s};
    } else if (platform = qEnvironmentVariable("QT_QPA_PLATFORM"); !platform.isEmpty()) {
        source = same(u"QT_QPA_PLATFORM="_s + platform);
        undo = {u"уберите QT_QPA_PLATFORM"_s, u"unset QT_QPA_PLATFORM"_s};
    }
    // "wayland;xcb", "offscreen:configfile=…": the platforms in turn, each with its arguments.
    for (const QString& entry : platform.split(u';', Qt::SkipEmptyParts)) asked << entry.section(u':', 0, 0).toLower();
    x_display = command_line.display;

    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const QString allowed = QString::number(files.rlim_cur), limit = QString::number(time_limit);
    out_of_files_line = line({u"не хватает открытых файлов: разрешено лишь "_s + allowed + u" (ulimit -n), поднимите предел"_s,
                              u"out of open files: only "_s + allowed + u" are allowed (ulimit -n), raise the limit"_s});
    broke_off_line = line({u"запуск прервался (SIGTRAP), причину называет сообщение выше"_s,
                           u"the start broke off (SIGTRAP): the message above says why"_s});
    const std::vector<Display> displays = displays_of(asked);
    const Both named = labels(displays);
    crashed_line = line(Both{u"запуск прервался (SIGSEGV)"_s, u"the start broke off (SIGSEGV)"_s}
                        + (displays.empty() ? either(u": "_s, u": "_s)
                                            : Both{u": проверьте графический дисплей ("_s + named.ru + u')',
                                                   u": check the graphical display ("_s + named.en + u')'}));
    time_out_line = line(Both{u"Qt не запустился за "_s + limit + u" с"_s, u"Qt did not start within "_s + limit + u" s"_s}
                         + (displays.empty() ? either(u": "_s, u": "_s)
                                             : Both{u": не ответили графический дисплей ("_s + named.ru
                                                        + u") или службы сеанса (D-Bus)"_s,
                                                    u": the graphical display ("_s + named.en
                                                        + u") or the session's services (D-Bus) did not answer"_s}));

    std::lock_guard lock(guard_mutex);
    starting = true;
    // Where warnings are made fatal, Qt stops right after the handler: a
    // held one would never be seen. Where plugins are being debugged, Qt's
    // messages show as they come.
    holding = qEnvironmentVariableIsEmpty("QT_FATAL_WARNINGS") && qEnvironmentVariableIsEmpty("QT_FATAL_CRITICALS")
              && qEnvironmentVariableIsEmpty("QT_DEBUG_PLUGINS");
    previous = qInstallMessageHandler(handle);
    // A display that closes the connection as it opens: a failed write, not
    // the end of the program.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGTRAP, on_signal);
    std::signal(SIGSEGV, on_signal);
    std::signal(SIGALRM, on_signal);
    alarm(time_limit);
}

void StartGuard::platform_started()
{
    std::lock_guard lock(guard_mutex);
    starting = holding = false;
    const QString platform = QGuiApplication::platformName();
    // A platform without a screen (linuxfb without a framebuffer) shows nothing.
    if (QGuiApplication::primaryScreen() == nullptr)
        fail(line(Both{u"у платформы Qt"_s, u"Qt's platform"_s} + platform_asked(platform)
                      + Both{u" нет экрана"_s, u" has no screen"_s}
                      + (undo.ru.isEmpty() ? Both{u": запустите игру в графическом сеансе"_s, u": start the game in a graphical session"_s}
                                           : either(u": "_s, u": "_s)),
                  reasons));
    for (const Held& message : held)
        if (message.category != "qt.qpa.plugin") // not the platforms Qt passed over
            previous(message.type,
                     QMessageLogContext(nullptr, 0, nullptr, message.category.isEmpty() ? nullptr : message.category.constData()),
                     message.text);
    held.clear();
    qInstallMessageHandler(previous);
}

void StartGuard::window_opened()
{
    alarm(0);
    std::signal(SIGALRM, SIG_DFL);
    std::signal(SIGTRAP, SIG_DFL);
    std::signal(SIGSEGV, SIG_DFL);
}

} // namespace app
