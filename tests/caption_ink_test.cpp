// Bold captions drawn bold: the ink a caption leaves on its button, in the
// bold face the form asks for, against the same caption in the regular face
// of the same family and size. QFontInfo cannot tell: it reports the weight
// asked for, not the one drawn.
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

#include "game/brikato.h"
#include "qt/fonts.h"
#include "qt/form_window.h"
#include "needs_tool.h"
#include "manual_clock.h"

namespace {

// Past the bevel (two pixels) and the focus mark (three pixels in).
constexpr int border = 4;

// The caption's ink on the button: each pixel's distance from the button's
// own colour, summed. Text is drawn in one colour over one colour, so this
// grows with the area the glyphs cover.
double ink(QPushButton* button)
{
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = image.rect().adjusted(border, border, -border, -border);
    const QColor back = image.pixelColor(inside.topLeft());
    double sum = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += std::abs(c.red() - back.red()) + std::abs(c.green() - back.green()) +
                   std::abs(c.blue() - back.blue());
        }
    return sum / 255;
}

// The system's own sans serif family, by the name fontconfig gives it: one
// the system has, with a bold face of its own (not to be emboldened again).
QString system_family() { return QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family(); }

// The game's own (Tahoma, from fonts-wine), one the system has, and one no
// one has.
enum class Source { FormsFamily, SystemFamily, NoSuchFamily };

struct FontCase {
    const char* name;
    Source source;
};

class CaptionInk : public ::testing::TestWithParam<FontCase> {};

TEST_P(CaptionInk, BoldCaptionsLeaveAQuarterMoreInkThanRegularOnes)
{
    const Source source = GetParam().source;
    testing_support::ManualClock clock(0);
    forms::SystemRandom random;
    Brikato board(clock, random);
    const QString family = source == Source::FormsFamily    ? QString::fromStdString(board.shuf.font().family)
                           : source == Source::SystemFamily ? system_family()
                                                            : QStringLiteral("Brikato Nowhere Sans");
    const QStringList files = forms::qt::wine_face_files(family);
    if (source == Source::FormsFamily && files.isEmpty() && !forms::qt::fontconfig_has_family(family))
        BRIKATO_NEEDS_PACKAGE("fonts-wine");
    ASSERT_EQ(forms::qt::ensure_font_family(family, files), source != Source::NoSuchFamily);

    for (forms::Control& control : board.controls()) {
        forms::Font font = control.font();
        font.family = family.toStdString();
        control.set_font(font);
    }
    forms::qt::FormWindow window(board);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QStringList captions;
    for (int i = 1; i <= 15; ++i) captions << QString::number(i);
    captions << QStringLiteral("Смешать");
    for (const QString& caption : captions) {
        QPushButton* button = nullptr;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == caption) button = b;
        ASSERT_NE(button, nullptr) << qPrintable(caption);
        ASSERT_TRUE(button->font().bold()) << qPrintable(caption);
        const double bold = ink(button);
        QFont regular = button->font();
        regular.setBold(false);
        button->setFont(regular);
        const double normal = ink(button);
        EXPECT_GE(bold, 1.25 * normal) << qPrintable(family) << ": \"" << caption.toStdString() << "\" bold " << bold
                                       << ", regular " << normal;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, CaptionInk,
    ::testing::Values(FontCase{"TheFormsFamily", Source::FormsFamily},
                      FontCase{"AFamilyTheSystemHas", Source::SystemFamily},
                      FontCase{"NoSuchFamilySoTheSystemsSans", Source::NoSuchFamily}),
    [](const ::testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

} // namespace
