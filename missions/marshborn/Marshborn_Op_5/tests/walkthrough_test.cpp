// Marshborn_Op_5: the walkthroughs played by mission-host, and a save and
// load after every line of the victory walkthrough.
#include "Story.h"

#include "vhost/testing/MissionTest.h"

using namespace m5;

namespace {

std::string WalkthroughFile(const std::string& name)
{
    return std::string(MARSHBORN_OP_5_WALKTHROUGHS) + "/" + name + ".txt";
}

class MarshbornOp5Walkthrough : public testing::TestWithParam<vtest::OutcomeCase> {};

// The exit status, the outcome, no warning, and one EndGame in the printed
// journal, at every difficulty and reloaded after every line too
// (ReachedOutcome).
TEST_P(MarshbornOp5Walkthrough, EndsOnceAsTheScriptSays)
{
    EXPECT_TRUE(vtest::PlaysToOutcome(MARSHBORN_OP_5_PLUGIN, MARSHBORN_OP_5_WALKTHROUGHS, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, MarshbornOp5Walkthrough,
    testing::Values(
        vtest::OutcomeCase{"Victory", "victory.txt", "", 0, "won (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"},
        vtest::OutcomeCase{"VictoryReloading", "victory.txt", "--reload-each-step", 0,
                           "won (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"},
        vtest::OutcomeCase{"VictoryEasy", "victory.txt", "--difficulty easy", 0, "won (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"},
        vtest::OutcomeCase{"VictoryHard", "victory.txt", "--difficulty hard", 0, "won (cause 0 BSE_COUNTDOWN_TIMER_EXPIRED)"},
        vtest::OutcomeCase{"Defeat", "defeat_all_units_dead.txt", "", 1, "lost (cause -1 BSE_NO_EVENT)"}),
    vtest::OutcomeCaseName);

// After every line the block saved, loaded into a fresh plug-in and saved
// again is the same: every saved variable survives a load.
TEST(MarshbornOp5WalkthroughReload, EverySavedVariableSurvivesALoadAlongTheVictory)
{
    Mission m;
    m.Setup();
    vtest::PlayReloadingEveryLine(m, vtest::ReadWalkthrough(WalkthroughFile("victory")));
    m.ExpectNoAnomalies();
}

} // namespace
