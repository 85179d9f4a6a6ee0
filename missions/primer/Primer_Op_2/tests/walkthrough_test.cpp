// mission-host plays Primer_Op_2 to its victory: with the walkthrough, and
// as the simulated player on its own.
#include "PrimerOp2Test.h"

namespace {

TEST(PrimerOp2Walkthrough, VictoryScriptWins)
{
    const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_2_PLUGIN, PRIMER_OP_2_WALKTHROUGHS, "victory.txt");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
    // The restarted final fight is won once: one closing, one ending.
    auto count = [&r](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = r.output.find(text); at != std::string::npos; at = r.output.find(text, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("RegisterCountdownGameTimer(17, 3, -1)"), 1u) << r.output;
    EXPECT_EQ(count(" EndGame("), 1u) << r.output;
}

TEST(PrimerOp2Walkthrough, SimulatedPlayerWins)
{
    const vtest::HostRun r = vtest::PlayMission(PRIMER_OP_2_PLUGIN, "--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won"), std::string::npos) << r.output;
}

} // namespace
