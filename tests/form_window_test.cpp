// The board window on screen: a Brikato shown in a FormWindow and driven the
// way a user drives it, with the mouse and the keyboard.
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board_text.h"
#include "every_cell_once.h"
#include "expected_pixels.h"
#include "game/brikato.h"
#include "forms/errors.h"
#include "qt/announcer.h"
#include "qt/form_window.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

using forms::qt::FormWindow;
using testing_support::expected_pixels;

constexpr float start_time = 36000; // 10:00

class BoardWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPushButton* button(const char* name) const
    {
        auto* b = window.findChild<QPushButton*>(name);
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    void click(const char* name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    QRect cell(float left, float top) const
    {
        return expected_pixels(left, top, board::cell, board::cell, window.screen()->logicalDotsPerInchX());
    }

    static QString focused()
    {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // The captions along the grid's top row, left to right; "" is the empty cell.
    QStringList top_row() const
    {
        std::map<int, QString> by_left;
        for (const QPushButton* b : window.findChildren<QPushButton*>())
            if (b->geometry().top() == cell(0, board::grid_top).top() && b->height() == cell(0, 0).height())
                by_left[b->x()] = b->text();
        QStringList row;
        for (const auto& [left, text] : by_left) row << text;
        return row;
    }

    testing_support::ManualClock clock{start_time};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    FormWindow window{board};
};

TEST_F(BoardWindow, OpensWithEveryControlInPlaceAndTheFocusOnTheFirstTile)
{
    const qreal dpi = window.screen()->logicalDotsPerInchX();
    const QObjectList children = window.children();
    std::vector<QWidget*> widgets;
    for (QObject* o : children)
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && !qobject_cast<forms::qt::Announcer*>(w))
            widgets.push_back(w);

    // One widget per control, in the form's order, so they stack as it does.
    ASSERT_EQ(widgets.size(), board.controls().count());
    auto widget = widgets.begin();
    for (const forms::Control& control : board.controls()) {
        QWidget* w = *widget++;
        SCOPED_TRACE(control.current_name());
        EXPECT_EQ(w->objectName().toStdString(), control.current_name());
        EXPECT_EQ(w->geometry(), expected_pixels(control, dpi));
        EXPECT_EQ(w->isEnabled(), control.enabled());
    }

    EXPECT_EQ(window.size(), expected_pixels(0, 0, 242.4, 180.6, dpi).size());
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Пятнашки"));
    const QPoint off_centre = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    EXPECT_LE(off_centre.manhattanLength(), 2) << off_centre.x() << "," << off_centre.y();

    EXPECT_EQ(focused(), "B1");
    EXPECT_EQ(board.active_control(), &board.B1);
    EXPECT_EQ(window.findChild<QLabel*>("TIM")->focusPolicy(), Qt::NoFocus);
}

// A control the form names (a tile, by its number and place) is read by that
// name; one it does not, by its caption.
TEST_F(BoardWindow, ScreenReadersReadTheFormsNamesOrTheCaptions)
{
    for (const char* name : {"B1", "B10", "shuf"}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button(name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        const forms::Control& c = board.controls().item(name);
        EXPECT_EQ(a->text(QAccessible::Name).toStdString(),
                  c.accessible_name().empty() ? c.current_caption() : c.accessible_name());
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(button("shuf"))->text(QAccessible::Name), QStringLiteral("Смешать"));
}

TEST_F(BoardWindow, ClickedTileTradesPlacesWithTheEmptyCellAndTakesTheFocus)
{
    click("B1");
    EXPECT_EQ(button("B1")->geometry(), cell(72, 42));
    EXPECT_EQ(button("B16")->geometry(), cell(96, 42));
    EXPECT_EQ(focused(), "B1");

    // B5 now stands right below the empty cell.
    click("B5");
    EXPECT_EQ(button("B5")->geometry(), cell(96, 42));
    EXPECT_EQ(button("B16")->geometry(), cell(96, 66));
    EXPECT_EQ(focused(), "B5");
    EXPECT_EQ(board.active_control(), &board.B5);
}

TEST_F(BoardWindow, PressOnATileFocusesItEvenWhenReleasedAway)
{
    QPushButton* b5 = button("B5");
    const QRect before = b5->geometry();
    QTest::mousePress(b5, Qt::LeftButton);
    QTest::mouseRelease(b5, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(b5->geometry(), before) << "released away from it, the tile is not clicked";
    EXPECT_EQ(focused(), "B5");
    EXPECT_EQ(board.active_control(), &board.B5);
}

TEST_F(BoardWindow, ClickAtTheRowsFarEndSlidesTheWholeRow)
{
    ASSERT_EQ(top_row(), QStringList({"", "1", "2", "3"}));
    click("B3");
    EXPECT_EQ(top_row(), QStringList({"1", "2", "3", ""}));
    EXPECT_EQ(focused(), "B3");
}

TEST_F(BoardWindow, ClickOnTheEmptyCellChangesNothing)
{
    std::map<QString, QRect> before;
    for (const QPushButton* b : window.findChildren<QPushButton*>()) before[b->objectName()] = b->geometry();

    click("B16");

    for (const QPushButton* b : window.findChildren<QPushButton*>())
        EXPECT_EQ(b->geometry(), before[b->objectName()]) << b->objectName().toStdString();
    EXPECT_EQ(focused(), "B1");
    EXPECT_EQ(board.active_control(), &board.B1);
    EXPECT_EQ(window.findChild<QLabel*>("TIM")->text(), "");
}

TEST_F(BoardWindow, TabFollowsTheFormsTabOrderBothWaysAndWraps)
{
    const QStringList forward = {"B3", "B2", "B5", "B8", "B9", "B11", "B10", "B4",
                                 "B7", "B6", "B12", "B13", "B15", "B14", "shuf", "B1"};
    QStringList visited;
    for (int i = 0; i < forward.size(); ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        visited << focused();
        EXPECT_EQ(board.active_control()->current_name(), focused().toStdString());
    }
    EXPECT_EQ(visited, forward);

    visited.clear();
    for (int i = 0; i < forward.size(); ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
        visited << focused();
    }
    QStringList backward(forward.rbegin() + 1, forward.rend());
    backward << "B1";
    EXPECT_EQ(visited, backward);
}

class KeyOnFocusedTile : public BoardWindow, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(KeyOnFocusedTile, MovesIt)
{
    ASSERT_EQ(focused(), "B1");
    QTest::keyClick(static_cast<QWidget*>(nullptr), GetParam());
    EXPECT_EQ(button("B1")->geometry(), cell(72, 42));
    EXPECT_EQ(button("B16")->geometry(), cell(96, 42));
}

INSTANTIATE_TEST_SUITE_P(ClickKeys, KeyOnFocusedTile, ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter),
                         [](const ::testing::TestParamInfo<Qt::Key>& key) {
                             return QKeySequence(key.param).toString().toStdString();
                         });

TEST_F(BoardWindow, LabelShowsTheClock)
{
    clock.set(start_time + 7);
    click("B1");
    EXPECT_EQ(window.findChild<QLabel*>("TIM")->text(), QStringLiteral("Сек.: 7"));
}

// A grab of a widget, read in the widget's own (device-independent) pixels
// whatever the device pixel ratio.
class Picture {
public:
    explicit Picture(QWidget& widget) : image_(widget.grab().toImage()), ratio_(image_.devicePixelRatio()) {}

    QColor at(QPoint p) const { return image_.pixelColor((QPointF(p) * ratio_).toPoint()); }

    // The colour covering most of `area`: a cell's fill, whatever its bevel
    // and caption.
    QColor dominant(const QRect& area) const
    {
        std::map<QRgb, int> counts;
        for_each_pixel(area, [&](QRgb c) { ++counts[c]; });
        auto best = counts.begin();
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > best->second) best = it;
        return QColor(best->first);
    }

    int count_other_than(const QRect& area, QColor colour) const
    {
        int n = 0;
        for_each_pixel(area, [&](QRgb c) { n += c != colour.rgb(); });
        return n;
    }

private:
    template <class F> void for_each_pixel(const QRect& area, F f) const
    {
        const QRect device = QRectF(QPointF(area.topLeft()) * ratio_, QSizeF(area.size()) * ratio_).toAlignedRect();
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x) f(image_.pixel(x, y) | ~RGB_MASK);
    }

    QImage image_;
    qreal ratio_;
};

