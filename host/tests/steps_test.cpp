// Steps of game time always end: what falls due by a step's target is
// delivered in due order, and what falls due while a handler that began by
// then plays comes after it; handlers whose lines keep more reports due
// than they can play cannot hold a step for ever.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vhost/testing/StepBound.h"

namespace {

using V = std::vector<std::string>;

// The fixture's timer 70: a 4 s line, then the same reminder again after
// the period it carries as its user value.
constexpr double kLine = 4.0;

class Steps : public vtest::MissionTest {
protected:
    Steps() : MissionTest(vtest::FixturePath(), vtest::Start::Attached) {}

    void ArmReminders(int chains, unsigned period)
    {
        for (int k = 0; k < chains; ++k)
            f()->RegisterCountdownGameTimer(70, 0.5f, period);
    }
    std::size_t Reminders() const { return vtest::PendingFor(b, 0, 70); }
    bool NothingDueBy(double time) const
    {
        for (const vhost::Registration& r : b.Pending())
            if (r.timer && r.due <= time)
                return false;
        return true;
    }
};

struct ChainCase {
    const char* name;
    int chains;
    unsigned period;
};
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

class EndlessReminders : public Steps, public ::testing::WithParamInterface<ChainCase> {};

// However the reminders pile up, a step ends soon after its target: past
// it, each reminder alive speaks at most once more, after the one line that
// began in time.
TEST_P(EndlessReminders, EveryStepEndsAndTheRemindersGoOn)
{
    const ChainCase c = GetParam();
    ArmReminders(c.chains, c.period);
    const double slack = (c.chains + 1) * kLine;
    for (double target : {60.0, 120.0, 600.0}) {
        ASSERT_TRUE(vtest::WithinBound(b, target + slack, [&] { b.AdvanceTo(target); })) << target;
        EXPECT_GE(b.GameTime(), target);
        EXPECT_LE(b.GameTime(), target + slack);
        EXPECT_TRUE(NothingDueBy(target)) << "everything due by " << target << " has reported";
        EXPECT_EQ(Reminders(), static_cast<std::size_t>(c.chains)) << "the mission is left as it is";
    }
    // A fired report's step ends too, whatever is overdue when it comes.
    const double now = b.GameTime();
    ASSERT_TRUE(vtest::WithinBound(b, now + slack, [&] { b.Fire(93, 1, 2, 3); }));
    ASSERT_TRUE(vtest::WithinBound(b, b.GameTime() + slack, [&] { b.RunNextTimer(); }));
}

INSTANTIATE_TEST_SUITE_P(Host, EndlessReminders,
                         ::testing::Values(ChainCase{"ThreeEveryFiveSeconds", 3, 5},
                                           ChainCase{"SixEveryTwentySeconds", 6, 20},
                                           ChainCase{"TwoEveryTwoSeconds", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A late handler (one that begins after the target because an earlier one
// played past it) does not extend the step: what falls due while it plays
// waits for the next step.
TEST_F(Steps, WhatFallsDueDuringALateHandlerWaitsForTheNextStep)
{
    f()->RegisterCountdownGameTimer(50, 1.0f, 1);  // waits 10 s: 1 -> 11
    f()->RegisterCountdownGameTimer(50, 5.0f, 2);  // due during it: 11 -> 21
    f()->RegisterCountdownGameTimer(3, 13.0f, 3);  // due during the late one
    b.Advance(1.0);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 50, 0, 1)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 50, 0, 2)"}));
    EXPECT_DOUBLE_EQ(b.GameTime(), 21.0);
    ASSERT_TRUE(b.FindPending(0, 3));
    EXPECT_DOUBLE_EQ(b.FindPending(0, 3)->due, 13.0);
    EXPECT_TRUE(b.RunNextTimer());
    EXPECT_EQ(vtest::Reports(b).back(), "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 3)");
    EXPECT_DOUBLE_EQ(b.JournalEntry(b.JournalSize() - 1).time, 21.0) << "reported late, when its step came";
}

TEST_F(Steps, NothingIsDeliveredPastTheTimeLimit)
{
    b.SetTimeLimit(30);
    f()->RegisterCountdownGameTimer(3, 20.0f, 1);
    f()->RegisterCountdownGameTimer(3, 40.0f, 2);
    b.Advance(100);
    EXPECT_EQ(vtest::Reports(b), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 1)"}));
    EXPECT_DOUBLE_EQ(b.GameTime(), 30.0) << "time stops at the limit";
    EXPECT_FALSE(b.RunNextTimer()) << "the next timer is past the limit";
    EXPECT_EQ(b.PendingCount(0), 1u);

    // Reminders piling up stop at the limit too.
    ArmReminders(3, 5);
    ASSERT_TRUE(vtest::WithinBound(b, 30 + 4 * kLine, [&] { b.Advance(1000); }));
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST_F(Steps, ATimerThatReArmsItselfAtOnceForEverStopsTheStepAndShows)
{
    f()->RegisterCountdownGameTimer(72, 1.0f, 0);
    ASSERT_TRUE(vtest::WithinBound(b, 1.0, [&] { b.Advance(5); }, 1000000));
    ASSERT_EQ(b.Anomalies().size(), 1u);
    EXPECT_NE(b.Anomalies()[0].find("without game time passing"), std::string::npos) << b.Anomalies()[0];
}

// Two battles on one thread share nothing: one delivering its timers (a
// handler running) does not keep another from delivering its own.
TEST(TwoBattles, OneDeliversWhatFellDueWhileTheOtherIsInsideADelivery)
{
    vhost::Battle a, other;
    ASSERT_TRUE(a.Attach(vtest::FixturePath("Fixture_A")));
    ASSERT_TRUE(other.Attach(vtest::FixturePath("Fixture_B")));
    const unsigned unit = other.Id("UNIT_X");
    other.Facade()->RegisterUnitKilled(unit);
    other.Facade()->RegisterCountdownGameTimer(3, 0.0f, 7); // due now
    a.Facade()->RegisterCountdownGameTimer(50, 1.0f, 9);    // its handler reports to other
    a.SetBehaviour("SetScriptStatus", [&](vhost::Call&) {
        other.Fire(BSE_UNIT_KILLED, unit, 0, 0);
        return vhost::Value();
    });
    a.Advance(1);
    EXPECT_EQ(vtest::Reports(a), (V{"Event(BSE_COUNTDOWN_TIMER_EXPIRED, 50, 0, 9)"}));
    EXPECT_EQ(vtest::Reports(other), (V{"Event(BSE_UNIT_KILLED, UNIT_X, 0, 0)", "Event(BSE_COUNTDOWN_TIMER_EXPIRED, 3, 0, 7)"}))
        << "what was due in the other battle comes after its report";
    EXPECT_EQ(other.PendingCount(0), 0u);
}

} // namespace
