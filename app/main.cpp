// Starts the game: the board window is the first thing created, then shown,
// and the event loop runs until it is closed.
#include <QApplication>

#include "board/brikato.h"
#include "forms/qt/form_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    forms::SystemClock clock;
    forms::SystemRandom random;
    Brikato board(clock, random);
    forms::qt::FormWindow window(board);
    window.show();
    return app.exec();
}
