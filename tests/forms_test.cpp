// The forms layer on its own: look-up by name, the click path, rounding and
// the generator's range.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/random.h"
#include "forms/rounding.h"
#include "manual_clock.h"
#include "scripted_random.h"

namespace {

class TwoButtons : public forms::Form {
public:
    TwoButtons(forms::Clock& c, forms::Random& r) : Form(c, r), on(add_button("on")), off(add_button("off")), text(add_label("text"))
    {
        off.set_enabled(false);
        on.on_click = [this] { clicked_with_focus_on = active_control(); };
        off.on_click = [this] { off_clicked = true; };
    }
    forms::CommandButton& on;
    forms::CommandButton& off;
    forms::Label& text;
    forms::Control* clicked_with_focus_on = nullptr;
    bool off_clicked = false;
    // What each click came to, as on_click_handled heard it; and a failure
    // for it to throw, if not empty.
    std::vector<std::string>* log = nullptr;
    std::string handled_fails_with;

protected:
    void on_click_handled(const forms::CommandButton& clicked, forms::ClickOutcome outcome) override
    {
        if (log)
            log->push_back(clicked.current_name() + (outcome.finished ? " finished" : " failed") +
                           (outcome.moved ? ", moved" : ""));
        if (!handled_fails_with.empty()) throw forms::Error(handled_fails_with);
    }
};

struct FormTest : ::testing::Test {
    testing_support::ManualClock clock;
    testing_support::ScriptedRandom random{{0.0f}};
    TwoButtons form{clock, random};
};

TEST_F(FormTest, ItemFindsByExactNameAndFailsClearlyOtherwise)
{
    EXPECT_EQ(&form.controls().item("on"), &form.on);
    try {
        form.controls().item("ON");
        FAIL() << "a look-up is case-sensitive";
    } catch (const forms::MissingControl& e) {
        EXPECT_EQ(e.name(), "ON");
        EXPECT_EQ(forms::failure_of(e).kind, forms::FailureKind::Error);
        EXPECT_EQ(forms::failure_of(e).detail, "Элемент «ON» не найден на форме.");
    }
}

TEST_F(FormTest, ClickFocusesFirstThenRaises)
{
    form.click(form.on);
    EXPECT_EQ(form.clicked_with_focus_on, &form.on);
    form.click(form.off);
    EXPECT_FALSE(form.off_clicked);
    EXPECT_EQ(form.active_control(), &form.on);
    form.click(form.text); // a label has no Click
    EXPECT_EQ(form.active_control(), &form.on);
}

// Once a click's handler has run, the form hears whether it finished and
// whether anything moved, and only then is a failure reported.
TEST_F(FormTest, AHandledClickIsToldHowItEndedBeforeItsFailureIsReported)
{
    std::vector<std::string> log;
    form.log = &log;
    form.set_failure_reporter([&](const forms::FailureReport& r) { log.push_back("reported: " + r.text); });
    struct Case {
        const char* what;
        std::function<void()> handler;
        std::string handled_fails_with;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"a move", [this] { form.text.set_top(form.text.top() + 1); }, "", {"on finished, moved"}},
        {"a write of the same place", [this] { form.text.set_left(form.text.left()); }, "", {"on finished"}},
        {"no handler", nullptr, "", {"on finished"}},
        {"a failure after a move", [this] { form.text.set_left(7); throw forms::Error("сбой"); }, "",
         {"on failed, moved", "reported: сбой"}},
        {"a failure after the handler", [] {}, "потом", {"on finished", "reported: потом"}},
        {"two failures: the first is told", [] { throw forms::Error("сбой"); }, "потом",
         {"on failed", "reported: сбой"}},
    };
    for (const Case& c : cases) {
        log.clear();
        form.on.on_click = c.handler;
        form.handled_fails_with = c.handled_fails_with;
        form.click(form.on);
        EXPECT_EQ(log, c.log) << c.what;
    }
    log.clear();
    form.click(form.off);
    form.click(form.text);
    EXPECT_TRUE(log.empty()) << "a disabled button and a label are never clicked";
}

// A form that words none of its failures shows its title and the detail.
TEST_F(FormTest, AFailingHandlerIsReportedNotThrown)
{
    form.set_title("Две кнопки");
    std::vector<std::string> reported;
    form.set_failure_reporter([&](const forms::FailureReport& r) { reported.push_back(r.title + ": " + r.text); });
    form.on.on_click = [] { throw forms::Error("сбой"); };
    EXPECT_NO_THROW(form.click(form.on));
    form.on.on_click = [] { throw 42; };
    EXPECT_NO_THROW(form.click(form.on));
    EXPECT_EQ(reported, (std::vector<std::string>{"Две кнопки: сбой", "Две кнопки: "}));
}

