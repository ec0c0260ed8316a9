#include "app/platform_check.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPluginLoader>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>

namespace app {
namespace {

using namespace Qt::StringLiterals;

// What a platform plugin declares itself as in its metadata.
constexpr auto platform_plugin_iid = "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"_L1;

// A text in Russian and in English.
using Both = std::pair<QString, QString>;

struct Request {
    QStringList entries; // "xcb", "offscreen:configfile=…": Qt tries them in this order
    Both source;         // "QT_QPA_PLATFORM=wayland" or "-platform wayland"; empty for Qt's default
    Both undo;           // how to take the request back
    int argv_value = -1; // where -platform's value stands in argv
    QString plugin_path; // QT_QPA_PLATFORM_PLUGIN_PATH or -platformpluginpath
    QByteArray x_display;
    QString x_label; // "DISPLAY" or "-display"
};

// Qt reads its own options with one dash or two.
bool is_option(const char* argument, const char* name)
{
    if (argument[0] != '-') return false;
    ++argument;
    if (argument[0] == '-') ++argument;
    return std::strcmp(argument, name) == 0;
}

// The platforms Qt is going to try, found as QGuiApplication finds them: the
// last -platform, else QT_QPA_PLATFORM, else its default, which on Debian is
// "wayland;xcb" where WAYLAND_DISPLAY is set or the session is a Wayland one.
Request read_request(int argc, char** argv)
{
    Request request;
    request.plugin_path = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    request.x_display = qgetenv("DISPLAY");
    request.x_label = u"DISPLAY"_s;
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty()) {
        request.source = {u"QT_QPA_PLATFORM="_s + platform, u"QT_QPA_PLATFORM="_s + platform};
        request.undo = {u"уберите QT_QPA_PLATFORM"_s, u"unset QT_QPA_PLATFORM"_s};
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (is_option(argv[i], "platform")) {
            platform = QString::fromLocal8Bit(argv[++i]);
            request.argv_value = i;
            request.source = {u"-platform "_s + platform, u"-platform "_s + platform};
            request.undo = {u"уберите -platform"_s, u"leave out -platform"_s};
        } else if (is_option(argv[i], "platformpluginpath")) {
            request.plugin_path = QString::fromLocal8Bit(argv[++i]);
        } else if (is_option(argv[i], "display")) {
            request.x_display = argv[++i];
            request.x_label = u"-display"_s;
        }
    }
    if (platform.isEmpty()) {
        const bool wayland_session =
            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
        platform = wayland_session ? u"wayland;xcb"_s : u"xcb"_s;
    }
    request.entries = platform.split(u';', Qt::SkipEmptyParts);
    return request;
}

QString name_of(const QString& entry) { return entry.section(u':', 0, 0).toLower(); }

// The folders Qt looks in for platform plugins: the plugin path first, then
// each library path's platforms folder.
QStringList plugin_folders(const QString& plugin_path)
{
    QStringList folders;
    if (!plugin_path.isEmpty()) folders << plugin_path;
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + u"/platforms"_s;
    return folders;
}

// The platform names a plugin file declares in its metadata, read from the
// file without loading it; none for a file that is not a platform plugin.
QStringList names_in(const QString& file)
{
    const QJsonObject meta = QPluginLoader(file).metaData();
    if (meta.value("IID"_L1).toString() != platform_plugin_iid) return {};
    QStringList names;
    for (const QJsonValue key : meta.value("MetaData"_L1).toObject().value("Keys"_L1).toArray())
        names << key.toString().toLower();
    return names;
}

// Every platform in those folders.
QStringList installed_platforms(const QStringList& folders)
{
    QStringList names;
    for (const QString& path : folders) {
        const QDir folder(path);
        for (const QString& file : folder.entryList(QDir::Files)) names << names_in(folder.filePath(file));
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

// Whether a plugin for the platform is installed: the file its name gives
// by Qt's convention is asked first, and only then every plugin.
bool installed(const QString& name, const QStringList& folders)
{
    const QString file = name == "wayland"_L1 ? u"libqwayland-generic.so"_s : u"libq"_s + name + u".so"_s;
    for (const QString& folder : folders)
        if (QFile::exists(folder + u'/' + file) && names_in(folder + u'/' + file).contains(name)) return true;
    return installed_platforms(folders).contains(name);
}

// The Debian package that brings a platform's plugin, where one does.
QString package_of(const QString& name)
{
    if (name == "xcb"_L1) return u"qt6-qpa-plugins"_s;
    if (name.startsWith("wayland"_L1)) return u"qt6-wayland"_s;
    return {};
}

enum class Reach { answers, not_set, no_server, refused };

bool socket_answers(int family, const sockaddr* address, socklen_t size)
{
    const int socket_fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) return false;
    const bool answers = connect(socket_fd, address, size) == 0;
    close(socket_fd);
    return answers;
}

// A local socket, by path or (abstract) by name.
bool local_socket_answers(const QByteArray& path, bool abstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t skip = abstract ? 1 : 0;
    if (skip + std::size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + skip, path.constData(), std::size_t(path.size()));
    const auto size = socklen_t(offsetof(sockaddr_un, sun_path) + skip + std::size_t(path.size()) + (abstract ? 0 : 1));
    return socket_answers(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), size);
}

// Whether anything listens where the X display's server would: the local
// socket, or the TCP port of a display on another host (ssh's forwarding).
bool x_server_listens(const char* host, int number)
{
    if (host[0] == '\0' || std::strcmp(host, "unix") == 0) {
        const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
        return local_socket_answers(path, true) || local_socket_answers(path, false);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, std::to_string(6000 + number).c_str(), &hints, &found) != 0) return false;
    bool listens = false;
    for (const addrinfo* each = found; each != nullptr && !listens; each = each->ai_next)
        listens = socket_answers(each->ai_family, each->ai_addr, each->ai_addrlen);
    freeaddrinfo(found);
    return listens;
}

