// Text that reads on the controls' own colours in any desktop theme: the
// system's button-text colour where it reads, black or white where it does
// not, followed when the theme changes while the window is open.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "game/brikato.h"
#include "qt/form_window.h"
#include "qt/legible_text.h"
#include "manual_clock.h"

namespace {

using forms::qt::contrast_ratio;
using forms::qt::legible_on;

TEST(ContrastRatio, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite)
{
    EXPECT_NEAR(contrast_ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(QColor(0xFF, 0xC0, 0xC0), QColor(0xFF, 0xC0, 0xC0)), 1.0, 1e-9);
    // The greys on white either side of 4.5 : 1, as WCAG's tools give them.
    EXPECT_NEAR(contrast_ratio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.005);
    EXPECT_NEAR(contrast_ratio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.005);
}

TEST(LegibleOn, KeepsTheTextColourWhereItReadsElseTakesBlackOrWhite)
{
    struct Case {
        QColor text, back, expected;
    };
    const QColor pink(0xFF, 0xC0, 0xC0), navy(0x00, 0x00, 0x80);
    const std::vector<Case> cases = {
        {QColor(0xEE, 0xEE, 0xEE), pink, Qt::black},                // a dark theme's text on a tile
        {QColor(0x40, 0x20, 0x00), pink, QColor(0x40, 0x20, 0x00)}, // dark brown reads: kept
        {Qt::black, navy, Qt::white},                               // white reads better there
        {QColor(0xDD, 0xDD, 0xFF), navy, QColor(0xDD, 0xDD, 0xFF)}, // light on dark: kept
        {QColor(0x76, 0x76, 0x76), Qt::white, QColor(0x76, 0x76, 0x76)}, // 4.54 : 1, just enough
        {QColor(0x77, 0x77, 0x77), Qt::white, Qt::black},                // 4.48 : 1, too little
    };
    for (const Case& c : cases)
        EXPECT_EQ(legible_on(c.text, c.back), c.expected)
            << qPrintable(c.text.name()) << " on " << qPrintable(c.back.name());
}

QPalette palette_with_button_text(const QColor& window, const QColor& button, const QColor& text)
{
    QPalette palette(button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// A dark desktop theme: light text on dark controls.
QPalette dark()
{
    return palette_with_button_text(QColor(0x24, 0x24, 0x24), QColor(0x30, 0x30, 0x30), QColor(0xEE, 0xEE, 0xEE));
}

// A light one whose button text is not black, to see that it is kept.
const QColor light_text(0x40, 0x20, 0x00);
QPalette light() { return palette_with_button_text(QColor(0xF0, 0xF0, 0xF0), QColor(0xE0, 0xE0, 0xE0), light_text); }

struct Drawn {
    QColor back, text;
};

// The colours a control is drawn in, from its pixels inside the bevel and the
// focus mark: its own colour (the one most of them have, whatever the font's
// strokes cover) and its text's (the pixel that stands out most from it).
Drawn drawn(QWidget* widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(4, 4, -4, -4);
    std::map<QRgb, int> count;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) ++count[image.pixel(x, y)];
    const auto most = std::max_element(count.begin(), count.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    Drawn d{QColor::fromRgb(most->first), QColor::fromRgb(most->first)};
    for (const auto& [rgb, n] : count)
        if (contrast_ratio(QColor::fromRgb(rgb), d.back) > contrast_ratio(d.text, d.back)) d.text = QColor::fromRgb(rgb);
    return d;
}

class ThemedWindow : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(saved_); }

    // Opens the board; one tile click gives the clock label its text.
    void open()
    {
        window_.emplace(board_);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*window_));
        QTest::mouseClick(window_->findChild<QPushButton*>("B1"), Qt::LeftButton);
        ASSERT_FALSE(window_->findChild<QLabel*>("TIM")->text().isEmpty());
        // Drawn without antialiasing, every font leaves pixels of the text's
        // own colour: a thin face's strokes may otherwise have none.
        for (QWidget* w : texts()) {
            QFont font = w->font();
            font.setStyleStrategy(QFont::NoAntialias);
            w->setFont(font);
        }
    }

    // Qt hands a new application palette to the widgets through posted events.
    static void switch_theme(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        QCoreApplication::sendPostedEvents();
    }

    // The widgets that show text: every caption and the label.
    std::vector<QWidget*> texts() const
    {
        std::vector<QWidget*> all;
        for (QPushButton* b : window_->findChildren<QPushButton*>())
            if (!b->text().isEmpty()) all.push_back(b);
        all.push_back(window_->findChild<QLabel*>("TIM"));
        return all;
    }

    void expect_legible() const
    {
        for (QWidget* w : texts()) {
            const Drawn d = drawn(w);
            EXPECT_GE(contrast_ratio(d.text, d.back), 4.5) << qPrintable(w->objectName()) << ": "
                                                            << qPrintable(d.text.name()) << " on "
                                                            << qPrintable(d.back.name());
        }
    }

    // Within a few steps of `colour`, for edges smoothed all round; black, the
    // colour a replaced text would take, is 64 steps away.
    void expect_text_in(const QColor& colour) const
    {
        for (QWidget* w : texts()) {
            const QColor text = drawn(w).text;
            EXPECT_LE(std::max({std::abs(text.red() - colour.red()), std::abs(text.green() - colour.green()),
                                std::abs(text.blue() - colour.blue())}),
                      4)
                << qPrintable(w->objectName()) << ": " << qPrintable(text.name()) << " for "
                << qPrintable(colour.name());
        }
    }

    QPalette saved_ = QApplication::palette();
    testing_support::ManualClock clock_{0};
    forms::SystemRandom random_;
    Brikato board_{clock_, random_};
    std::optional<forms::qt::FormWindow> window_;
};

TEST_F(ThemedWindow, OpenedInADarkThemeItsTextReads)
{
    QApplication::setPalette(dark());
    open();
    expect_legible();
}

TEST_F(ThemedWindow, OpenedInALightThemeItsTextIsTheSystemsColour)
{
    QApplication::setPalette(light());
    open();
    expect_text_in(light_text);
}

TEST_F(ThemedWindow, FollowsTheThemeWhenItChangesWhileOpen)
{
    // From dark to light first: a text left in the dark theme's black would
    // still read in the light one, but it would not be the system's colour.
    QApplication::setPalette(dark());
    open();
    switch_theme(light());
    expect_text_in(light_text);
    switch_theme(dark());
    expect_legible();
}

} // namespace
