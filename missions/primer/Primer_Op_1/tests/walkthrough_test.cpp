// mission-host plays Primer_Op_1 to its win: following the walkthrough,
// and on its own (the README's play command).
#include "PrimerOp1Test.h"

namespace primer1 {
namespace {

void ExpectTheWholeStoryAndTheWin(const HostRun& r)
{
    EXPECT_EQ(r.status, 0) << r.output;
    // The story: from the first line to the last, and the end.
    for (const std::string& s : {Line(3000), Line(3075, 3500), Line(3140), Line(3205), std::string("EndGame(true, -1)")})
        EXPECT_NE(r.output.find(s), std::string::npos) << s << "\n" << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("EndGame called again"), std::string::npos) << r.output;
}

TEST(PrimerOp1Walkthrough, VictoryScriptWins)
{
    ExpectTheWholeStoryAndTheWin(
        PlayWalkthrough(PRIMER_OP_1_PLUGIN, PRIMER_OP_1_WALKTHROUGHS, "victory.txt"));
}

// The README's command: the mission by name, no script.
TEST(PrimerOp1Walkthrough, TheSimulatedPlayerWinsOnItsOwn)
{
    ExpectTheWholeStoryAndTheWin(PlayMission("Primer_Op_1"));
}

} // namespace
} // namespace primer1