// Standard error led to /dev/null for a while: libxcb writes an X server's
// refusal there itself, and the line this program prints says it instead.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStandardError()
    {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

// Whether the X server answers. Before Qt starts, a server that listens is
// enough: the connection's handshake costs a round trip, and where it is
// the last client, the server's reset when it leaves. After Qt has failed,
// the connection is made as Qt's X11 plugin makes it, authorisation and all,
// to tell a server that is not there from one that refuses.
Reach x_display(const QByteArray& name, bool handshake)
{
    if (name.isEmpty()) return Reach::not_set;
    char* host = nullptr;
    int number = 0;
    if (xcb_parse_display(name.constData(), &host, &number, nullptr) == 0) return Reach::no_server;
    const bool listens = x_server_listens(host, number);
    std::free(host);
    if (!listens) return Reach::no_server;
    if (!handshake) return Reach::answers;
    int error = 0;
    {
        const QuietStandardError quiet;
        xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
        error = xcb_connection_has_error(connection);
        xcb_disconnect(connection);
    }
    return error == 0 ? Reach::answers : Reach::refused;
}

// The compositor's socket, found as libwayland finds it.
Reach wayland_display()
{
    if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) return Reach::answers; // handed down, already open
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    QByteArray path = name.isEmpty() ? QByteArray("wayland-0") : name;
    if (!path.startsWith('/')) {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        if (runtime.isEmpty()) return name.isEmpty() ? Reach::not_set : Reach::no_server;
        path = runtime + '/' + path;
    }
    if (local_socket_answers(path, false)) return Reach::answers;
    return name.isEmpty() ? Reach::not_set : Reach::no_server;
}

Both tried(const QString& label, const QByteArray& value, Reach reach)
{
    if (reach == Reach::not_set) return {label + u" не задан"_s, label + u" is not set"_s};
    const QString shown = label + (label.startsWith(u'-') ? u" "_s : u"="_s) + QString::fromLocal8Bit(value);
    return {shown, shown};
}

QString line(const QString& ru, const QString& en) { return u"brikato: "_s + ru + u" / "_s + en; }

QString in_brackets(const QString& text) { return text.isEmpty() ? QString() : u" ("_s + text + u')'; }

struct Look {
    int chosen = -1;
    QStringList folders; // where Qt looks for platform plugins
    QStringList missing; // entries' names without a plugin, in order
    QList<Both> unreachable;
    Both refused;
};

Look look(const Request& request, bool after_failure)
{
    Look found;
    found.folders = plugin_folders(request.plugin_path);
    for (int i = 0; i < request.entries.size(); ++i) {
        const QString name = name_of(request.entries[i]);
        if (!installed(name, found.folders)) {
            found.missing << name;
            continue;
        }
        Reach reach = Reach::answers;
        Both display;
        if (name == "xcb"_L1) {
            reach = x_display(request.x_display, after_failure);
            display = tried(request.x_label, request.x_display, reach);
        } else if (name.startsWith("wayland"_L1)) {
            reach = wayland_display();
            display = tried(u"WAYLAND_DISPLAY"_s, qgetenv("WAYLAND_DISPLAY"), reach);
        }
        if (reach == Reach::answers) {
            found.chosen = i;
            return found;
        }
        if (reach == Reach::refused) {
            if (found.refused.first.isEmpty()) found.refused = display;
        } else {
            found.unreachable << display;
        }
    }
    return found;
}

