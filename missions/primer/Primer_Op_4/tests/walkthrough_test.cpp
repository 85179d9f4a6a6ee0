// mission-host plays Primer_Op_4 to its win: from the walkthrough and on
// its own.
#include "Op4Test.h"

namespace {

// Plays the scripted walkthrough from victory.txt and checks three things: the host exits with
// status 0, it reports a win by cause 172, and it prints no warning.
TEST(Primer_Op_4_Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_4_PLUGIN, PRIMER_OP_4_WALKTHROUGHS, "victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause 172 BSE_NUM_TOWN_GRID_WALLS_UPGRADING)"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
}

TEST(Primer_Op_4_Walkthrough, TheSimulatedPlayerWinsToo)
{
    // The simulated player is checked only on exit status and the cause number 172; its warnings
    // and the cause's name are not looked at.
    const vtest::HostRun r = vtest::PlayMission(PRIMER_OP_4_PLUGIN, "--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause 172"), std::string::npos) << r.output;
}

} // namespace
