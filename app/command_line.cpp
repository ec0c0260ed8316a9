#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

namespace app {
namespace {

using namespace Qt::StringLiterals;

// Qt's own options, as QGuiApplication, QApplication and the X11 plugin read
// them: accepted here, and left in argv for Qt.
constexpr std::initializer_list<const char*> qt_options_with_value = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon", "qwindowtitle",
    "geometry", "icon", "title", "qmljsdebugger", "session", "style", "stylesheet", "display", "name", "visual"};
constexpr std::initializer_list<const char*> qt_flags = {"reverse", "widgetcount", "testability", "nograb", "dograb",
                                                         "sync"};

void print(std::FILE* to, const QString& text) { std::fputs(text.toUtf8().constData(), to); }

// Russian on the left, English beside it.
QString help()
{
    struct Row {
        const char* option;
        QString ru, en;
    };
    const Row rows[] = {
        {"-h, --help", u"эта справка"_s, u"this help"_s},
        {"-v, --version", u"версия игры"_s, u"the game's version"_s},
        {"-platform ИМЯ", u"платформа Qt: xcb, wayland"_s, u"Qt's platform: xcb, wayland"_s},
        {"-display X", u"X-сервер вместо DISPLAY"_s, u"the X server, for DISPLAY"_s},
    };
    QString text = u"Использование: brikato [параметры]   Usage: brikato [options]\n"
                   u"Пятнашки: головоломка 4 × 4.         The Fifteen Puzzle, 4 × 4.\n\n"_s;
    for (const Row& row : rows)
        text += u"  "_s + QString::fromUtf8(row.option).leftJustified(16) + row.ru.leftJustified(29) + row.en + u'\n';
    text += u"\nДругие параметры Qt (-style, -reverse …) тоже действуют; см. man brikato.\n"
            u"Qt's other options (-style, -reverse …) work too; see man brikato.\n"_s;
    return text;
}

// The argument as it was typed, for an option the parser names without dashes.
QString as_typed(const QStringList& arguments, const QString& name)
{
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(u'=', 0, 0);
        while (bare.startsWith(u'-')) bare.remove(0, 1);
        if (bare == name) return argument;
    }
    return name;
}

int refuse(const QString& argument)
{
    print(stderr, u"brikato: неизвестный аргумент «"_s + argument + u"», см. brikato --help / unknown argument '"_s
                      + argument + u"', see brikato --help\n"_s);
    return 2;
}

} // namespace

int answer_command_line(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    // Qt's options take one dash: -platform, -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help_option(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version_option(QStringList{u"v"_s, u"version"_s});
    parser.addOption(help_option);
    parser.addOption(version_option);
    for (const char* name : qt_options_with_value) parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), u"value"_s));
    for (const char* name : qt_flags) parser.addOption(QCommandLineOption(QString::fromLatin1(name)));

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Otherwise an option of Qt's has lost its value: it stands last.
        return refuse(unknown.isEmpty() ? arguments.constLast() : as_typed(arguments, unknown.constFirst()));
    }
    if (!parser.positionalArguments().isEmpty()) return refuse(parser.positionalArguments().constFirst());
    if (parser.isSet(help_option)) {
        print(stdout, help());
        return 0;
    }
    if (parser.isSet(version_option)) {
        print(stdout, u"brikato "_s + QStringLiteral(BRIKATO_VERSION) + u'\n');
        return 0;
    }
    return -1;
}

} // namespace app