QString missing_plugin(const Request& request, const QString& name, const QStringList& installed)
{
    const QString package = package_of(name);
    const auto& [source_ru, source_en] = request.source;
    const auto& [undo_ru, undo_en] = request.undo;
    if (package.isEmpty())
        return line(u"в Qt нет платформы «"_s + name + u'»' + in_brackets(source_ru) + u": "_s + undo_ru
                        + u"; есть "_s + installed.join(u", "_s),
                    u"Qt has no platform \""_s + name + u'"' + in_brackets(source_en) + u": "_s + undo_en
                        + u"; there are "_s + installed.join(u", "_s));
    const QString or_ru = undo_ru.isEmpty() ? QString() : u" или "_s + undo_ru;
    const QString or_en = undo_en.isEmpty() ? QString() : u" or "_s + undo_en;
    return line(u"не установлен модуль Qt для платформы «"_s + name + u'»' + in_brackets(source_ru)
                    + u": установите пакет "_s + package + or_ru,
                u"Qt's platform plugin \""_s + name + u"\" is not installed"_s + in_brackets(source_en)
                    + u": install the package "_s + package + or_en);
}

QString problem_of(const Request& request, const Look& found)
{
    // A Wayland compositor answers: Wayland's plugin is what is missing.
    for (const QString& name : found.missing)
        if (name.startsWith("wayland"_L1) && wayland_display() == Reach::answers)
            return missing_plugin(request, name, installed_platforms(found.folders));
    if (!found.refused.first.isEmpty())
        return line(u"X-сервер "_s + found.refused.first
                        + u" отказал в подключении: нет разрешения, проверьте XAUTHORITY"_s,
                    u"the X server at "_s + found.refused.second
                        + u" refused the connection: not authorised, check XAUTHORITY"_s);
    if (!found.unreachable.isEmpty()) {
        QStringList ru, en;
        for (const auto& [each_ru, each_en] : found.unreachable) {
            ru << each_ru;
            en << each_en;
        }
        const QString or_ru = request.undo.first.isEmpty() ? QString() : u" или "_s + request.undo.first;
        const QString or_en = request.undo.second.isEmpty() ? QString() : u", or "_s + request.undo.second;
        return line(u"не найден графический дисплей ("_s + ru.join(u", "_s)
                        + u"): запустите игру в графическом сеансе"_s + or_ru,
                    u"no graphical display found ("_s + en.join(u", "_s)
                        + u"): start the game in a graphical session"_s + or_en);
    }
    // Only plugins missing: the first one asked for that has no package
    // names itself, else the last (Qt's default ends with X11's).
    if (found.missing.isEmpty()) return {};
    const QStringList installed = installed_platforms(found.folders);
    for (const QString& name : found.missing)
        if (package_of(name).isEmpty()) return missing_plugin(request, name, installed);
    return missing_plugin(request, found.missing.constLast(), installed);
}

// The platforms as they were asked for, before any was chosen for Qt.
std::optional<Request> checked;

} // namespace

PlatformCheck check_platform(int argc, char** argv)
{
    checked = read_request(argc, argv);
    const Look found = look(*checked, false);
    if (found.chosen < 0) return {problem_of(*checked, found), {}};
    // Qt would try the ones before first, and tell of each failure.
    if (found.chosen > 0) {
        static QByteArray chosen;
        chosen = checked->entries[found.chosen].toLocal8Bit();
        if (checked->argv_value >= 0)
            argv[checked->argv_value] = chosen.data();
        else
            qputenv("QT_QPA_PLATFORM", chosen);
    }
    return {{}, name_of(checked->entries[found.chosen])};
}

QString explain_failed_start()
{
    if (!checked) return {};
    const Look found = look(*checked, true);
    if (found.chosen < 0) {
        const QString problem = problem_of(*checked, found);
        if (!problem.isEmpty()) return problem;
    }
    const QString tried = checked->entries.join(u';');
    return line(u"Qt не смог запустить платформу «"_s + tried + u"»: причину покажет QT_DEBUG_PLUGINS=1"_s,
                u"Qt could not start the platform \""_s + tried + u"\": QT_DEBUG_PLUGINS=1 shows why"_s);
}

} // namespace app
