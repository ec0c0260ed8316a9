// Runs the widget tests inside a QApplication, on the offscreen platform
// unless another one is asked for, with the fonts the game has: its font set
// and its form's families.
#include <QApplication>
#include <gtest/gtest.h>

#include "game/brikato.h"
#include "qt/fonts.h"
#include "manual_clock.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", BRIKATO_TEST_PLATFORM);
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    const Brikato board(clock, random);
    forms::qt::FormFontSet font_set(board);
    QApplication app(argc, argv);
    font_set.use();
    forms::qt::ensure_form_fonts(board);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
