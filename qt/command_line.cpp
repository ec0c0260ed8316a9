/*
 * Walks argv once, left to right, and sums it up in a CommandLine: either a status to exit with,
 * or -1 and the values given for two of Qt's options. An unknown argument ends the walk at once
 * through refuse() and stop(), so it wins even over an earlier --help. Help and version are only
 * noted on the way and answered after the loop.
 */
#include "qt/command_line.h"

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {
namespace {

using namespace Qt::StringLiterals;

template <std::size_t n> bool among(const std::array<std::string_view, n>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Russian on the left, English beside it.
constexpr char help_text[] = R"(Использование: brikato [параметры]   Usage: brikato [options]
Пятнашки: головоломка 4 × 4.         The Fifteen Puzzle, 4 × 4.

  -h, --help      эта справка                  this help
  -v, --version   версия игры                  the game's version
  -platform ИМЯ   платформа Qt: xcb, wayland   Qt's platform: xcb, wayland
  -display X      X-сервер вместо DISPLAY      the X server, for DISPLAY

Другие параметры Qt (-style, -reverse …) тоже действуют; см. man brikato.
Qt's other options (-style, -reverse …) work too; see man brikato.
)";

void print(std::FILE* to, const QString& text) { std::fputs(text.toUtf8().constData(), to); }

int refuse(const char* argument)
{
    const QString typed = QString::fromLocal8Bit(argument);
    print(stderr, u"brikato: неизвестный аргумент «"_s + typed + u"», см. brikato --help / unknown argument '"_s
                      + typed + u"', see brikato --help\n"_s);
    return 2;
}

// The help or the version on standard output, which may be full or closed.
int answer(const QString& text)
{
    print(stdout, text);
    // Standard output may be buffered, so a full disk can show only at the flush; ferror also
    // catches a write that failed before it.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    print(stderr, u"brikato: не удалось вывести ответ: "_s + reason + u" / could not write the answer: "_s + reason
                      + u'\n');
    return 1;
}

CommandLine stop(int exit_status)
{
    CommandLine line;
    line.exit_status = exit_status;
    return line;
}

} // namespace

CommandLine answer_command_line(int argc, char** argv)
{
    CommandLine line;
    bool help_asked = false, version_asked = false;
    for (int i = 1; i < argc; ++i) {
        // Every option is -name or --name; Qt's take a value after them, or
        // after '=' where Qt reads it so.
        const std::string_view argument = argv[i];
        if (argument == "--") { // the options end; nothing may follow
            if (i + 1 < argc) return stop(refuse(argv[i + 1]));
            break;
        }
        const std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
        if (!argument.starts_with('-') || name.empty() || name.starts_with('-')) return stop(refuse(argv[i]));
        const bool help = name == "h" || name == "help", version = name == "v" || name == "version";
        help_asked = help_asked || help;
        version_asked = version_asked || version;
        if (help || version || among(qt_flags, name)) continue;
        const auto equals = name.find('=');
        // "-style=fusion" passes because "style" is in the table; "-platform=xcb" is not split for
        // its option and is refused on the next line.
        if (equals != name.npos && among(qt_options_with_equals, name.substr(0, equals))) continue;
        // An option that needs a value is refused when it comes last.
        if (!among(qt_options_with_value, name) || i + 1 == argc) return stop(refuse(argv[i]));
        // The value is stepped over unread, whatever it looks like: in "-title --help" the second
        // word is a title, not a request for help.
        ++i;
        // When the option is repeated, the last value stays.
        if (name == "platform") line.platform = QString::fromLocal8Bit(argv[i]);
        if (name == "display") line.display = QString::fromLocal8Bit(argv[i]);
    }
    // Help goes first, so "-v -h" prints the help alone.
    if (help_asked) return stop(answer(QString::fromUtf8(help_text)));
    if (version_asked) return stop(answer(u"brikato "_s + QStringLiteral(BRIKATO_VERSION) + u'\n'));
    return line;
}

} // namespace app
