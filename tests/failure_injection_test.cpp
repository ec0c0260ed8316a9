// Failures injected into the board's accesses, on the real window: each one
// reaches the user in a message box, play goes on, and the board stays as the
// failure left it, neither rolled back nor damaged past the interrupted step.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <new>
#include <string>

#include "board_text.h"
#include "every_cell_once.h"
#include "expected_pixels.h"
#include "game/brikato.h"
#include "forms/errors.h"
#include "qt/form_window.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

using forms::AccessKind;
using testing_support::drawn;
using testing_support::expected_pixels;

constexpr float opened_at = 36000; // 10:00

// The n-th access (counted from 1) of `kind` that matches `control` and
// `property` throws `message`, or runs out of memory where the message is
// empty; an empty control or property matches any.
forms::AccessHook fail_nth(AccessKind kind, std::string control, std::string property, int n, std::string message)
{
    auto seen = std::make_shared<int>(0);
    return [=](const forms::Access& a) {
        if (a.kind != kind || (!control.empty() && a.control != control) || (!property.empty() && a.property != property))
            return;
        if (++*seen != n) return;
        if (message.empty()) throw std::bad_alloc();
        throw forms::Error(message);
    };
}

struct Case {
    const char* name;
    const char* clicked;
    AccessKind kind;
    const char* control;
    const char* property;
    int nth;
    const char* left_as;  // the grid after the failure, as drawn() draws it
    const char* label;    // the clock label after the failure
    const char* label_on; // the clock label after the next legal click
    bool out_of_memory = false; // the failure is no Error of ours but a std::bad_alloc
};

// Every case starts from the opening board, the label reading "Сек.: 5"; the
// failing click comes 50 s after the opening, the next one 57 s after it.
//
//  .  1  2  3
//  4  5  6  7
//  8  9 10 11
// 12 13 14 15
const Case cases[] = {
    // B12 slides the first column up in three passes; the third Top written
    // is B8's, so the first pass (B4 up, the empty cell down) stands.
    {"ThirdTopWriteOfAColumnSlide", "B12", AccessKind::Write, "", "Top", 3,
     " 4  1  2  3 \n"
     " .  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 50", "Сек.: 57"},
    // B8 is written into the empty cell's place before the empty cell moves
    // on: the two share a cell, and the cell B8 left is uncovered.
    {"EmptyCellsSecondTopWriteMidPass", "B12", AccessKind::Write, "B16", "Top", 2,
     " 4  1  2  3 \n"
     "8+. 5  6  7 \n"
     " -  9 10 11 \n"
     "12 13 14 15", "Сек.: 50", "Сек.: 57"},
    // B3 slides the first row left; the empty cell is looked up for the
    // request's test, then in each pass to read its place and again to write
    // it.
    {"EmptyCellLookupOnTheSecondPass", "B3", AccessKind::Lookup, "B16", "", 4,
     " 1  .  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 50", "Сек.: 57"},
    // The look-up to write the empty cell's new place: B1 already stands on
    // the empty cell's cell, and the cell it left is uncovered.
    {"EmptyCellLookupForItsWrite", "B3", AccessKind::Lookup, "B16", "", 3,
     "1+. -  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 50", "Сек.: 57"},
    // The clicked tile's Left: read for the request, again in the column
    // scan, then while the row slides, where the second pass reads it.
    {"ClickedTilesLeftInTheColumnScan", "B3", AccessKind::Read, "B3", "Left", 2,
     " .  1  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 5", "Сек.: 57"},
    {"ClickedTilesLeftOnTheSecondPass", "B3", AccessKind::Read, "B3", "Left", 3,
     " 1  .  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 50", "Сек.: 57"},
    {"ActiveControlRead", "B1", AccessKind::Read, "", "ActiveControl", 1,
     " .  1  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 5", "Сек.: 57"},
    // The label is written before any tile moves.
    {"ClockLabelCaption", "B1", AccessKind::Write, "TIM", "Caption", 1,
     " .  1  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 5", "Сек.: 57"},
    // The deal places B1, B3, B2, B5, B8, B9 on cells 9, 1, 5, 13, 3, 15 (the
    // script's first six draws; B8 lands on its own cell) and fails on B11's
    // Left, before the label's restarted clock is used.
    {"ShuffleAfterSixPlacements", "shuf", AccessKind::Write, "", "Left", 7,
     "3+. 2  1  5 \n"
     " 4  -  6  7 \n"
     " 8  - 10 9+11 \n"
     "12 13 14 15", "", "Сек.: 7"},
    // Out of memory, the one failure beyond the game's own that a click can
    // meet, is told by the line for any other failure.
    {"OutOfMemoryOnTheClockLabel", "B1", AccessKind::Write, "TIM", "Caption", 1,
     " .  1  2  3 \n"
     " 4  5  6  7 \n"
     " 8  9 10 11 \n"
     "12 13 14 15", "Сек.: 5", "Сек.: 57", true},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class InjectedFailure : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        board.TIM.set_caption("Сек.: 5");
    }

    template <class W = QWidget> W* widget(const std::string& name) const
    {
        auto* w = window.findChild<W*>(QString::fromStdString(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static QMessageBox* open_box()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) return b;
        return nullptr;
    }

    void expect_widgets_where_their_controls_are() const
    {
        const qreal dpi = window.screen()->logicalDotsPerInchX();
        for (const forms::Control& c : board.controls())
            EXPECT_EQ(widget(c.current_name())->geometry(), expected_pixels(c, dpi)) << c.current_name();
    }

    testing_support::ManualClock clock{opened_at};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    forms::qt::FormWindow window{board};
};

