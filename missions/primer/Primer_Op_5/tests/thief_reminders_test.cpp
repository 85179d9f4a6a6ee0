// The thief killed again and again before the trap is disarmed: every
// death arms one more disarm reminder chain, and six of them together talk
// longer than their period, so one of them is always due (in the game the
// narrator just keeps talking). Every step of the battle must still end,
// and mission-host's --max-time must hold inside a step.
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "vhost/testing/Mission.h"
#include "vhost/testing/MissionTest.h"
#include "vhost/testing/StepBound.h"

namespace {

constexpr unsigned kDisarmReminder = 14; // the disarm reminder's timer
// A narrator line: its 0.8 s delay, then the host's 3 s default length.
constexpr double kLine = 3.8;
constexpr int kDeaths = 6;

class PrimerOp5ThiefReminders : public vtest::MissionFixture {
protected:
    PrimerOp5ThiefReminders() : MissionFixture(PRIMER_OP_5_PLUGIN) {}

    static constexpr double kSlack = (kDeaths + 6) * kLine;

    // Reports the newest registration of `code` with the values it was armed
    // with; every step must end within a few lines' time.
    void Report(int code)
    {
        std::optional<vhost::Registration> last;
        for (const vhost::Registration& r : b.Pending())
            if (r.code == code && !r.timer)
                last = r;
        ASSERT_TRUE(last) << "nothing armed for code " << code;
        ASSERT_TRUE(vtest::WithinBound(b, b.GameTime() + kSlack,
                                       [&] { m.Fire(code, last->a[0], last->a[1], last->a[2]); }));
    }
    void Wait(double seconds)
    {
        const double target = b.GameTime() + seconds;
        ASSERT_TRUE(vtest::WithinBound(b, target + kSlack, [&] { b.AdvanceTo(target); }));
    }
};

// The walkthrough's first lessons, then the thief killed six times.
const char* const kScript = R"(wait 30
BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD
wait 15
BSE_PLAYER_NEAR_WAYPOINT
wait 20
BSE_TRAP_ACTIVATION
wait 30
BSE_UNIT_IN_ANIMATION_STATE
)";

TEST_F(PrimerOp5ThiefReminders, EveryStepEndsWhileSixDisarmRemindersTalk)
{
    Wait(30);
    Report(BSE_LOCAL_PLAYER_FIRST_ENTER_UNDERWORLD);
    Wait(15);
    Report(BSE_PLAYER_NEAR_WAYPOINT);
    Wait(20);
    Report(BSE_TRAP_ACTIVATION);
    Wait(30);
    Report(BSE_UNIT_IN_ANIMATION_STATE);
    for (int death = 0; death < kDeaths; ++death) {
        SCOPED_TRACE("death " + std::to_string(death + 1));
        Report(BSE_UNIT_KILLED);
    }
    EXPECT_EQ(vtest::PendingFor(b, 0, kDisarmReminder), static_cast<std::size_t>(kDeaths + 1))
        << "one chain from the first thief, one more for each death";
    for (double seconds : {100.0, 1000.0}) {
        Wait(seconds);
        EXPECT_EQ(vtest::PendingFor(b, 0, kDisarmReminder), static_cast<std::size_t>(kDeaths + 1));
    }
    EXPECT_FALSE(b.Ended());
    EXPECT_TRUE(b.Anomalies().empty());
}

TEST(PrimerOp5MaxTime, HoldsInsideAStep)
{
    const std::string path = vtest::TempPath("p5", "thief.txt");
    {
        std::ofstream script(path);
        script << kScript;
        for (int death = 0; death < kDeaths; ++death)
            script << "BSE_UNIT_KILLED\n";
        script << "wait 100000\n";
    }
    const vtest::HostRun r = vtest::PlayMission(PRIMER_OP_5_PLUGIN, "--max-time 600 --script " + path);
    std::remove(path.c_str());
    EXPECT_TRUE(vtest::ReachedOutcome(r, 1, "not finished within 600 s of game time"));
    // The journal's last line before the outcome: its game time is near the
    // bound, not far past it.
    const auto outcome = r.output.find("Outcome:");
    const auto lineStart = r.output.rfind("\n[", outcome);
    ASSERT_NE(lineStart, std::string::npos);
    const double last = std::stod(r.output.substr(lineStart + 2));
    EXPECT_LE(last, 600 + (kDeaths + 2) * kLine);
}

} // namespace
