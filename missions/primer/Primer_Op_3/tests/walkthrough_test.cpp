// mission-host plays Primer_Op_3 to its victory: with the walkthrough, and
// as the simulated player on its own.
#include "PrimerOp3Test.h"

namespace {

TEST(PrimerOp3Walkthrough, VictoryScriptsWin)
{
    struct Case {
        const char* script;
        const char* outcome;
    };
    // The two scripts win through different events, so both ways the mission can end are checked,
    // each with its cause.
    const Case cases[] = {
        {"victory.txt", "Outcome: won (cause 10 BSE_UNIT_HEALTH_ABOVE_PERCENTAGE)"},
        {"victory_items.txt", "Outcome: won (cause 55 BSE_OBJECT_DESTROYED)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const vtest::HostRun r = vtest::PlayWalkthrough(PRIMER_OP_3_PLUGIN, PRIMER_OP_3_WALKTHROUGHS, c.script);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(c.outcome), std::string::npos) << r.output;
        // A win still fails if the host printed any warning.
        EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
    }
}

TEST(PrimerOp3Walkthrough, SimulatedPlayerWins)
{
    // Without a script only a win is checked; neither its cause nor warnings are examined.
    const vtest::HostRun r = vtest::PlayMission(PRIMER_OP_3_PLUGIN, "--quiet");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won"), std::string::npos) << r.output;
}

} // namespace
