// Saves a picture of the board window as it opens, to look at without a
// display: QT_QPA_PLATFORM=offscreen window_shot out.png [clicks...], where
// each click names a control (e.g. B1) to click before the picture is taken.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "game/brikato.h"
#include "qt/fonts.h"
#include "qt/form_window.h"
#include "manual_clock.h"

int main(int argc, char** argv)
{
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    Brikato board(clock, random);
    forms::qt::FormFontSet font_set(board);
    QApplication app(argc, argv);
    font_set.use();
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: window_shot OUT.png [CONTROL...]\n");
        return 2;
    }
    forms::qt::ensure_form_fonts(board);
    forms::qt::FormWindow window(board);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) std::fprintf(stderr, "window_shot: the window did not become active\n");
    for (qsizetype i = 2; i < args.size(); ++i) {
        clock.set(static_cast<float>(i - 1));
        if (auto* button = window.findChild<QPushButton*>(args[i]))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            std::fprintf(stderr, "window_shot: no control %s\n", qPrintable(args[i]));
    }
    return window.grab().save(args[1]) ? 0 : 1;
}