TEST_F(BoardWindow, PictureShowsTheDesignsColours)
{
    const qreal dpi = window.screen()->logicalDotsPerInchX();
    const Picture picture(window);
    const QColor pink(0xFF, 0xC0, 0xC0), grey(0x80, 0x80, 0x80), blue(0x92, 0xA9, 0xC5), orange(0xFF, 0xC0, 0x80);

    for (const forms::Control& c : board.controls()) {
        if (c.current_name() == "B0" || c.kind() != forms::ControlKind::CommandButton) continue;
        SCOPED_TRACE(c.current_name());
        const QColor fill = c.current_name() == "B16" ? grey : c.current_name() == "shuf" ? orange : pink;
        EXPECT_EQ(picture.dominant(expected_pixels(c, dpi)), fill);
    }
    // The empty cell is flat grey at its centre, not a dimmed shade of it.
    EXPECT_EQ(picture.at(expected_pixels(board.B16, dpi).center()), grey);
    // Backdrop all round the grid, and behind the clock.
    for (const QPoint at : {QPoint(4, 4), expected_pixels(20, 60, 1, 1, dpi).topLeft(),
                            expected_pixels(200, 90, 1, 1, dpi).topLeft(), QPoint(window.width() - 3, window.height() - 3)})
        EXPECT_EQ(picture.at(at), blue) << at.x() << "," << at.y();
    EXPECT_EQ(picture.dominant(expected_pixels(board.TIM, dpi)), blue);

    // The focused tile carries a mark just inside its edge, above the caption
    // and inside the bevel; the others do not.
    auto mark_band = [&](const forms::Control& tile) {
        const QRect r = expected_pixels(tile, dpi);
        return QRect(r.left() + 4, r.top() + 2, r.width() - 8, 3);
    };
    ASSERT_EQ(focused(), "B1");
    EXPECT_GT(picture.count_other_than(mark_band(board.B1), pink), 0);
    EXPECT_EQ(picture.count_other_than(mark_band(board.B2), pink), 0);
}

