// A long run on the real window: a million clicks on controls picked at random
// (the backdrop, the empty cell and the label included) and a thousand
// shuffles, with the clock jumping about, must keep the board whole, the
// window in step with it, and the memory flat.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "board_text.h"
#include "expected_pixels.h"
#include "game/brikato.h"
#include "qt/form_window.h"
#include "manual_clock.h"

namespace {

constexpr long events = 1'000'000;
constexpr long shuffle_every = 1000;   // every thousandth event clicks "Смешать"
// One event in this many is a real mouse press and release; the others emit
// the button's clicked() directly (the label, having none, always gets the
// mouse). Pressing a button repaints it at once, which
// makes the mouse path several times slower than the rest of a click.
constexpr long mouse_every = 20;
constexpr long check_every = 1000;     // the board is checked, and the window repaints
constexpr long baseline_after = 1000;  // resident memory is compared with this point on
constexpr long rss_slack_kib = 1024;

long resident_kib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    ADD_FAILURE() << "no VmRSS in /proc/self/status";
    return 0;
}

struct Target {
    const forms::Control* control;
    QWidget* widget;
};

// Each of the 16 cells holds exactly one of B1..B16, every widget stands
// where its control stands, the label shows its caption, and no failure has
// been reported.
void expect_board_whole(const Brikato& board, const std::vector<Target>& all, const QLabel& label, long event)
{
    const qreal dpi = all.front().widget->screen()->logicalDotsPerInchX();
    for (const Target& t : all)
        ASSERT_EQ(t.widget->geometry(), testing_support::expected_pixels(*t.control, dpi))
            << t.control->current_name() << " after event " << event;
    ASSERT_TRUE(testing_support::complete(board)) << "after event " << event << ":\n" << testing_support::drawn(board);
    ASSERT_EQ(label.text().toStdString(), board.TIM.current_caption()) << "after event " << event;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            FAIL() << "a failure was reported by event " << event << ": " << box->text().toStdString();
}

TEST(Soak, AMillionClicksAndAThousandShufflesKeepTheBoardWholeAndTheMemoryFlat)
{
    std::mt19937_64 pick(0x5eed);
    std::uniform_real_distribution<float> time_of_day(0, 86400);
    testing_support::ManualClock clock(time_of_day(pick));
    forms::SystemRandom random;
    Brikato board(clock, random);
    forms::qt::FormWindow window(board);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    std::vector<Target> all, others;
    QWidget* shuffle_button = nullptr;
    for (const forms::Control& c : board.controls()) {
        auto* w = window.findChild<QWidget*>(QString::fromStdString(c.current_name()));
        ASSERT_NE(w, nullptr) << c.current_name();
        all.push_back({&c, w});
        if (&c == &board.shuf)
            shuffle_button = w;
        else
            others.push_back({&c, w});
    }
    ASSERT_EQ(all.size(), 19u);
    const auto* label = window.findChild<QLabel*>("TIM");
    ASSERT_NE(label, nullptr);
    std::uniform_int_distribution<std::size_t> which(0, others.size() - 1);

    long baseline = 0, shuffles = 0, moves = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long event = 1; event <= events; ++event) {
        clock.set(time_of_day(pick));
        QWidget* target = shuffle_button;
        if (event % shuffle_every == 0)
            ++shuffles;
        else
            target = others[which(pick)].widget;

        const QRect before = target->geometry();
        auto* button = qobject_cast<QAbstractButton*>(target);
        // clicked() from the button itself, which is what a release over it
        // emits; now and then the whole mouse path instead.
        if (button != nullptr && event % mouse_every != 0)
            button->click();
        else
            QTest::mouseClick(target, Qt::LeftButton);
        moves += target->geometry() != before;

        if (event % check_every == 0) {
            QCoreApplication::processEvents();
            expect_board_whole(board, all, *label, event);
            if (HasFatalFailure()) return;
        }
        if (event == baseline_after) baseline = resident_kib();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const long end = resident_kib();

    std::printf("%ld events (%ld shuffles, %ld clicks that moved their control) in %.1f s; "
                "VmRSS %ld KiB after %ld events, %ld KiB at the end (%+ld KiB)\n",
                events, shuffles, moves, seconds, baseline, baseline_after, end, end - baseline);
    EXPECT_EQ(shuffles, events / shuffle_every);
    EXPECT_GT(moves, events / 10) << "too few clicks moved a tile for the run to mean much";
    EXPECT_LE(end - baseline, rss_slack_kib) << "resident memory grew from " << baseline << " KiB to " << end << " KiB";
}

} // namespace