TEST_P(InjectedFailure, IsReportedLeavesTheBoardAsItFellAndPlayGoesOn)
{
    const Case& c = GetParam();
    const std::string message = c.out_of_memory ? "" : std::string("Сбой для проверки: ") + c.name + ".";
    board.set_access_hook(fail_nth(c.kind, c.control, c.property, c.nth, message));
    clock.set(opened_at + 50);
    QTest::mouseClick(widget<QPushButton>(c.clicked), Qt::LeftButton);
    board.set_access_hook(nullptr);

    QMessageBox* box = open_box();
    ASSERT_NE(box, nullptr) << "no message box";
    const std::string why =
        c.out_of_memory ? std::string("Непредвиденная ошибка. Подробности: ") + std::bad_alloc().what() : message;
    EXPECT_EQ(box->text(), QStringLiteral("Действие не выполнено.\n") + QString::fromStdString(why));

    bool ticked = false;
    QTimer::singleShot(0, &window, [&] { ticked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticked; })) << "the event loop stopped";
    EXPECT_TRUE(window.isVisible());

    EXPECT_EQ(drawn(board), testing_support::grid(c.left_as)) << drawn(board);
    expect_widgets_where_their_controls_are();
    EXPECT_EQ(widget<QLabel>("TIM")->text().toStdString(), c.label);

    QPointer<QMessageBox> closing(box);
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    // The offscreen platform has no window manager to hand the activation
    // back from the closed box.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const forms::Control* next = testing_support::next_to_empty_cell(board);
    ASSERT_NE(next, nullptr) << drawn(board);
    const QRect empty_cell = widget(board.B16.current_name())->geometry();
    clock.set(opened_at + 57);
    QTest::mouseClick(widget<QPushButton>(next->current_name()), Qt::LeftButton);
    EXPECT_EQ(open_box(), nullptr) << open_box()->text().toStdString();
    EXPECT_EQ(widget(next->current_name())->geometry(), empty_cell) << next->current_name() << " did not move";
    EXPECT_EQ(widget<QLabel>("TIM")->text().toStdString(), c.label_on);
    expect_widgets_where_their_controls_are();
}

INSTANTIATE_TEST_SUITE_P(Accesses, InjectedFailure, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
