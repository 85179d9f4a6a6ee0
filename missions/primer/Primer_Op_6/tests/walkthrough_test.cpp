// mission-host plays Primer_Op_6 to its win: from the walkthrough and on
// its own.
#include "Op6Test.h"

namespace {

TEST(Primer_Op_6_Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_6_PLUGIN, PRIMER_OP_6_WALKTHROUGHS, "victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning: EndGame called again"), std::string::npos) << r.output;
    // Only a reminder timer armed before the end may report after it.
    for (std::size_t at = r.output.find("Warning:"); at != std::string::npos; at = r.output.find("Warning:", at + 1))
        EXPECT_EQ(r.output.compare(at, 45, "Warning: report after the end: Event(0, 15, 0"), 0) << r.output.substr(at, 80);
}

TEST(Primer_Op_6_Walkthrough, TheSimulatedPlayerWinsToo)
{
    const vtest::HostRun r = vtest::PlayMission(PRIMER_OP_6_PLUGIN, "--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1"), std::string::npos) << r.output;
}

} // namespace
