// The board window as assistive technologies find it through QAccessible:
// the window a frame named by its title, every grid control named by what it
// shows and its place, the empty cell named, and an announcement, a
// notification appearing, after each move and new game.
#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "every_cell_once.h"
#include "game/brikato.h"
#include "game/speech.h"
#include "qt/announcer.h"
#include "qt/form_window.h"
#include "game/names.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

using forms::qt::FormWindow;

// Every announcement the window makes, as a screen reader would hear it:
// where Qt has its announcement event, each one Qt hands to the platform's
// assistive technology bridge (the offscreen platform has none; this stands
// in for it); before that, each time the announcer comes into view, the name
// it is presented by as a notification (Qt tells that in the same step that
// it sends the widget its show event).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
class Announcements {
public:
    explicit Announcements(QWidget&) : previous_(QAccessible::installUpdateHandler(&Announcements::heard))
    {
        current_ = this;
    }
    ~Announcements()
    {
        QAccessible::installUpdateHandler(previous_);
        current_ = nullptr;
    }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    std::vector<QString> texts;

private:
    static void heard(QAccessibleEvent* event)
    {
        if (event->type() == QAccessible::Announcement)
            current_->texts.push_back(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
    }

    static inline Announcements* current_ = nullptr;
    QAccessible::UpdateHandler previous_;
};
#else
class Announcements : public QObject {
public:
    explicit Announcements(QWidget& window)
    {
        if (auto* announcer = window.findChild<forms::qt::Announcer*>()) announcer->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(watched);
            if (a && a->role() == QAccessible::Notification) texts.push_back(a->text(QAccessible::Name));
        }
        return false;
    }

    std::vector<QString> texts;
};
#endif

class AccessibleBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QPushButton* button(const std::string& name) const
    {
        auto* b = window.findChild<QPushButton*>(QString::fromStdString(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }

    static QAccessibleInterface* accessible(QObject* object)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(object);
        EXPECT_NE(a, nullptr);
        return a;
    }

    void click(const std::string& name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Each grid control's name against the cell its widget covers on the
    // screen: what it shows, then "ряд r, столбец c", row and column counted
    // from 1; no description, which a screen reader may read stale.
    void expect_places_told() const
    {
        const qreal dpi = window.screen()->logicalDotsPerInchX();
        auto px = [dpi](double pt) { return static_cast<int>(std::lround(pt * dpi / 72)); };
        for (int n = 1; n <= 16; ++n) {
            const std::string name = play::tile_name(n);
            const QRect at = button(name)->geometry();
            int row = 0, col = 0;
            for (int i = 0; i < 4; ++i) {
                if (at.left() == px(board::grid_left + board::cell * static_cast<float>(i))) col = i + 1;
                if (at.top() == px(board::grid_top + board::cell * static_cast<float>(i))) row = i + 1;
            }
            ASSERT_TRUE(row && col) << name << " stands on no cell";
            const std::string shown = name == "B16" ? "пустая клетка" : button(name)->text().toStdString();
            EXPECT_EQ(accessible(button(name))->text(QAccessible::Name).toStdString(),
                      shown + ", ряд " + std::to_string(row) + ", столбец " + std::to_string(col))
                << name;
            EXPECT_EQ(accessible(button(name))->text(QAccessible::Description), QString()) << name;
        }
    }

    QString label_text() const { return window.findChild<QLabel*>("TIM")->text(); }

    testing_support::ManualClock clock{36000};
    testing_support::ScriptedRandom random{every_cell_once()};
    Brikato board{clock, random};
    FormWindow window{board};
    Announcements announcements{window};
    std::vector<QString>& notifications = announcements.texts;
};

TEST_F(AccessibleBoard, TheWindowIsAFrameNamedByItsTitle)
{
    QAccessibleInterface* a = accessible(&window);
    EXPECT_EQ(a->role(), QAccessible::Window);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Пятнашки"));
}

TEST_F(AccessibleBoard, TheEmptyCellIsNamedTheBackdropCannotBePressedAndTheLabelStaysALabel)
{
    QAccessibleInterface* empty = accessible(button("B16"));
    EXPECT_TRUE(empty->text(QAccessible::Name).startsWith(QStringLiteral("пустая клетка, ряд ")));
    EXPECT_EQ(button("B16")->text(), QString()) << "the name is not drawn";
    EXPECT_TRUE(empty->state().disabled);
    EXPECT_FALSE(empty->state().focusable);

    QAccessibleInterface* backdrop = accessible(button("B0"));
    EXPECT_EQ(backdrop->text(QAccessible::Name), QString());
    ASSERT_NE(backdrop->actionInterface(), nullptr);
    EXPECT_EQ(backdrop->actionInterface()->actionNames(), QStringList());

    QAccessibleInterface* label = accessible(window.findChild<QLabel*>("TIM"));
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), QString());
}

