// Vanguard_Op_5's walkthroughs as mission-host plays them, plain and with a
// save and load after every line; and the block surviving a save and load at
// every step of the way to victory.
#include "Story.h"

#include <fstream>
#include <sstream>

#include "vhost/Player.h"
#include "vhost/testing/MissionTest.h"

namespace {

using WalkCase = vtest::OutcomeCase;

class VanguardOp5Walkthrough : public ::testing::TestWithParam<WalkCase> {};

TEST_P(VanguardOp5Walkthrough, ReachesItsOutcome)
{
    const WalkCase& c = GetParam();
    const vtest::HostRun run = vtest::PlayWalkthrough(VANGUARD_OP_5_PLUGIN, VANGUARD_OP_5_WALKTHROUGHS, c.script, c.extra);
    EXPECT_TRUE(vtest::ReachedOutcome(run, c.status, c.outcome));
    if (std::string(c.script) == "victory.txt") {
        // The brain takes the unit the script's answers give it and hands it back.
        EXPECT_NE(run.output.find("UnitChangePlayer(Unit#23, 8)"), std::string::npos);
        EXPECT_NE(run.output.find("UnitChangePlayer(Unit#23, 0)"), std::string::npos);
        EXPECT_NE(run.output.find("MissionObjectiveMarkAsComplete(56, true)"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, VanguardOp5Walkthrough,
    ::testing::Values(WalkCase{"Victory", "victory.txt", "", 0, "won (cause -1 BSE_NO_EVENT)"},
                      WalkCase{"VictoryReloaded", "victory.txt", "--reload-each-step", 0, "won (cause -1 BSE_NO_EVENT)"},
                      WalkCase{"Defeat", "defeat_no_resources.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"},
                      WalkCase{"DefeatReloaded", "defeat_no_resources.txt", "--reload-each-step", 1,
                               "lost (cause -1 BSE_NO_EVENT)"}),
    vtest::OutcomeCaseName);

// After every line of the victory walkthrough the block is saved, loaded into
// a fresh plug-in and saved again: the two saves are the same bytes.
TEST(VanguardOp5SaveLoad, EveryStepOfTheVictorySurvivesASaveAndLoad)
{
    vhost::PlayOptions o;
    o.mission = VANGUARD_OP_5_PLUGIN;
    o.script = std::string(VANGUARD_OP_5_WALKTHROUGHS) + "/victory.txt";
    const vtest::SavingPlay play = vtest::PlaySavingAfterEveryLine(o);
    EXPECT_TRUE(vtest::ReachedOutcome(play, 0, "won (cause -1 BSE_NO_EVENT)"));
    // Every line but the last, which wins.
    EXPECT_EQ(play.steps + 1, vtest::WalkthroughSteps(o.script).size());
}

} // namespace
