// Out-of-order play that leaves three stage reminders alive: the first
// chest destroyed and opened, the second one opened, and only then the
// player reaches the chests, which sends the stage back to 6 while the
// reminders of stages 8 and 9 still run. Their lines together (3 x 3.8 s)
// outlast their period (10 s), so some reminder is always due (in the game the narrator just keeps talking); every step of the
// battle must still end. And the mission switches saving off, which
// mission-host's --reload-each-step reports instead of reloading.
#include <optional>

#include <gtest/gtest.h>

#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"
#include "vhost/testing/StepBound.h"

namespace {

constexpr unsigned kStageReminder = 10; // the stage reminder's timer
// A narrator line: its 0.8 s delay, then the host's 3 s default length.
constexpr double kLine = 3.8;

class PrimerOp3EndlessReminders : public vtest::MissionFixture {
protected:
    PrimerOp3EndlessReminders() : MissionFixture(PRIMER_OP_3_PLUGIN) {}

    // Reports the first registration of `code` armed with the given first
    // values, with the values it was armed with (`a3` for the one the report
    // carries itself); every step must end within a few lines' time.
    void Report(int code, std::optional<unsigned> a1 = {}, std::optional<unsigned> a2 = {}, unsigned a3 = 0)
    {
        const auto r = b.FindPending(code, a1, a2);
        ASSERT_TRUE(r) << "nothing armed for code " << code;
        ASSERT_TRUE(vtest::WithinBound(b, b.GameTime() + kSlack, [&] {
            m.Fire(code, r->a[0], r->a[1], r->fixed & 4 ? r->a[2] : a3);
        }));
    }
    void Wait(double seconds)
    {
        const double target = b.GameTime() + seconds;
        ASSERT_TRUE(vtest::WithinBound(b, target + kSlack, [&] { b.AdvanceTo(target); }));
    }
    bool NothingDueBy(double time) const
    {
        for (const vhost::Registration& r : b.Pending())
            if (r.timer && r.due <= time)
                return false;
        return true;
    }

    // A step's own lines, then at most one more line of each reminder
    // alive, then some.
    static constexpr double kSlack = 12 * kLine;
};

TEST_F(PrimerOp3EndlessReminders, EveryStepEndsWhileThreeStageRemindersTalk)
{
    const unsigned wpChests = b.Id("WP_GOLD_CHESTS"), chest1 = b.Id("CHEST_1"), chest2 = b.Id("CHEST_2");
    Wait(30);
    Report(BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_ZERTH_AREA"));
    Report(BSE_ZERTHS_COLLECTED);
    Wait(5);
    Report(BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_UNDERWORLD"));
    Report(BSE_UNIT_NEAR_WAYPOINT, b.Id("BARB_1"), b.Id("WP_UNDERWORLD"));
    Report(BSE_PLAYER_NEAR_WAYPOINT, 0, b.Id("WP_GOLD_PILES"));
    Report(BSE_OBJECT_DESTROYED, chest1);
    Report(BSE_OBJECT_CONTEXT_ACTION, chest1, 2, b.Id("ROGUE"));
    Report(BSE_OBJECT_CONTEXT_ACTION, chest2, 2, b.Id("ROGUE"));
    Report(BSE_PLAYER_NEAR_WAYPOINT, 0, wpChests);
    for (unsigned stage : {6u, 8u, 9u})
        EXPECT_TRUE(b.FindPending(0, kStageReminder, std::nullopt, stage)) << "the reminder of stage " << stage;

    for (double seconds : {60.0, 60.0, 600.0}) {
        const double target = b.GameTime() + seconds;
        Wait(seconds);
        EXPECT_TRUE(NothingDueBy(target)) << "all that fell due by " << target << " has reported";
    }
    for (unsigned stage : {6u, 8u, 9u})
        EXPECT_TRUE(b.FindPending(0, kStageReminder, std::nullopt, stage)) << "still talking: " << stage;
    EXPECT_FALSE(b.Ended());
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST(PrimerOp3SavingOff, ReloadEachStepSaysTheMissionCannotBeSaved)
{
    const vtest::HostRun r =
        vtest::PlayWalkthrough(PRIMER_OP_3_PLUGIN, PRIMER_OP_3_WALKTHROUGHS, "victory.txt", "--reload-each-step");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("switches saving off in Setup"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Outcome:"), std::string::npos) << "nothing is played";
}

} // namespace