TEST_F(AccessibleBoard, PlacesFollowMovesAndShufflesAndEachIsAnnounced)
{
    expect_places_told();

    clock.set(36000 + 12);
    click("B3"); // the top row slides left
    expect_places_told();
    EXPECT_EQ(accessible(button("B3"))->text(QAccessible::Name), QStringLiteral("3, ряд 1, столбец 3"));
    EXPECT_EQ(button("B3")->text(), QStringLiteral("3")) << "the caption on the screen stays the number";
    // The pressed tile has the focus: where a screen reader hears its new
    // name, that tells the place, and the words leave it out.
    EXPECT_EQ(notifications, std::vector<QString>{forms::qt::name_changes_told()
                                                      ? QStringLiteral("Сек.: 12.")
                                                      : QStringLiteral("Сек.: 12. 3: ряд 1, столбец 3.")});
    EXPECT_EQ(label_text(), QStringLiteral("Сек.: 12"));

    click("B9"); // off the empty cell's row and column: nothing moves, and that is said
    click("B9"); // the same text again is announced again
    EXPECT_EQ(notifications.size(), 3u);
    EXPECT_EQ(notifications.back(), QStringLiteral("Не двигается"));
    EXPECT_EQ(notifications[1], notifications[2]);

    click("shuf");
    expect_places_told();
    EXPECT_TRUE(notifications.back().startsWith(QStringLiteral("Новая игра. ряд 1: "))) << notifications.back().toStdString();
    EXPECT_EQ(label_text(), QString()) << "a new game is announced, not written";
}

TEST_F(AccessibleBoard, AnAnnouncementTakesNoFocusAndLeavesThePictureAsItWas)
{
    const QImage before = window.grab().toImage();
    board.announce("Новая игра");
    ASSERT_EQ(notifications, std::vector<QString>{QStringLiteral("Новая игра")});
    EXPECT_EQ(window.grab().toImage(), before);
    EXPECT_EQ(QApplication::focusWidget(), button("B1"));

    auto* announcer = window.findChild<forms::qt::Announcer*>();
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* a = accessible(announcer);
    EXPECT_EQ(a->role(), QAccessible::Notification);
    EXPECT_FALSE(a->state().focusable);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    EXPECT_TRUE(a->state().invisible) << "Qt's announcement event tells it: nothing is shown";
#else
    EXPECT_FALSE(a->state().invisible) << "the notification that stands in for the event is shown";
#endif
}


// The form's buttons and label have accessible objects of their own, for
// their places (qt/accessible_controls.h); in all else they are to be
// what Qt makes of a plain QPushButton or QLabel in the same state (but for
// the image interface that Qt gives a label for a picture: the form's labels
// show text alone; which one holds the focus is left out too). A Qt that
// changes what its own tell shows here.
std::vector<std::string> told(QAccessibleInterface* a)
{
    const QAccessible::State s = a->state();
    std::vector<std::string> facts{
        "role " + std::to_string(a->role()), "name " + a->text(QAccessible::Name).toStdString(),
        "description " + a->text(QAccessible::Description).toStdString()};
    const std::pair<const char*, bool> flags[] = {
        {"disabled", s.disabled},   {"focusable", s.focusable},
        {"pressed", s.pressed},     {"checkable", s.checkable}, {"checked", s.checked},
        {"default", s.defaultButton}, {"invisible", s.invisible}, {"offscreen", s.offscreen},
        {"popup", s.hasPopup},      {"selectable", s.selectable}, {"active", s.active}};
    for (const auto& [name, on] : flags)
        if (on) facts.push_back(name);
    if (QAccessibleActionInterface* actions = a->actionInterface())
        for (const QString& action : actions->actionNames()) facts.push_back("action " + action.toStdString());
    for (QAccessible::InterfaceType type :
         {QAccessible::TextInterface, QAccessible::EditableTextInterface, QAccessible::ValueInterface,
          QAccessible::ActionInterface, QAccessible::TableInterface, QAccessible::TableCellInterface})
        if (a->interface_cast(type)) facts.push_back("interface " + std::to_string(type));
    return facts;
}

TEST_F(AccessibleBoard, ButtonsAndTheLabelTellWhatQtsOwnWouldButTheirPlaces)
{
    QWidget plain;
    plain.show();
    for (const char* name : {"B1", "B16", "B0", "shuf"}) {
        SCOPED_TRACE(name);
        QPushButton* ours = button(name);
        auto* twin = new QPushButton(ours->text(), &plain);
        twin->setEnabled(ours->isEnabled());
        twin->setFocusPolicy(ours->focusPolicy());
        twin->setAutoDefault(ours->autoDefault());
        twin->setAccessibleName(ours->accessibleName());
        twin->setAccessibleDescription(ours->accessibleDescription());
        twin->show();
        EXPECT_EQ(told(accessible(ours)), told(accessible(twin)));
        ours->setDown(true);
        twin->setDown(true);
        EXPECT_EQ(told(accessible(ours)), told(accessible(twin))) << "held down";
        ours->setDown(false);
    }
    // A caption with an '&' (ButtonWidget doubles it for Qt), as Qt tells one.
    auto* amp = new QPushButton(QStringLiteral("A && B"), &plain);
    button("shuf")->setText(amp->text());
    EXPECT_EQ(accessible(button("shuf"))->text(QAccessible::Name), accessible(amp)->text(QAccessible::Name));

    auto* label = window.findChild<QLabel*>("TIM");
    click("B1");
    auto* twin = new QLabel(label->text(), &plain);
    twin->setTextFormat(label->textFormat());
    twin->show();
    EXPECT_EQ(told(accessible(label)), told(accessible(twin)));
}

TEST_F(AccessibleBoard, EachControlIsPlacedWhereItIsOnTheScreen)
{
    // At this platform's scale of 1, where Qt's pixels are the screen's.
    for (const char* name : {"B1", "B0", "shuf"})
        EXPECT_EQ(accessible(button(name))->rect(),
                  QRect(button(name)->mapToGlobal(QPoint(0, 0)), button(name)->size()))
            << name;
    EXPECT_EQ(accessible(&window)->rect(), QRect(window.mapToGlobal(QPoint(0, 0)), window.size()));
}

} // namespace