TEST_F(BoardWindow, ShuffleRearrangesTheWidgetsAndPlayGoesOn)
{
    const qreal dpi = window.screen()->logicalDotsPerInchX();
    click("B1");
    ASSERT_FALSE(window.findChild<QLabel*>("TIM")->text().isEmpty());
    const QRect b1_before = button("B1")->geometry();

    click("shuf");
    EXPECT_TRUE(window.findChild<QLabel*>("TIM")->text().isEmpty());
    EXPECT_NE(button("B1")->geometry(), b1_before);
    // Every widget stands where its control now stands, and the 16 grid
    // widgets cover the 16 cells.
    QSet<QPair<int, int>> covered;
    for (const forms::Control& c : board.controls()) {
        const auto* w = window.findChild<QWidget*>(QString::fromStdString(c.current_name()));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), expected_pixels(c, dpi)) << c.current_name();
        if (c.current_name() != "B0" && c.current_width() == board::cell) covered.insert({w->x(), w->y()});
    }
    EXPECT_EQ(covered.size(), 16);
    EXPECT_EQ(button("shuf")->geometry(), expected_pixels(board.shuf, dpi));

    // The focus stays on the button, and Tab still starts the chain again.
    EXPECT_EQ(focused(), "shuf");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "B1");

    // A tile next to the empty cell slides into it.
    const float left = board.B16.current_left(), top = board.B16.current_top();
    const forms::Control* next = testing_support::next_to_empty_cell(board);
    ASSERT_NE(next, nullptr) << testing_support::drawn(board);
    const std::string name = next->current_name();
    click(name.c_str());
    EXPECT_EQ(button(name.c_str())->geometry(), cell(left, top));
    EXPECT_EQ(window.findChild<QLabel*>("TIM")->text(), QStringLiteral("Сек.: 0"));
}

TEST_F(BoardWindow, FailureIsReportedAndTheNextClickWorks)
{
    board.set_access_hook([](const forms::Access& a) {
        if (a.kind == forms::AccessKind::Lookup && a.control == "B16") throw forms::Error("Нет доступа к B16.");
    });
    click("B1");
    board.set_access_hook(nullptr);

    QMessageBox* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Действие не выполнено."))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QStringLiteral("Нет доступа к B16."))) << box->text().toStdString();
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_EQ(button("B1")->geometry(), cell(96, 42)) << "a failed move leaves the tile where it was";

    QPointer<QMessageBox> closing(box);
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull()) << "the box deletes itself once closed";

    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    click("B1");
    EXPECT_EQ(button("B1")->geometry(), cell(72, 42));
}