// An Error is told by its message, written for the user; anything else, a
// runtime_error that is no Error included, is another kind, told by its what().
TEST(FailureOf, TellsAnErrorByItsMessageAndAnythingElseAsAnotherKind)
{
    using K = forms::FailureKind;
    struct Case {
        std::function<void()> fail;
        K kind;
        std::string detail;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, K::Other, std::bad_alloc().what()},
        {[] { throw std::runtime_error("сбой извне"); }, K::Other, "сбой извне"},
        {[] { throw std::logic_error(""); }, K::Other, ""},
        {[] { (void)forms::round_half_even<std::int16_t>(40000); }, K::Error,
         "Переполнение: значение 40000.000000 не помещается в целое от -32768 до 32767."},
        {[] { throw forms::NoActiveControl(); }, K::Error, "Нет активного элемента: не понятно, какая кнопка нажата."},
        {[] { throw forms::Error("сбой"); }, K::Error, "сбой"},
    };
    for (const Case& c : cases) {
        try {
            c.fail();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& e) {
            const forms::Failure failure = forms::failure_of(e);
            EXPECT_EQ(failure.kind, c.kind) << e.what();
            EXPECT_EQ(failure.detail, c.detail);
        }
    }
}

TEST_F(FormTest, AReporterThatFailsDoesNotTakeTheProgramDown)
{
    form.set_failure_reporter([](const forms::FailureReport&) { throw std::bad_alloc(); });
    form.on.on_click = [] { throw std::bad_alloc(); };
    EXPECT_NO_THROW(form.click(form.on));
}

TEST_F(FormTest, AccessHookSeesReadsWritesAndLookUps)
{
    std::vector<std::string> seen;
    form.set_access_hook([&](const forms::Access& a) {
        seen.push_back(std::string(a.control) + ":" + std::string(a.property));
        if (a.property == "Top" && a.kind == forms::AccessKind::Write) throw forms::Error("запись запрещена");
    });
    form.controls().item("text").set_left(5);
    EXPECT_THROW(form.on.set_top(5), forms::Error);
    EXPECT_EQ(form.on.current_top(), 0) << "a failed write changes nothing";
    EXPECT_EQ(seen, (std::vector<std::string>{"text:", "text:Left", "on:Top"}));
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case { double in; int out; };
    for (const Case c : {Case{66.5, 66}, {67.5, 68}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2},
                         {23.99, 24}, {32767.49, 32767}, {-32768.5, -32768}}) {
        EXPECT_EQ(forms::round_half_even<std::int16_t>(c.in), c.out) << c.in;
    }
}

TEST(Rounding, TheWidestTypeIsExactAtBothEnds)
{
    // 2^63 - 1 has no double; the nearest doubles are 2^63, outside, and
    // 2^63 - 1024, inside.
    EXPECT_EQ(forms::round_half_even<std::int64_t>(-0x1p63), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(forms::round_half_even<std::int64_t>(0x1p63 - 1024), std::numeric_limits<std::int64_t>::max() - 1023);
    EXPECT_EQ(forms::round_half_even<std::int32_t>(2147483647.4), 2147483647);
    EXPECT_EQ(forms::round_half_even<std::int32_t>(-2147483648.5), -2147483648);
}

TEST(Rounding, OutOfRangeIsAnOverflow)
{
    for (double v : {32767.5, -32769.0, 1e9, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(forms::round_half_even<std::int16_t>(v), forms::Overflow) << v;
    }
    for (double v : {0x1p63, -0x1p63 - 2048, 1e300}) EXPECT_THROW(forms::round_half_even<std::int64_t>(v), forms::Overflow) << v;
    for (double v : {2147483647.5, -2147483649.0}) EXPECT_THROW(forms::round_half_even<std::int32_t>(v), forms::Overflow) << v;
}

TEST(Random, UnitFloatStaysBelowOne)
{
    EXPECT_EQ(forms::unit_float(0), 0.0f);
    EXPECT_EQ(forms::unit_float(0xFFFFFFFFu), std::nextafter(1.0f, 0.0f));
    forms::SystemRandom a, b;
    a.seed(7);
    b.seed(7);
    for (int i = 0; i < 1000; ++i) {
        const float u = a.next();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_EQ(u, b.next()) << "a seed fixes the sequence";
    }
}

TEST(Random, AScriptFailsWhenItRunsOutAndStartsAgainAtAReseed)
{
    testing_support::ScriptedRandom script({0.25f, 0.5f});
    EXPECT_EQ(script.next(), 0.25f);
    EXPECT_EQ(script.next(), 0.5f);
    EXPECT_THROW(script.next(), std::out_of_range) << "a loop that keeps drawing must end";
    script.reseed();
    EXPECT_EQ(script.next(), 0.25f);
    EXPECT_THROW(testing_support::ScriptedRandom({}).next(), std::out_of_range);
}

TEST(Random, ReseedsInQuickSuccessionDiffer)
{
    forms::SystemRandom r;
    r.reseed();
    const float first = r.next();
    r.reseed();
    const float second = r.next();
    EXPECT_NE(first, second);
}

} // namespace
