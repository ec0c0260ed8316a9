// Qt's own options as the game's command line leaves them for Qt: each form
// it takes them in (-name value, --name value, -name=value for some) Qt takes
// out of argv (QApplication, and for some its X11 plugin), and each form it
// refuses Qt leaves alone, so the two cannot drift apart unseen. Run on Qt's
// X11 platform, which reads -display: QT_QPA_PLATFORM=xcb and a DISPLAY.
// Prints what disagrees and exits with status 1.
#include "qt/command_line.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A value each option takes without changing the start: the platform and
// the display as they are.
std::string value_for(std::string_view option)
{
    if (option == "platform") return "xcb";
    if (option == "display") return std::getenv("DISPLAY");
    if (option == "style") return "fusion";
    if (option == "stylesheet") return "/dev/null";
    if (option == "visual") return "0x0";
    if (option.ends_with("geometry")) return "100x100";
    return "x";
}

} // namespace

int main(int, char** argv)
{
    std::vector<std::string> taken, left;
    for (const char* dashes : {"-", "--"}) {
        for (const std::string_view option : app::qt_options_with_value) {
            taken.push_back(dashes + std::string(option));
            taken.push_back(value_for(option));
            bool equals = false;
            for (const std::string_view with_equals : app::qt_options_with_equals) equals = equals || with_equals == option;
            (equals ? taken : left).push_back(dashes + std::string(option) + "=" + value_for(option));
        }
        for (const std::string_view flag : app::qt_flags) taken.push_back(dashes + std::string(flag));
    }
    std::vector<char*> arguments{argv[0]};
    for (std::string& argument : left) arguments.push_back(argument.data());
    for (std::string& argument : taken) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    int count = int(arguments.size()) - 1;
    const QApplication application(count, arguments.data());

    int disagreements = 0;
    std::vector<std::string> remaining(arguments.begin() + 1, arguments.begin() + count);
    for (const std::string& argument : remaining) {
        bool expected = false;
        for (const std::string& form : left) expected = expected || form == argument;
        if (!expected) ++disagreements, std::printf("Qt left %s, which the command line leaves for Qt\n", argument.c_str());
    }
    for (const std::string& form : left) {
        bool found = false;
        for (const std::string& argument : remaining) found = found || form == argument;
        if (!found) ++disagreements, std::printf("Qt took %s, which the command line refuses\n", form.c_str());
    }
    return disagreements == 0 ? 0 : 1;
}