TEST_F(BoardWindow, MovedToAScreenOfAnotherDpiItLaysOutAgainWithoutGaps)
{
    QScreen* other = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->logicalDotsPerInchX() != window.screen()->logicalDotsPerInchX()) other = s;
    if (other == nullptr) FAIL() << "needs a second screen of another DPI (see offscreen_screens.json)";

    window.windowHandle()->setScreen(other);
    ASSERT_EQ(window.screen(), other);
    const qreal dpi = other->logicalDotsPerInchX();

    for (const forms::Control& c : board.controls())
        EXPECT_EQ(window.findChild<QWidget*>(QString::fromStdString(c.current_name()))->geometry(),
                  expected_pixels(c, dpi))
            << c.current_name();
    EXPECT_EQ(window.size(), expected_pixels(0, 0, 242.4, 180.6, dpi).size());

    // At this DPI a cell is a fractional number of pixels, yet the sixteen
    // cells still tile the backdrop edge to edge.
    std::map<int, std::map<int, QRect>> rows; // top -> left -> cell
    for (const QPushButton* b : window.findChildren<QPushButton*>())
        if (b->objectName() != "B0" && b->objectName() != "shuf") rows[b->y()][b->x()] = b->geometry();
    const QRect backdrop = window.findChild<QWidget*>("B0")->geometry();
    ASSERT_EQ(rows.size(), 4u);
    int next_top = backdrop.top();
    for (const auto& [top, row] : rows) {
        EXPECT_EQ(top, next_top);
        ASSERT_EQ(row.size(), 4u);
        int next_left = backdrop.left();
        for (const auto& [left, r] : row) {
            EXPECT_EQ(left, next_left);
            next_left = r.right() + 1;
        }
        EXPECT_EQ(next_left, backdrop.right() + 1);
        next_top = row.begin()->second.bottom() + 1;
    }
    EXPECT_EQ(next_top, backdrop.bottom() + 1);
}

// A small form whose tab order is not its creation order, with a disabled
// button and a focusable one that is no tab stop.
// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST_F(BoardWindow, TheButtonsDoNotLightUpUnderThePointer)
{
    QTest::mouseMove(&window, QPoint(1, 1));
    QApplication::processEvents();
    std::vector<std::unique_ptr<PaintCounter>> counters;
    const std::vector<const char*> passed = {"B1", "B2", "shuf"};
    for (const char* name : passed) counters.push_back(std::make_unique<PaintCounter>(button(name)));
    for (const char* name : passed) {
        QTest::mouseMove(button(name));
        QApplication::processEvents();
    }
    QTest::mouseMove(&window, QPoint(1, 1));
    QApplication::processEvents();
    for (std::size_t i = 0; i < passed.size(); ++i)
        EXPECT_EQ(counters[i]->paints, 0) << passed[i] << " repainted as the pointer went over it";
}

class SmallForm : public forms::Form {
public:
    SmallForm(forms::Clock& clock, forms::Random& random) : Form(clock, random)
    {
        set_client_size(200, 50);
        button("a", 2);
        button("b", 0);
        button("off", 1).set_enabled(false);
        button("skipped", 3).set_tab_stop(false);
        button("c", 4);
    }
    int deactivations = 0;

protected:
    void on_deactivate() override { ++deactivations; }

private:
    forms::CommandButton& button(const char* name, int tab_index)
    {
        forms::CommandButton& b = add_button(name);
        const float left = 10 + 30 * static_cast<float>(controls().count() - 1);
        b.set_geometry(left, 10, 24, 24);
        b.set_caption(name);
        b.set_tab_index(tab_index);
        return b;
    }
};

class SmallWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Not the first in creation order, which Qt would pick by itself.
        form.set_focus(form.controls().item("c"));
        window.emplace(form);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*window));
    }

    testing_support::ManualClock clock;
    testing_support::ScriptedRandom random{{0.5f}};
    SmallForm form{clock, random};
    std::optional<FormWindow> window;
};

TEST_F(SmallWindow, TabGoesByTabIndexNotByCreation)
{
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "c");
    QStringList visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, QStringList({"b", "a", "c"}));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "a");
    EXPECT_EQ(form.active_control()->current_name(), "a");
}

// What the window reads of the form to show it and to follow the user's focus
// and clicks never passes the form's access hook: it is no access of a game's.
TEST(FormWindowReads, NothingThroughTheAccessHook)
{
    testing_support::ManualClock clock;
    testing_support::ScriptedRandom random{{0.5f}};
    SmallForm form{clock, random};
    form.set_focus(form.controls().item("c"));
    std::vector<std::string> seen;
    form.set_access_hook([&](const forms::Access& a) { seen.push_back(std::string(a.control) + ":" + std::string(a.property)); });
    FormWindow window(form);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
    QTest::mouseClick(window.findChild<QPushButton*>("a"), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "a");
    EXPECT_EQ(seen, std::vector<std::string>{});
}

TEST_F(SmallWindow, LosingTheActivationRaisesDeactivate)
{
    ASSERT_EQ(form.deactivations, 0);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(form.deactivations, 1);
}

} // namespace
