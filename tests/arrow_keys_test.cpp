// The arrow keys in the board window: they reach the form's grid focus, not
// Qt's tab chain, and leave Tab, Space and the shuffle button as they were.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "every_cell_once.h"
#include "game/brikato.h"
#include "qt/form_window.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

QString focused()
{
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

} // namespace

TEST(ArrowKeys, MoveOnTheBoardWhileTabKeepsItsOrder)
{
    testing_support::ManualClock clock{36000};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    forms::qt::FormWindow window{board};
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_EQ(focused(), "B1");

    QStringList visited;
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}) {
        press(key);
        visited << focused();
        EXPECT_EQ(board.active_control()->current_name(), focused().toStdString());
    }
    EXPECT_EQ(visited, QStringList({"B2", "B3", "B3", "B7", "B6", "B2"}));

    // Tab goes on from where the arrows left the focus, in tab order.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "B5");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "B2");

    // On the shuffle button the arrows do nothing; Space still clicks it.
    board.set_focus(board.shuf);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) press(key);
    EXPECT_EQ(focused(), "shuf");
    press(Qt::Key_Space);
    EXPECT_NE(board.B16.current_left(), 72.0f) << "the shuffle deals a new board";
}
