// mission-host plays Primer_Op_5's walkthrough to the win.
#include "Primer5Fixture.h"

namespace {

TEST(Primer5Walkthrough, VictoryScriptWinsOnce)
{
    const vtest::HostRun r =
        vtest::PlayWalkthrough(PRIMER_OP_5_PLUGIN, PRIMER_OP_5_WALKTHROUGHS, "victory.txt", "--quiet");
    // Besides exit status 0, the output must report a win with cause -1 and no event, and it must
    // hold no host warning at all.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Outcome: won (cause -1 BSE_NO_EVENT)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Warning:"), std::string::npos) << r.output;
}

} // namespace
